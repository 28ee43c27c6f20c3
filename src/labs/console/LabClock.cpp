/*
 * Counts the console clock down one second at a time, borrowing from the minutes and hours when
 * the seconds run out, and formats the time that remains.
 */
#include "labs/console/LabClock.h"

namespace vornpro {

void LabClock::reset()
{
    ClockHours = 0;
    ClockMinutes = 20;
    ClockSeconds = 0;
}

LabClock::Tick LabClock::tick()
{
    if (ClockHours == 0 && ClockMinutes == 0 && ClockSeconds == 0)
        return Tick::RanOut;
    // Borrowing: from 20:00 the first tick gives 19:59. The hours only drop when the minutes go
    // below 0, so 1:00:00 becomes 0:59:59.
    if (--ClockSeconds < 0) {
        --ClockMinutes;
        ClockSeconds = 59;
        if (ClockMinutes < 0) {
            --ClockHours;
            ClockMinutes = 59;
        }
    }
    return Tick::CountedDown;
}

QString LabClock::text() const
{
    const auto twoDigits = [](qint16 value) {
        return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
    };
    return QStringLiteral("00:") + twoDigits(ClockMinutes) + QLatin1Char(':')
            + twoDigits(ClockSeconds);
}

} // namespace vornpro
