// Measures start-up (process start until the main window is shown and the event loop is idle)
// and peak memory of the program against a bare Qt program, interleaving the runs so that both
// see the same machine. Prints medians and the two ratios.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run
{
    double ms = 0;
    long peakKb = 0;
};

Run runOnce(const QString &path)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(path, {});
    process.waitForReadyRead(30000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QByteArray line = process.readLine().trimmed();
    process.waitForFinished(30000);
    Run run;
    run.ms = ms;
    if (line.startsWith("ready "))
        run.peakKb = line.mid(6).toLong();
    return run;
}

template<class T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    runOnce(QStringLiteral(PROGRAM_PATH)); // warm the file cache for both
    runOnce(QStringLiteral(BARE_PATH));
    std::vector<double> programMs, bareMs;
    std::vector<long> programKb, bareKb;
    for (int i = 0; i < runs; ++i) {
        const Run p = runOnce(QStringLiteral(PROGRAM_PATH));
        const Run b = runOnce(QStringLiteral(BARE_PATH));
        programMs.push_back(p.ms);
        programKb.push_back(p.peakKb);
        bareMs.push_back(b.ms);
        bareKb.push_back(b.peakKb);
    }
    const double pm = median(programMs), bm = median(bareMs);
    const long pk = median(programKb), bk = median(bareKb);
    std::printf("start-up, median of %d runs: program %.1f ms, bare Qt window %.1f ms, ratio %.2f\n",
                runs, pm, bm, pm / bm);
    std::printf("peak memory, median: program %ld kB, bare Qt window %ld kB, ratio %.2f\n", pk, bk,
                double(pk) / double(bk));
    return 0;
}
