/*
 * Formats and advances the exam side's clocks. Elapsed seconds are kept in a caller-held 16-bit
 * counter that stops at its largest value instead of wrapping.
 */
#include "exam/ExamClock.h"

#include "shell/ExamState.h"

#include <limits>

namespace vornpro {

QString clockText(int seconds)
{
    // Example: 3725 seconds gives 1 hour, 62 - 60 = 2 minutes and 3725 - 120 - 3600 = 5 seconds,
    // shown as 01:02:05.
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - 60 * hours;
    const int rest = seconds - 60 * minutes - 3600 * hours;
    return QStringLiteral("%1:%2:%3")
            .arg(hours, 2, 10, QLatin1Char('0'))
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
}

QString clockPlaceholder()
{
    return QStringLiteral("ClockDisplay");
}

CountdownTick countdownTick(qint16 &elapsedSeconds)
{
    examState().ExamMinutes = 75;
    const int examLength = examState().ExamMinutes * 60;
    if (elapsedSeconds < std::numeric_limits<qint16>::max())
        ++elapsedSeconds;
    // The time left never goes below zero, so the clock stays at 00:00:00 once the time is up.
    const int left = qMax(0, examLength - elapsedSeconds);
    return {clockText(left), elapsedSeconds >= examLength};
}

QString countUpTick(qint16 &elapsedSeconds)
{
    if (elapsedSeconds < std::numeric_limits<qint16>::max())
        ++elapsedSeconds;
    return clockText(elapsedSeconds);
}

} // namespace vornpro
