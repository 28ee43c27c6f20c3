/*
 * Loads the current sublab from the lab database into the console engine and the lab exercise, and
 * fills a ConsoleView with what the window shows. load scans several queries over one connection,
 * and most of them keep only rows whose name is the sublab's. In order, they give the sublab's
 * key, then cmndscount's command count over its own connection, then the instructions with their
 * devices, the instruction keys and the first instruction's commands. A failure from the database,
 * a key or a picture is returned at once, and whatever was set before it stays set.
 */
#include "labs/console/ExerciseLoader.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/console/ConsoleEngine.h"
#include "labs/console/LabDatabase.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/Pictures.h"

namespace vornpro {

namespace {

// This word in a sublab row's column marks an aid the sublab does not offer.
const QString Nill = QStringLiteral("nill");
const QString &CRLF = ConsoleText::LineBreak;

// A row shorter than the position gives an empty text, so a short row only fails to match.
QString textField(const LabRow &row, int position)
{
    return position < row.size() ? row.at(position).toString() : QString();
}

QVariant field(const LabRow &row, int position)
{
    return position < row.size() ? row.at(position) : QVariant();
}

Error subscriptOutOfRange()
{
    return {ErrorCode::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
}

} // namespace

ExerciseLoader::ExerciseLoader(ConsoleEngine &engine, LabDatabase &database)
    : m_engine(engine)
    , m_database(database)
{
}

Error ExerciseLoader::load(ConsoleView &view)
{
    LabExercise &lab = m_engine.lab();
    lab.SwitchMenuActive = false;

    Result<std::unique_ptr<LabReader>> connection = m_database.connect();
    if (!connection.ok())
        return connection.error();
    LabReader &reader = *connection.value();

    // The sublab, by its exact name.
    Error failure;
    // The first row with the exact name ends the scan; a bad key ends it with that failure. If no
    // row matches, SublabIndex keeps its earlier value.
    Error error = reader.scan(labqueries::Q2, [&](const LabRow &row) {
        if (textField(row, 1) != lab.CurrentSublabName)
            return true;
        const Result<qint16> key = labKey(field(row, 0));
        if (!key.ok()) {
            failure = key.error();
            return false;
        }
        m_engine.SublabIndex = key.value();
        if (textField(row, 2) == Nill)
            view.showNetworkEnabled = false;
        if (textField(row, 4) == Nill)
            view.flashCardEnabled = false;
        return false;
    });
    // A failure found inside the callback is returned ahead of the scan's own error.
    if (failure.isError() || error.isError())
        return failure.isError() ? failure : error;

    const Result<qint16> commands = cmndscount(m_engine.SublabIndex);
    if (!commands.ok())
        return commands.error();
    lab.RemainingCommandCount = commands.value();
    // A sublab without commands only shows a placeholder and its logo, with the console and every
    // aid disabled.
    if (lab.RemainingCommandCount == 0) {
        m_engine.console().setText(QStringLiteral("Instruction Yet to be added"));
        const Result<QPixmap> logo = loadPicture(lab.LogoPicturePath);
        if (!logo.ok())
            return logo.error();
        view.logo = logo.value();
        view.focusMovedOnByTwo = true;
        view.caption = lab.CurrentSublabName;
        view.consoleEnabled = false;
        view.showNetworkEnabled = false;
        view.showAnswerEnabled = false;
        view.flashCardEnabled = false;
        // Nothing of this sublab can be done: Score Exit must not show an earlier lab's mark.
        lab.CompletedInstructionCount = 0;
        lab.InstructionUpperBound = 0;
        return {};
    }

    // Devices and the executed count are cleared before the instructions fill them again.
    lab.LabDevices.fill(QString());
    lab.ExecutedCommandCount = 0;

    // The numbered instructions and the devices, in the order of the instructions' keys.
    QString instructionList;
    int instructionCount = 0;
    error = reader.scan(labqueries::Q3, [&](const LabRow &row) {
        if (textField(row, 1) != lab.CurrentSublabName)
            return true;
        ++instructionCount;
        const QString instruction = textField(row, 2);
        const QString device = textField(row, 4);
        // The first instruction gives the description and the current instruction text. Its device
        // becomes the instruction, console and prompt device, and the first entry of LabDevices.
        if (instructionCount == 1) {
            view.description = textField(row, 5);
            instructionList = QStringLiteral("1. ") + instruction + CRLF;
            m_engine.setCurrentInstructionText(QStringLiteral("    > ") + instruction);
            lab.InstructionDevice = device;
            lab.ConsoleDevice = device;
            lab.PromptHostName = device;
            lab.LabDevices[0] = device;
            lab.LabDeviceCount = 1;
            return true;
        }
        // Each later entry begins with a line break, so "1. a\r\n" followed by "\r\n2. b\r\n"
        // leaves a blank line between the two.
        instructionList += CRLF + QString::number(instructionCount) + QStringLiteral(". ")
                + instruction + CRLF;
        // Each device is listed once, in the order it first appears.
        if (std::find(lab.LabDevices.cbegin(), lab.LabDevices.cend(), device)
                == lab.LabDevices.cend()) {
            // Nine devices fit; a tenth has no place.
            if (lab.LabDeviceCount >= qint16(lab.LabDevices.size())) {
                failure = subscriptOutOfRange();
                return false;
            }
            lab.LabDevices[lab.LabDeviceCount++] = device;
        }
        return true;
    });
    if (failure.isError() || error.isError())
        return failure.isError() ? failure : error;
    // The count must give a qint16 upper bound; no instructions leaves nothing to index.
    if (instructionCount == 0 || instructionCount > 32767)
        return subscriptOutOfRange();

    // One key slot per instruction. For example, five instructions give bound 4.
    lab.InstructionIndexes = QList<qint16>(instructionCount, 0);
    lab.InstructionUpperBound = qint16(instructionCount - 1);

    qsizetype position = 0;
    error = reader.scan(labqueries::Q4, [&](const LabRow &row) {
        if (textField(row, 1) != lab.CurrentSublabName)
            return true;
        const Result<qint16> key = labKey(field(row, 3));
        // More key rows than instructions is refused; fewer leave the remaining slots at 0.
        if (!key.ok() || position >= lab.InstructionIndexes.size()) {
            failure = key.ok() ? subscriptOutOfRange() : key.error();
            return false;
        }
        lab.InstructionIndexes[position++] = key.value();
        return true;
    });
    if (failure.isError() || error.isError())
        return failure.isError() ? failure : error;

    // Progress and the synthetic-key marks start over for the new sublab.
    lab.CurrentInstructionNumber = 1;
    lab.CompletedInstructionCount = 0;
    lab.StartPromptUsed = true;
    lab.LabComplete = false;
    lab.SyntheticUpPending = false;
    m_engine.SyntheticUpFromDown = false;
    m_engine.SyntheticDownPending = false;
    m_engine.SyntheticUpFromRight = false;

    // The commands of the first instruction.
    qint16 firstCount = 0;
    const qint16 firstKey = lab.InstructionIndexes.constFirst();
    // The key is passed to the query and checked again on each row, so only rows of the first
    // instruction are counted.
    error = reader.scan(LabQuery(labqueries::Q5, {}, {{2, firstKey}}), [&](const LabRow &row) {
        if (labNumber(field(row, 2)) == firstKey)
            ++firstCount;
        return true;
    });
    if (error.isError())
        return error;
    // With no commands under the first instruction, the learner is told, and AdvanceInstruction
    // moves on at once.
    if (firstCount > 0) {
        lab.InstructionExecutedCommands = QList<qint16>(firstCount, 0);
    } else {
        Dialogs::message(QStringLiteral("No Commands under the first instruction"));
        if (Error advance = m_engine.AdvanceInstruction(); advance.isError())
            return advance;
    }

    // The switch check needs the host name, so the name is cleared only after both checks.
    lab.PromptSuffix
            = isSwitchWithoutHostName(lab.PromptHostName) ? QString() : QStringLiteral(">");
    // For a switch without a host name, the switch menu replaces this text.
    m_engine.console().setText(QStringLiteral("press enter to begin"));
    if (isSwitchWithoutHostName(lab.PromptHostName)) {
        lab.SwitchMenuActive = true;
        m_engine.console().setText(ConsoleEngine::SwitchMenu);
        lab.PromptHostName.clear();
    }

    lab.AwaitingFirstEnter = true;
    view.instructionList = instructionList;
    const Result<QPixmap> logo = loadPicture(lab.LogoPicturePath);
    if (!logo.ok())
        return logo.error();
    view.logo = logo.value();
    view.caption = lab.CurrentSublabName;
    // setText leaves the caret at the end of the text.
    return {};
}

// Counts the sublab's command rows and sizes ExecutedCommands to match. Each row must yield a
// command key, or its error is returned. Zero rows show a message and return 0, and
// ExecutedCommands is left as it was.
Result<qint16> ExerciseLoader::cmndscount(qint16 sublabKey)
{
    LabExercise &lab = m_engine.lab();
    Result<std::unique_ptr<LabReader>> connection = m_database.connect();
    if (!connection.ok())
        return connection.error();
    int count = 0;
    Error badKey;
    const LabQuery sublabCommands(labqueries::Q6, {}, {{0, sublabKey}});
    const Error error = connection.value()->scan(sublabCommands, [&](const LabRow &row) {
        if (labNumber(field(row, 0)) != sublabKey)
            return true;
        // A command that can never be counted would leave the lab without an end: refused
        // here, before the learner starts.
        const Result<qint16> key = commandKey(field(row, 6), textField(row, 2));
        if (!key.ok()) {
            badKey = key.error();
            return false;
        }
        ++count;
        return true;
    });
    if (error.isError())
        return error;
    if (badKey.isError())
        return badKey;
    // A count above 32767 cannot be held as a qint16.
    if (count > 32767)
        return Error {ErrorCode::Overflow, QStringLiteral("Overflow")};
    if (count == 0) {
        Dialogs::message(QStringLiteral("no cmds to practise"));
        return qint16(0);
    }
    lab.ExecutedCommands = QList<qint16>(count, 0);
    return qint16(count);
}

} // namespace vornpro
