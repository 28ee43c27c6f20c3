/*
 * Counts up one second per tick and formats a count as zero-padded hours:minutes:seconds, hours
 * unbounded; 3725 seconds gives 1, 2 and 5, read as "01:02:05".
 */
#include "review/ElapsedClock.h"

namespace vornpro {

QString ElapsedClock::tick()
{
    ++m_seconds;
    return text();
}

QString ElapsedClock::format(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - 60 * hours;
    const qint64 rest = seconds - 60 * minutes - 3600 * hours;
    const auto twoDigits
            = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':')
            + twoDigits(rest);
}

} // namespace vornpro
