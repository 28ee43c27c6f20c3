#pragma once

#include <QString>

namespace vornpro {

// The clock texts of the exam side: hours, minutes and seconds, each at least two digits,
// separated by colons.
QString clockText(int seconds);

// What the exam clock shows before its first tick.
QString clockPlaceholder();

struct CountdownTick
{
    QString text;
    bool timeUp = false;
};

// One tick of the exam window's clock: sets ExamMinutes to 75, counts the second and gives the
// time left; timeUp once the whole exam length has gone by.
CountdownTick countdownTick(qint16 &elapsedSeconds);

// One tick of the show-answer window's clock, counting up. The count is 16-bit: it stays at
// its largest value (09:06:07) rather than wrapping round to a negative time.
QString countUpTick(qint16 &elapsedSeconds);

} // namespace vornpro
