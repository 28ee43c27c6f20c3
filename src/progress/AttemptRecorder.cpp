/*
 * Turns a scored exam into a history record. It finds the exam window and takes the times and
 * per-question counts that the window's observer gathered. It then reads the drawn questions from
 * the question bank, builds the record and asks the history session to keep and save it. Last, it
 * reloads the progress window if one is open.
 */
#include "progress/AttemptRecorder.h"

#include "exam/ExamWindow.h"
#include "progress/AttemptObserver.h"
#include "progress/HistorySession.h"
#include "progress/ProgressWindow.h"
#include "results/ExamScoring.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QLocale>

namespace vornpro::progress {

namespace {

// The exam window whose exam the score sheet has just scored, while it still stands.
ExamWindow *examWindow()
{
    // Searches the top-level windows by object name; qobject_cast yields null if the match is not
    // an ExamWindow.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == QLatin1String("Form211"))
            return qobject_cast<ExamWindow *>(w);
    }
    return nullptr;
}

} // namespace

AttemptRecord buildAttempt(int exam, const QString &candidate, const ExamScore &score,
        const QList<DrawnQuestion> &drawn, const ExamObservations &seen)
{
    AttemptRecord attempt;
    attempt.exam = exam;
    attempt.candidate = candidate;
    attempt.started = seen.started;
    attempt.ended = seen.ended;
    attempt.secondsUsed = seen.secondsUsed;
    attempt.score = score.score;
    attempt.passed = score.passed;
    for (int i = 0; i < score.categories.size(); ++i) {
        const CategoryScore &c = score.categories[i];
        // A section's category is its index in the score's categories, and its name comes from the
        // row at the same index, empty if there is none.
        attempt.sections.append(
                {i, score.categoryRows.value(i).description, c.total, c.correct, c.percentage});
    }
    for (const DrawnQuestion &d : drawn) {
        QuestionResult q;
        q.position = d.position;
        q.questionId = d.id;
        q.category = d.category;
        q.marks = d.marks;
        q.correct = d.marks == d.key;
        // Questions the observer never timed get 0 from value().
        q.seconds = seen.secondsPerQuestion.value(d.id);
        q.answerShown = seen.answersShown.contains(d.id);
        attempt.questions.append(q);
    }
    return attempt;
}

Error recordAttempt(WindowManager &windows, int exam, const QString &candidate,
        const ExamScore &score, const ExamObservations &seen)
{
    HistorySession &history = HistorySession::of(windows);
    const BankReader bank;
    const Result<QList<DrawnQuestion>> drawn = bank.drawnQuestions(exam);
    // A failed read still keeps the attempt, with no question results, and leaves a note naming
    // its end time.
    if (!drawn.ok())
        history.notes << QStringLiteral("The exam ended at %1 was kept without its per-question "
                                        "results: %2")
                                 .arg(QLocale::system().toString(seen.ended, QLocale::ShortFormat),
                                         drawn.error().description);
    history.keep(buildAttempt(
            exam, candidate, score, drawn.ok() ? drawn.value() : QList<DrawnQuestion>(), seen));
    return history.saveKept();
}

void recordExamAttempt(const ExamState &state, const ExamScore &score)
{
    ExamWindow *window = examWindow();
    const AttemptObserver *observer = AttemptObserver::of(window);
    const int exam = state.ExamMode;
    // A missing window gives a null observer, so the window is dereferenced only once the observer
    // is known; an exam number outside 1 to 3, such as 0, records nothing.
    if (!score.scored || !observer || exam < 1 || exam > 3 || window->windowName().isEmpty())
        return;
    ExamObservations seen;
    seen.started = observer->started();
    seen.ended = QDateTime::currentDateTime();
    seen.secondsUsed = window->elapsedSeconds();
    seen.secondsPerQuestion = observer->seconds();
    seen.answersShown = observer->answersShown();
    WindowManager &windows = window->manager();
    recordAttempt(windows, exam, state.CandidateName, score, seen);
    if (auto *report = windows.findAs<ProgressWindow>(QStringLiteral("frmProgress")))
        report->reload();
}

} // namespace vornpro::progress
