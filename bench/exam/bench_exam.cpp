// Measures starting an exam (OK in the rules window until the first question is shown, the
// draw of 73 included) and a Next press (marks written, move, question shown).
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

struct Figures
{
    QList<double> ms;

    double median()
    {
        std::sort(ms.begin(), ms.end());
        const qsizetype n = ms.size();
        return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    }
    void print(const char *what)
    {
        const double middle = median();
        std::printf("%-58s median %7.2f ms  min %7.2f  max %7.2f  (%lld runs)\n", what, middle,
                ms.first(), ms.last(), static_cast<long long>(ms.size()));
    }
};

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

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
        startFigures->ms.append(elapsedMs(timer));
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

void measure(const char *bankName, const std::function<bool(const QString &)> &makeBank)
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
    for (int run = 0; run < 41; ++run) {
        startExam(windows, &start);
        endExam(windows);
    }
    start.print(qPrintable(QStringLiteral("exam start, %1").arg(QLatin1String(bankName))));

    Figures next;
    Figures handler;
    for (int exam = 0; exam < 4; ++exam) {
        ExamWindow *window = startExam(windows, nullptr);
        auto *button = window->findChild<QPushButton *>(QStringLiteral("CmdNextQ"));
        for (int k = 1; k < 73; ++k) {
            markAnswer(window, k % 4 + 1);
            QElapsedTimer timer;
            timer.start();
            button->click();
            const double handled = elapsedMs(timer);
            QCoreApplication::processEvents();
            next.ms.append(elapsedMs(timer));
            handler.ms.append(handled);
        }
        endExam(windows);
    }
    next.print(qPrintable(QStringLiteral("Next press, %1").arg(QLatin1String(bankName))));
    handler.print("  handler only");
    windows.release(QStringLiteral("frmSplash"));
    flushDeletes();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setScripted(true);

    // The shipped bank as the build puts it beside the program (write-ahead-log mode).
    measure("shipped bank", [](const QString &path) {
        return QFile::copy(QStringLiteral(VORNPRO_SHIPPED_BANK), path);
    });
    measure("73 questions, IDs 1..73",
            [](const QString &path) { return test::createSampleQuestionBank(path); });
    test::SampleBankOptions sparse;
    sparse.firstId = 1;
    sparse.idStep = 27777777; // 73 IDs spread over 1..2,000,000,000
    measure("73 questions, IDs spread over 1..2,000,000,000",
            [sparse](const QString &path) { return test::createSampleQuestionBank(path, sparse); });
    return 0;
}
