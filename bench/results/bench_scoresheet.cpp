// Times the score sheet's creation on a question bank of 3 exams x 73 questions: the scoring
// alone (every statement and the cat_scores rows), then the whole window (scoring, grids,
// controls). Prints the median and the spread of each; the goal for the sheet is 30 ms.
// Most of the time goes to the disk syncs of the one transaction that rewrites cat_scores, so
// the figures follow the disk's load more than the processor's.
#include "results/ExamScoring.h"
#include "results/ScoreSheet.h"
#include "shell/ExamState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vornpro;

namespace {

constexpr int Runs = 41;

struct Figures
{
    double median, fastest, slowest;
};

Figures measure(const std::function<void()> &work)
{
    work(); // warm the file cache and the drivers once
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms << timer.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[Runs / 2], ms.first(), ms.last()};
}

void print(const char *what, const Figures &f)
{
    std::printf("%-44s median %7.2f ms  (fastest %.2f, slowest %.2f, %d runs)\n", what, f.median,
            f.fastest, f.slowest, Runs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The shipped bank as the build puts it beside the program, then the generated one.
    const QList<std::pair<const char *, std::function<bool(const QString &)>>> banks = {
            {"shipped bank",
             [](const QString &path) {
                 return QFile::copy(QStringLiteral(VORNPRO_SHIPPED_BANK), path);
             }},
            {"generated bank", [](const QString &path) { return test::createSampleQuestionBank(path); }},
    };
    for (const auto &[name, makeBank] : banks) {
        test::TemporaryWorkingFolder folder;
        const QString bank = folder.filePath(QStringLiteral("vorn09.mdb"));
        if (!makeBank(bank)) {
            std::fprintf(stderr, "could not build the question bank\n");
            return 1;
        }
        // A realistic end of exam: every third question of exam 1 marked, the rest left blank.
        test::runStatements(
                bank, {QStringLiteral("UPDATE exam1 SET correctanswer1 = 1 WHERE ID % 3 = 0")});
        examState().ExamMode = 1;

        const Figures scoring = measure([] {
            const ExamScore result = scoreExam(examState());
            if (!result.scored)
                std::fprintf(stderr, "scoring failed: %s\n", qPrintable(result.error.description));
        });
        const Figures sheet = measure([] { delete new ScoreSheet; });

        std::printf("%s:\n", name);
        print("scoring (statements 10-15, cat_scores rows)", scoring);
        print("score sheet Form3 creation (goal <= 30 ms)", sheet);
        std::printf("goal (median <= 30 ms): %s\n", sheet.median <= 30.0 ? "met" : "NOT met");
    }
    return 0;
}
