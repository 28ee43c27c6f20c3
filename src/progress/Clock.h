#pragma once

#include <QDateTime>

#include <functional>

namespace vornpro::progress {

// Where the progress classes read the time. The program passes the system clock; tests pass a
// fixed or stepped one, so that schedules and dates can be checked exactly.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace vornpro::progress
