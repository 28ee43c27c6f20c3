// Measures starting an exam (OK in the rules window until the first question is shown, the
// draw of 73 included) and a Next press (marks written, move, question painted): on the
// shipped bank, and on generated banks kept in write-ahead-log mode as the shipped one is, so
// that every bank is measured the way a user runs it. Prints the median, the 99th percentile
// and the maximum of each, and the goals for Next on the shipped bank.
#include "BenchBanks.h"
#include "BenchFigures.h"
#include "exam/ExamWindow.h"
#include "exam/ExamWindows.h"
#include "platform/Dialogs.h"
#include "shell/ExamState.h"
#include "shell/MainWindow.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vornpro;

namespace {

constexpr int ExamStarts = 41;
constexpr int ExamsOfNextPresses = 10; // 72 presses each

struct Figures
{
    QList<double> ms;

    double median() const { return benchsupport::median(ms); }
    double p99() const { return benchsupport::percentile(ms, 99); }
    double max() const { return *std::max_element(ms.cbegin(), ms.cend()); }

    void print(const QString &what) const
    {
        std::printf("%-52s median %6.2f ms  p99 %6.2f ms  max %6.2f ms  (%lld runs)\n",
                qPrintable(what), median(), p99(), max(), static_cast<long long>(ms.size()));
    }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ExamWindow *startExam(WindowManager &windows, Figures *startFigures)
{
    examState().ExamMode = 1;
    examState().QuestionNumber = 0;
    QWidget *rules = windows.show(QStringLiteral("Dialog"));
    auto *ok = rules->findChild<QPushButton *>(QStringLiteral("OKButton"));
    QElapsedTimer timer;
    timer.start();
    ok->click();
    QCoreApplication::processEvents(); // layout and paint of the first question
    if (startFigures)
        startFigures->ms.append(benchsupport::elapsedMs(timer));
    auto *exam = windows.findAs<ExamWindow>(QStringLiteral("Form211"));
    if (!exam || !exam->hasQuestion()) {
        std::fprintf(stderr, "the exam did not start\n");
        std::exit(1);
    }
    return exam;
}

void endExam(WindowManager &windows)
{
    windows.show(QStringLiteral("Form1"));
    windows.release(QStringLiteral("Form211"));
    flushDeletes();
}

void markAnswer(ExamWindow *exam, int k)
{
    const QString type = exam->findChild<QLineEdit *>(QStringLiteral("Text3"))->text();
    if (type == QLatin1String("single_answer"))
        exam->findChild<QRadioButton *>(QStringLiteral("Option%1").arg(k))->click();
    else
        exam->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(k))->click();
}

// Returns the figures of the Next presses.
Figures measure(const QString &bankName, const std::function<bool(const QString &)> &makeBank)
{
    test::TemporaryWorkingFolder folder;
    if (!makeBank(folder.filePath(QStringLiteral("vorn09.mdb")))) {
        std::fprintf(stderr, "cannot create the question bank\n");
        std::exit(1);
    }
    WindowManager windows;
    windows.registerWindow(
            QStringLiteral("Form1"), [](WindowManager &m) { return new MainWindow(m); });
    registerExamWindows(windows);
    windows.show(QStringLiteral("Form1"));
    windows.show(QStringLiteral("frmSplash")); // its data source stays open, as in a real run

    Figures start;
    for (int run = 0; run < ExamStarts; ++run) {
        startExam(windows, &start);
        endExam(windows);
    }
    start.print(QStringLiteral("exam start, %1").arg(bankName));

    Figures next;
    Figures nextCpu;
    for (int exam = 0; exam < ExamsOfNextPresses; ++exam) {
        ExamWindow *window = startExam(windows, nullptr);
        auto *button = window->findChild<QPushButton *>(QStringLiteral("CmdNextQ"));
        for (int k = 1; k < 73; ++k) {
            markAnswer(window, k % 4 + 1);
            const double cpu = benchsupport::threadCpuMs();
            QElapsedTimer timer;
            timer.start();
            button->click();
            QCoreApplication::processEvents(); // layout and paint of the next question
            next.ms.append(benchsupport::elapsedMs(timer));
            nextCpu.ms.append(benchsupport::threadCpuMs() - cpu);
        }
        endExam(windows);
    }
    next.print(QStringLiteral("Next press, %1").arg(bankName));
    nextCpu.print(QStringLiteral("  processor time of the press"));
    windows.release(QStringLiteral("frmSplash"));
    flushDeletes();
    return next;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setScripted(true);

    // The shipped bank as the build puts it beside the program (write-ahead-log mode).
    const Figures shipped = measure(QStringLiteral("shipped bank"), [](const QString &path) {
        return QFile::copy(QStringLiteral(VORNPRO_SHIPPED_BANK), path);
    });
    measure(QStringLiteral("73 questions, IDs 1..73"),
            [](const QString &path) { return benchsupport::createSampleBankInWalMode(path); });
    test::SampleBankOptions sparse;
    sparse.idStep = 27777777; // 73 IDs spread over 1..2,000,000,000
    measure(QStringLiteral("73 questions, IDs spread over 1..2,000,000,000"),
            [sparse](const QString &path) {
                return benchsupport::createSampleBankInWalMode(path, sparse);
            });

    const bool met = shipped.median() <= 2.0 && shipped.p99() <= 8.0;
    std::printf("goal for Next on the shipped bank (median <= 2 ms, p99 <= 8 ms): %s\n",
            met ? "met" : "NOT met");
    return 0;
}
