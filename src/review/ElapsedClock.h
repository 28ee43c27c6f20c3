#pragma once

#include <QString>

namespace vornpro {

// The count-up clock of a review window: seconds since the window was created, shown as
// hours, minutes and seconds of at least two digits each ("00:00:01" after the first second).
// The count is kept wide enough that a window left open for days still reads correctly.
class ElapsedClock
{
public:
    // One second more; returns the new reading.
    QString tick();

    qint64 seconds() const { return m_seconds; }
    QString text() const { return format(m_seconds); }

    static QString format(qint64 seconds);

private:
    qint64 m_seconds = 0;
};

} // namespace vornpro
