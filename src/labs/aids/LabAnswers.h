#pragma once

#include "labs/catalogue/LabConnection.h"

#include <QStringList>

namespace vornpro {

struct LabExercise;

// The texts of the lab answer window: the commands that solve an instruction or the whole
// sublab, one line each, as they would be typed at the console (device name, prompt, command).
namespace labanswers {

enum class AnswerKind { Instruction, FullSublab };

// The device name in front of a command: nothing for the switches "S1" and "S3".
QString answerDeviceName(const QString &device);

// The command lines of one instruction, from the rows of "select * from comrestble ORDER BY
// index" in the order given: every row whose ref1 equals instructionKey.
QStringList commandLines(
        const QString &deviceName, qint64 instructionKey, const QList<LabRow> &commandRows);

// The heading, its dash line and the command lines, joined by CR LF, no line break at the end.
QString answerText(AnswerKind kind, const QStringList &lines);

// The commands of the current instruction of the lab record, read from the lab database.
Result<QString> readInstructionAnswer(const LabExercise &lab);

// The commands of every instruction of the sublab, instructions in their stored order.
// sublabIndex is the index last found; it stays when no sublab has the record's name.
Result<QString> readFullAnswer(const LabExercise &lab, qint16 &sublabIndex);

} // namespace labanswers

} // namespace vornpro
