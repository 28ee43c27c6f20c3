/*
 * Builds the answer texts from two tables of the lab database: command rows, each tied to an
 * instruction key, and instruction rows, each tied to a sublab. readInstructionAnswer takes the
 * commands of the record's current instruction. readFullAnswer finds the sublab's index, lists
 * that sublab's instructions in scan order and gathers the commands of each. Every line is the
 * device name, then the prompt, then the command, and answerText puts a heading and a dash line
 * above them. Each read opens its own connection, and the first scan failure, short row or bad key
 * stops it with that error.
 */
#include "labs/aids/LabAnswers.h"

#include "labs/aids/SublabRow.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/exercise/LabExercise.h"

namespace vornpro::labanswers {

namespace {

// Positions of "select * from comrestble ORDER BY index" and "select * from instructions".
constexpr int CommandText = 1;
constexpr int CommandPrompt = 3;
constexpr int CommandInstruction = 6;
constexpr int InstructionIndex = 0;
constexpr int InstructionSublab = 2;
constexpr int InstructionDevice = 5;

// A field that does not convert to a number never matches, so an empty or textual key is skipped
// instead of being read as 0.
bool numberEquals(const QVariant &field, qint64 key)
{
    bool ok = false;
    const qint64 number = field.toLongLong(&ok);
    return ok && number == key;
}

Result<QList<LabRow>> readCommandRows(LabConnection &connection)
{
    QList<LabRow> rows;
    Error rowError;
    // The callback can only say stop or go on, so it stops at the first short row and hands the
    // reason out through rowError. The scan's own error is checked first.
    const Error scanError = connection.scan(labqueries::Q10, [&](const LabRow &row) {
        // Column 6 is the highest one read from a command row, so requiring it covers the text and
        // prompt columns too.
        rowError = requireColumns(row, CommandInstruction, QStringLiteral("comrestble"));
        if (rowError.isError())
            return false;
        rows.append(row);
        return true;
    });
    if (scanError.isError())
        return scanError;
    if (rowError.isError())
        return rowError;
    return rows;
}

struct InstructionOfSublab
{
    qint16 key = 0;
    QString device;
};

Result<QList<InstructionOfSublab>> readInstructionsOf(LabConnection &connection, qint16 sublabIndex)
{
    QList<InstructionOfSublab> instructions;
    Error rowError;
    const Error scanError = connection.scan(labqueries::Q9, [&](const LabRow &row) {
        // Column 5 is the highest one read from an instruction row, so requiring it covers the
        // index and sublab columns too.
        rowError = requireColumns(row, InstructionDevice, QStringLiteral("instructions"));
        if (rowError.isError())
            return false;
        // Rows of other sublabs are passed over before their key is converted, so a bad key in
        // another sublab does not fail this one.
        if (!numberEquals(row.at(InstructionSublab), sublabIndex))
            return true;
        // A row of this sublab whose index is not a valid key stops the scan with labKey's error.
        const Result<qint16> key = labKey(row.at(InstructionIndex));
        if (!key.ok()) {
            rowError = key.error();
            return false;
        }
        instructions.append({key.value(), row.at(InstructionDevice).toString()});
        return true;
    });
    if (scanError.isError())
        return scanError;
    if (rowError.isError())
        return rowError;
    return instructions;
}

} // namespace

QString answerDeviceName(const QString &device)
{
    // A device that isSwitchWithoutHostName accepts gets no name, so its lines begin with the
    // prompt.
    if (isSwitchWithoutHostName(device))
        return {};
    return device;
}

QStringList commandLines(
        const QString &deviceName, qint64 instructionKey, const QList<LabRow> &commandRows)
{
    QStringList lines;
    for (const LabRow &row : commandRows) {
        // For a short row, QList::value gives an empty QVariant, which numberEquals rejects, so
        // rows never checked by requireColumns are simply left out here.
        if (!numberEquals(row.value(CommandInstruction), instructionKey))
            continue;
        QString prompt = row.value(CommandPrompt).toString();
        // The literal prompt "Null" means no prompt. For example, device "R1", prompt "Null" and
        // command "enable" give the line "R1enable".
        if (prompt == QLatin1String("Null"))
            prompt.clear();
        lines.append(deviceName + prompt + row.value(CommandText).toString());
    }
    return lines;
}

QString answerText(AnswerKind kind, const QStringList &lines)
{
    // Each command line is put after a CR LF, so the text has no line break at the end. With no
    // lines, the text is just the heading and its dashes.
    QString text = kind == AnswerKind::Instruction
            ? QStringLiteral("Commands to execute this Instruction:\r\n") + QString(49, u'-')
            : QStringLiteral("List of Commands corresponding to this Sublab:\r\n")
                    + QString(61, u'-');
    for (const QString &line : lines)
        text += QStringLiteral("\r\n") + line;
    return text;
}

Result<QString> readInstructionAnswer(const LabExercise &lab)
{
    LabConnection connection;
    if (!connection.isOpen())
        return connection.error();
    const Result<QList<LabRow>> rows = readCommandRows(connection);
    if (!rows.ok())
        return rows.error();
    // Without a current instruction (a sublab without commands) there is nothing to list.
    const qsizetype position = lab.CurrentInstructionNumber - 1;
    QStringList lines;
    if (position >= 0 && position < lab.InstructionIndexes.size())
        lines = commandLines(answerDeviceName(lab.InstructionDevice),
                lab.InstructionIndexes.at(position), rows.value());
    return answerText(AnswerKind::Instruction, lines);
}

Result<QString> readFullAnswer(const LabExercise &lab, qint16 &sublabIndex)
{
    LabConnection connection;
    if (!connection.isOpen())
        return connection.error();
    const Result<std::optional<LabRow>> sublab = findSublabRow(connection, lab.CurrentSublabName);
    if (!sublab.ok())
        return sublab.error();
    // When no sublab has the name, sublabIndex keeps the value the caller passed in.
    if (sublab.value()) {
        const Result<qint16> index = labKey(sublab.value()->at(sublabcolumn::Index));
        if (!index.ok())
            return index.error();
        sublabIndex = index.value();
    }
    const Result<QList<InstructionOfSublab>> instructions
            = readInstructionsOf(connection, sublabIndex);
    if (!instructions.ok())
        return instructions.error();
    QStringList lines;
    for (const InstructionOfSublab &instruction : instructions.value()) {
        // Read afresh for every instruction: nothing of the lab database is kept between reads.
        const Result<QList<LabRow>> rows = readCommandRows(connection);
        if (!rows.ok())
            return rows.error();
        // Lines follow the instructions' scan order and, within each instruction, the command
        // table's index order.
        lines += commandLines(answerDeviceName(instruction.device), instruction.key, rows.value());
    }
    return answerText(AnswerKind::FullSublab, lines);
}

} // namespace vornpro::labanswers
