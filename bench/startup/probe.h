#pragma once

#include "BenchFigures.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Once the event loop is idle after start-up, tells the driver the peak memory so far and
// leaves at once: tearing down is not part of starting up.
inline void reportWhenIdle()
{
    QTimer::singleShot(0, [] {
        // 0 tells the driver the peak is unknown.
        const long peakKb = std::max(0L, benchsupport::statusKb("VmHWM:"));
        std::printf("ready %ld\n", peakKb);
        std::fflush(stdout);
        std::_Exit(0);
    });
}
