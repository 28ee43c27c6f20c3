#pragma once

#include <QString>

namespace vornpro {

// The console's 20-minute count-down, in the window's three 16-bit fields.
class LabClock
{
public:
    enum class Tick { CountedDown, RanOut };

    void reset();
    // One second: counts down, or reports that the time has run out (all three at 0).
    Tick tick();
    // "00:mm:ss": the hours always as "00", minutes and seconds with a leading 0 below 10.
    QString text() const;

    qint16 ClockHours = 0;
    qint16 ClockMinutes = 20;
    qint16 ClockSeconds = 0;
};

} // namespace vornpro
