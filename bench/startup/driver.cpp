// Measures start-up (process start until the main window is shown and the event loop is idle)
// and peak memory of the program against two bare Qt programs: the floor, a main window with
// the program's menu bar, and an empty main window that shows no text. The runs are
// interleaved so that all three see the same machine. Prints the medians and the ratios.
#include "BenchFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;

struct Run
{
    double ms = 0;
    long peakKb = 0;
};

Run runOnce(const QString &path)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY"))
            && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(path, {});
    process.waitForReadyRead(30000);
    const double ms = benchsupport::elapsedMs(timer);
    const QByteArray line = process.readLine().trimmed();
    process.waitForFinished(30000);
    Run run;
    run.ms = ms;
    if (line.startsWith("ready "))
        run.peakKb = line.mid(6).toLong();
    return run;
}

struct Program
{
    const char *name;
    QString path;
    std::vector<double> ms;
    std::vector<long> kb;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 41;
    Program programs[] = {
            {"program", QStringLiteral(PROGRAM_PATH), {}, {}},
            {"bare Qt window with the same menu bar", QStringLiteral(BARE_MENUS_PATH), {}, {}},
            {"bare Qt window without text", QStringLiteral(BARE_PATH), {}, {}},
    };
    for (Program &p : programs)
        runOnce(p.path); // warm the file cache for each
    for (int i = 0; i < runs; ++i) {
        for (Program &p : programs) {
            const Run run = runOnce(p.path);
            p.ms.push_back(run.ms);
            p.kb.push_back(run.peakKb);
        }
    }
    std::printf("start-up and peak memory, medians of %d interleaved runs:\n", runs);
    for (const Program &p : programs)
        std::printf("  %-40s %7.1f ms  %7ld kB\n", p.name, median(p.ms), median(p.kb));
    const Program &program = programs[0];
    for (const Program &floor : {programs[1], programs[2]})
        std::printf("program / %-40s time %.3f  peak memory %.3f\n", floor.name,
                median(program.ms) / median(floor.ms),
                double(median(program.kb)) / double(median(floor.kb)));
    const bool met = median(program.ms) <= 1.05 * median(programs[1].ms)
            && double(median(program.kb)) <= 1.05 * double(median(programs[1].kb));
    std::printf("goal (<= 1.05 x the bare window with the same menu bar, time and memory): %s\n",
            met ? "met" : "NOT met");
    return 0;
}
