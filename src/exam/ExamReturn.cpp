/*
 * Decides which windows come back after the exhibit or show-answer window, going by the exam mode
 * and the wrong-answer exam number. It also opens the exhibit window in place of its caller. Every
 * window is shown, hidden or closed through the window manager by its name.
 */
#include "exam/ExamReturn.h"

#include "shell/ExamState.h"
#include "shell/WindowManager.h"

namespace vornpro {

QStringList exhibitReturnWindows(qint16 examMode, qint16 wrongAnswerExam)
{
    QStringList windows;
    // Modes 11, 22 and 33 each add their review window; any other mode adds none at this point.
    if (examMode == 11)
        windows << QStringLiteral("Form11");
    if (examMode == 22)
        windows << QStringLiteral("Form12");
    if (examMode == 33)
        windows << QStringLiteral("Form13");
    // Example: examMode 2 with wrongAnswerExam 0 gives just Form211, and examMode 2 with
    // wrongAnswerExam 2 gives Form42 instead.
    for (qint16 exam = 1; exam <= 3; ++exam) {
        if (wrongAnswerExam == exam)
            windows << QStringLiteral("Form4%1").arg(exam);
        else if (examMode == exam)
            windows << QStringLiteral("Form211");
    }
    return windows;
}

void openExhibit(WindowManager &windows, const QString &file, const QString &caller)
{
    // ExhibitFile is set before the empty check, so an empty name also replaces the previous one.
    examState().ExhibitFile = file;
    if (file.isEmpty())
        return;
    // One left standing would show its old picture.
    windows.close(QStringLiteral("Form2C"));
    // The caller is hidden only when the exhibit window could be shown.
    if (windows.show(QStringLiteral("Form2C")))
        windows.hide(caller);
}

QWidget *showExamWindowAgain(WindowManager &windows)
{
    const QString examWindow = QStringLiteral("Form211");
    if (windows.find(examWindow))
        return windows.show(examWindow);
    // Showing a score sheet that is not there would create one, which scores again.
    const QString scoreSheet = QStringLiteral("Form3");
    if (windows.find(scoreSheet))
        return windows.show(scoreSheet);
    // When neither the exam window nor a score sheet exists, the main window is shown.
    return windows.show(QStringLiteral("Form1"));
}

} // namespace vornpro
