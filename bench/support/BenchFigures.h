#pragma once

// What the benchmarks measure with and how they sum their runs up, in one place so that a
// median or a 99th percentile means the same in every benchmark's output.

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <ctime>

namespace benchsupport {

inline double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of this thread: on a shared machine the wall-clock figures also hold the
// time spent waiting for a processor, this one does not.
inline double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Nearest rank: the smallest of the values that at least `percent` % of them do not exceed.
// Always one of the measured values, never an interpolation; 50 gives the lower of the two
// middle values of an even count, 100 the maximum. 0 when there are no values.
// Whole percents and integer arithmetic: in floating point 0.07 * 100 is 7.000000000000001,
// whose ceiling would take the next rank.
template<class Values>
typename Values::value_type percentile(Values values, int percent)
{
    const long long count = static_cast<long long>(values.size());
    if (count == 0)
        return {};
    const long long rank = std::clamp((percent * count + 99) / 100, 1LL, count);
    const auto at = values.begin() + (rank - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

template<class Values>
typename Values::value_type median(const Values &values)
{
    return percentile(values, 50);
}

// Milliseconds of each timed run: wall clock, and this thread's processor time.
struct Runs
{
    QList<double> ms;
    QList<double> cpuMs;
};

// Runs work once untimed, to warm the file cache and the drivers, then `runs` times timed.
template<class Work>
Runs timeRuns(int runs, const Work &work)
{
    work();
    Runs timed;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        work();
        timed.ms << elapsedMs(timer);
        timed.cpuMs << threadCpuMs() - cpuStart;
    }
    return timed;
}

// A field of /proc/self/status in kB, such as "VmRSS:" or "VmHWM:"; -1 when it cannot be read.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace benchsupport
