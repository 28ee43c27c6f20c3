// Times the score sheet's creation after an exam of 73 drawn questions, on the shipped bank and
// on a generated one kept in write-ahead-log mode like the shipped one: the scoring alone
// (every statement and the cat_scores rows), then the whole window (scoring, grids, controls).
// Prints the median, the 99th percentile and the maximum of each; the goal for the sheet is
// 30 ms.
#include "BenchBanks.h"
#include "BenchFigures.h"
#include "questionbank/QuestionBank.h"
#include "results/ExamScoring.h"
#include "results/ScoreSheet.h"
#include "shell/ExamState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vornpro;

namespace {

constexpr int Runs = 41;

struct Figures
{
    double median, p99, slowest;
};

Figures measure(const std::function<void()> &work)
{
    const QList<double> ms = benchsupport::timeRuns(Runs, work).ms;
    return {benchsupport::median(ms), benchsupport::percentile(ms, 99),
            *std::max_element(ms.cbegin(), ms.cend())};
}

void print(const char *what, const Figures &f)
{
    std::printf("%-44s median %7.2f ms  p99 %7.2f ms  max %7.2f ms  (%d runs)\n", what, f.median,
            f.p99, f.slowest, Runs);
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
            {"generated bank",
                    [](const QString &path) {
                        return benchsupport::createSampleBankInWalMode(path);
                    }},
    };
    for (const auto &[name, makeBank] : banks) {
        test::TemporaryWorkingFolder folder;
        const QString bank = folder.filePath(QStringLiteral("vorn09.mdb"));
        if (!makeBank(bank)) {
            std::fprintf(stderr, "could not build the question bank\n");
            return 1;
        }
        // A realistic end of exam: 73 questions drawn, every third one marked, the rest blank.
        test::runStatements(bank,
                {QStringLiteral("DELETE FROM tblRandom"),
                        QStringLiteral("INSERT INTO tblRandom (ID, sl_no) SELECT ID, rowid FROM "
                                       "exam1 ORDER BY random() LIMIT 73"),
                        QStringLiteral("UPDATE exam1 SET correctanswer1 = 1 WHERE ID % 3 = 0")});
        examState().ExamMode = 1;
        // In a real run the information and exam windows keep the bank open meanwhile, so the
        // scoring's own connection is never the last one, whose closing checkpoints the log.
        const QuestionBankConnection informationWindow;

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
