// Times the two moments of the progress feature that a candidate waits for:
//  - recording an attempt when the score sheet has its result: reading the 73 drawn questions
//    from the question bank, building the attempt and writing it in one transaction into the
//    history file that the run holds open, and the first recording of a run, which also opens
//    the file (goal: 20 ms median);
//  - opening the progress report over a history of 1,000 attempts: reading it, building both
//    charts and the tables, and painting the window once (goal: 150 ms median).
// Everything happens in a temporary folder: the user's own history is never touched.
// Besides the wall-clock times it prints the median processor time of the program itself,
// which shows the cost on a machine that other work keeps busy.
#include "BenchFigures.h"
#include "ProgressFixture.h"

#include "progress/AttemptRecorder.h"
#include "progress/HistorySession.h"
#include "progress/HistoryStore.h"
#include "progress/ProgressChartsModule.h"
#include "progress/ProgressWindow.h"
#include "results/ExamScoring.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace vornpro;
using namespace vornpro::progress;

namespace {

struct Figures
{
    double median, fastest, slowest;
    double cpuMedian; // the program's own processor time, which other load does not inflate
};

Figures figuresOf(const benchsupport::Runs &timed)
{
    const auto [fastest, slowest] = std::minmax_element(timed.ms.cbegin(), timed.ms.cend());
    return {benchsupport::median(timed.ms), *fastest, *slowest, benchsupport::median(timed.cpuMs)};
}

Figures measure(int runs, const std::function<void()> &work)
{
    return figuresOf(benchsupport::timeRuns(runs, work));
}

void print(const char *what, const Figures &f, int runs)
{
    std::printf("%-52s median %7.2f ms  (fastest %.2f, slowest %.2f, %d runs; processor %.2f ms)\n",
            what, f.median, f.fastest, f.slowest, runs, f.cpuMedian);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    progress::setProgressChartsFolder(QStringLiteral(VORNPRO_PROGRAM_DIR));
    test::TemporaryWorkingFolder folder;
    if (!test::createSampleQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb")))) {
        std::fprintf(stderr, "the sample question bank could not be made\n");
        return 1;
    }
    QStringList draw;
    for (int p = 1; p <= 73; ++p)
        draw << QStringLiteral("INSERT INTO tblRandom (ID, sl_no) VALUES (%1, %2)")
                        .arg(74 - p)
                        .arg(p);
    test::runStatements(folder.filePath(QStringLiteral("vorn09.mdb")), draw);

    ExamScore score;
    score.scored = true;
    score.score = 794;
    score.passed = true;
    for (int c = 0; c < 5; ++c) {
        score.categories << CategoryScore {15, 12, 80};
        score.categoryRows << CategoryRow {
                QString::number(c + 1), QStringLiteral("Category %1").arg(c)};
    }
    ExamObservations seen;
    seen.started = QDateTime::currentDateTime().addSecs(-4000);
    seen.ended = QDateTime::currentDateTime();
    seen.secondsUsed = 3990;
    for (qint32 id = 1; id <= 73; ++id)
        seen.secondsPerQuestion.insert(id, 20 + id % 40);
    seen.answersShown = {5, 17};

    WindowManager windows;
    constexpr int recordRuns = 41;
    print("recording an attempt (73 questions)",
            measure(recordRuns,
                    [&] {
                        if (recordAttempt(windows, 1, QStringLiteral("Robin"), score, seen)
                                        .isError())
                            std::fprintf(stderr, "recording failed: %s\n",
                                    qPrintable(HistorySession::of(windows).failure().description));
                    }),
            recordRuns);

    // The first attempt of a run also opens the history file. Timed here rather than by
    // timeRuns: each run needs a fresh manager, made outside the timing, and no warm-up.
    benchsupport::Runs first;
    for (int i = 0; i < recordRuns; ++i) {
        auto fresh = std::make_unique<WindowManager>();
        QElapsedTimer timer;
        const double cpuStart = benchsupport::threadCpuMs();
        timer.start();
        recordAttempt(*fresh, 1, QStringLiteral("Robin"), score, seen);
        first.ms << benchsupport::elapsedMs(timer);
        first.cpuMs << benchsupport::threadCpuMs() - cpuStart;
    }
    print("first recording of a run (opens the file)", figuresOf(first), recordRuns);

    // A fresh history of 1,000 attempts for the report.
    qputenv("XDG_DATA_HOME", QDir(data.path()).filePath(QStringLiteral("report")).toLocal8Bit());
    QList<QList<qint32>> ids(3);
    for (int exam = 0; exam < 3; ++exam)
        for (qint32 id = 1; id <= 73; ++id)
            ids[exam] << id;
    QStringList sections;
    for (int c = 0; c < 5; ++c)
        sections << QStringLiteral("Category %1").arg(c);
    if (!bench::storeAttempts(
                HistoryStore::defaultFilePath(), bench::syntheticAttempts(1000, sections, ids)))
        return 1;

    windows.registerWindow(
            QStringLiteral("frmProgress"), [](WindowManager &) { return new ProgressWindow; });
    constexpr int reportRuns = 21;
    print("opening the report, 1,000 attempts (read + build)",
            measure(reportRuns,
                    [&] {
                        windows.load(QStringLiteral("frmProgress"));
                        windows.findAs<ProgressWindow>(QStringLiteral("frmProgress"))->reload();
                        windows.close(QStringLiteral("frmProgress"));
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    }),
            reportRuns);
    print("opening the report, 1,000 attempts (and first paint)",
            measure(reportRuns,
                    [&] {
                        QWidget *w = windows.show(QStringLiteral("frmProgress"));
                        w->grab();
                        windows.close(QStringLiteral("frmProgress"));
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    }),
            reportRuns);
    return 0;
}
