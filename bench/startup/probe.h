#pragma once

#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

// Once the event loop is idle after start-up, tells the driver the peak memory so far and
// leaves at once: tearing down is not part of starting up.
inline void reportWhenIdle()
{
    QTimer::singleShot(0, [] {
        long peakKb = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peakKb = line.mid(6).trimmed().split(' ').first().toLong();
        }
        std::printf("ready %ld\n", peakKb);
        std::fflush(stdout);
        std::_Exit(0);
    });
}
