/*
 * Runs one exam on screen. The constructor builds the controls, then draws the questions and opens
 * the session. Next and Previous go through move(), which runs the session step through the
 * retrying question-bank runner and then repaints from the session's current row. Ticked check
 * boxes feed the session's marks through setMark, except while showCurrentQuestion fills them;
 * option buttons only tick check boxes. m_ended is set once, by endExam or leaveWithoutExam, and
 * from then on moves stop repainting, a failed write stops restarting the clock and a second End
 * Exam does nothing.
 */
#include "exam/ExamWindow.h"

#include "exam/ClickableLabel.h"
#include "exam/DisplayText.h"
#include "exam/DrawQuestions.h"
#include "exam/ExamClock.h"
#include "exam/ExamReturn.h"
#include "platform/Dialogs.h"
#include "progress/AttemptObserver.h"
#include "questionbank/QuestionBank.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace vornpro {

namespace {

// Returns the same widget it was given, so a control can be created, named and stored in one
// expression.
template<class T>
T *named(const QString &name, T *widget)
{
    widget->setObjectName(name);
    return widget;
}

// A text box is set only when its text changes, so that a move repaints nothing else.
void showLine(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Showing or hiding a control that keeps its place moves nothing else, so a move between
// questions repaints only what changed instead of the whole window.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Gives a label the width of the widest text it will show, so that a new text moves nothing.
void reserveWidth(QLabel *label, const QStringList &texts)
{
    // Each text is set in turn only to read its size hint, and the shown text is put back
    // afterwards. With an empty list the minimum width becomes 0.
    const QString shown = label->text();
    int width = 0;
    for (const QString &text : texts) {
        label->setText(text);
        width = qMax(width, label->sizeHint().width());
    }
    label->setText(shown);
    label->setMinimumWidth(width);
}

} // namespace

QFont questionFont()
{
    QFont font(QStringLiteral("Courier New"));
    // The monospace style hint lets Qt fall back to another fixed-width font where Courier New is
    // not installed.
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    return font;
}

ExamWindow::ExamWindow()
    : m_session(examTables(runningExam()))
{
    setWindowState(Qt::WindowMaximized);
    buildControls();
    progress::AttemptObserver::attach(this);
    startExam();
}

void ExamWindow::buildControls()
{
    m_clock = named(QStringLiteral("Timer1"), new QTimer(this));
    // clockTick runs once a second, but only after startExam starts the clock.
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &ExamWindow::clockTick);

    m_id = named(QStringLiteral("Text1"), new QLineEdit(this));
    m_id->setReadOnly(true);
    m_id->setMaximumWidth(120);
    m_questionNumber = named(QStringLiteral("LblRec_Count"), new QLabel(this));
    // Five digits of room, so the question number never widens the label as it grows.
    reserveWidth(m_questionNumber, {QStringLiteral("00000")});
    m_pause = named(QStringLiteral("LblPause"), new ClickableLabel(this));
    m_pause->setText(QStringLiteral("Pause Timer"));
    m_pause->setFrameShape(QFrame::Box);
    m_clockLabel = named(QStringLiteral("lblClock"), new QLabel(clockPlaceholder(), this));
    m_clockLabel->setFrameShape(QFrame::Box);
    reserveWidth(m_clockLabel, {clockPlaceholder(), QStringLiteral("00:00:00")});
    // The pause label switches between these two texts, so it is sized to the wider one and
    // toggling moves neither it nor the clock.
    reserveWidth(m_pause, {QStringLiteral("Pause Timer"), QStringLiteral("Restart Timer")});
    m_exhibitIcon = named(QStringLiteral("Picture1"), new ClickableLabel(this));
    m_exhibitIcon->setPixmap(
            style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    m_exhibitIcon->setToolTip(QStringLiteral("Exhibit"));
    keepPlaceWhenHidden(m_exhibitIcon);
    connect(m_pause, &ClickableLabel::clicked, this, &ExamWindow::togglePause);
    connect(m_exhibitIcon, &ClickableLabel::clicked, this, &ExamWindow::showExhibit);

    auto *top = new QHBoxLayout;
    top->addWidget(named(QStringLiteral("lblID"), new QLabel(QStringLiteral("ID"), this)));
    top->addWidget(m_id);
    top->addSpacing(16);
    top->addWidget(
            named(QStringLiteral("Label2"), new QLabel(QStringLiteral("Question No."), this)));
    top->addWidget(m_questionNumber);
    top->addStretch();
    top->addWidget(m_exhibitIcon);
    top->addSpacing(16);
    top->addWidget(m_pause);
    top->addWidget(named(QStringLiteral("Label1"), new QLabel(QStringLiteral("Time Left:"), this)));
    top->addWidget(m_clockLabel);

    m_question = new DisplayText(QStringLiteral("text2(0)"), questionFont(), this);
    auto *bestChoice = named(QStringLiteral("lblBestChoice"),
            new QLabel(QStringLiteral("Select the best Choice(s). Choose only ONE "
                                      "choice unless specified above."),
                    this));
    bestChoice->setStyleSheet(QStringLiteral("color: red;"));

    // Option button k and check box k share one place; the option buttons share one parent,
    // which makes them one group.
    auto *answers = new QWidget(this);
    auto *grid = new QGridLayout(answers);
    grid->setContentsMargins(0, 0, 0, 0);
    // Answer k gets the object name text2(answerBoxes[k-1]), so answers 1 to 4 are named text2(1),
    // text2(2), text2(4) and text2(5); the question is text2(0).
    static const int answerBoxes[4] = {1, 2, 4, 5};
    for (int k = 1; k <= 4; ++k) {
        auto *option = named(QStringLiteral("Option%1").arg(k), new QRadioButton(answers));
        auto *check = named(QStringLiteral("Check%1").arg(k), new QCheckBox(answers));
        auto *answer = new DisplayText(
                QStringLiteral("text2(%1)").arg(answerBoxes[k - 1]), questionFont(), answers);
        keepPlaceWhenHidden(option);
        keepPlaceWhenHidden(check);
        // Row k-1 holds answer k. Its option and check box are stacked in column 0 and keep their
        // size when hidden, so hiding either one leaves the answer text in column 1 where it is.
        grid->addWidget(option, k - 1, 0, Qt::AlignTop);
        grid->addWidget(check, k - 1, 0, Qt::AlignTop);
        grid->addWidget(answer, k - 1, 1);
        m_options[k - 1] = option;
        m_checks[k - 1] = check;
        m_answers[k - 1] = answer;
        // An option reaches the session only indirectly: optionToggled ticks check boxes, and
        // their toggled signals call setMark.
        connect(option, &QRadioButton::toggled, this,
                [this, k](bool selected) { optionToggled(k, selected); });
        connect(check, &QCheckBox::toggled, this, [this, k](bool ticked) {
            // While showCurrentQuestion loads the session's marks into the boxes, writing them
            // back would be redundant, so the change is ignored.
            if (m_showingQuestion)
                return;
            m_session.setMark(k, ticked);
        });
    }
    // The hidden line holds the question type; showCurrentQuestion hands its text to
    // ApplyAnswerStyle.
    m_questionType = named(QStringLiteral("Text3"), new QLineEdit(this));
    m_questionType->hide();

    m_endExam = named(
            QStringLiteral("cmdEndExam"), new QPushButton(QStringLiteral("&End Exam"), this));
    m_showAnswer = named(
            QStringLiteral("Command1"), new QPushButton(QStringLiteral("Show Answer Now !"), this));
    m_previous = named(QStringLiteral("cmdPrevQ"),
            new QPushButton(QStringLiteral("&Previous Question"), this));
    m_next = named(
            QStringLiteral("CmdNextQ"), new QPushButton(QStringLiteral("&Next Question"), this));
    connect(m_endExam, &QPushButton::clicked, this, &ExamWindow::endExam);
    connect(m_showAnswer, &QPushButton::clicked, this, &ExamWindow::showAnswerNow);
    connect(m_previous, &QPushButton::clicked, this, &ExamWindow::previousQuestion);
    connect(m_next, &QPushButton::clicked, this, &ExamWindow::nextQuestion);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_endExam);
    buttons->addStretch();
    buttons->addWidget(m_showAnswer);
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_question, 2);
    layout->addWidget(bestChoice);
    layout->addWidget(answers, 3);
    layout->addWidget(m_questionType);
    layout->addLayout(buttons);
    setMinimumSize(720, 540);
}

void ExamWindow::startExam()
{
    ExamState &state = examState();
    m_clock->start();
    // QuestionNumber is shared exam state and starts at 0 after a finished or abandoned exam, so
    // the first question shows as 1.
    ++state.QuestionNumber;
    m_questionNumber->setNum(state.QuestionNumber);
    setWindowTitle(QStringLiteral("Exam #%1").arg(m_session.exam().exam));
    if (!m_session.exam().isValid()) {
        showNoQuestion(QStringLiteral("No exam has been chosen."));
        return;
    }
    // The questions are drawn before the session reads them. An open error is reported only when
    // the draw did not fail; after a failed draw only the no-question text below appears.
    const DrawOutcome drawn = DrawQuestions(drawnQuestionCount);
    const Error opened = m_session.open();
    if (opened.isError() && drawn != DrawOutcome::Failed)
        reportQuestionBankError(opened);
    // The outcome follows from whether a current row exists, not from the errors. A Refused draw
    // names the 73 questions needed; every other empty case says the questions could not be read.
    if (!m_session.hasQuestion()) {
        showNoQuestion(drawn == DrawOutcome::Refused
                        ? QStringLiteral("The exam table holds fewer than %1 questions, "
                                         "so no exam could be drawn.")
                                  .arg(drawnQuestionCount)
                        : QStringLiteral("The questions of this exam could not be read "
                                         "from the question bank."));
        return;
    }
    showCurrentQuestion();
}

void ExamWindow::showCurrentQuestion()
{
    // The flag is cleared before ApplyAnswerStyle runs. Any check box that its callback ticks
    // through optionToggled therefore is written to the session's marks.
    m_showingQuestion = true;
    showLine(m_id, m_session.id());
    m_question->showText(m_session.text(QStringLiteral("question")));
    for (int k = 1; k <= 4; ++k) {
        m_answers[k - 1]->showText(m_session.answer(k));
        m_checks[k - 1]->setChecked(m_session.mark(k));
    }
    showLine(m_questionType, m_session.questionType());
    m_showingQuestion = false;
    ApplyAnswerStyle(
            m_questionType->text(), m_options, m_checks, [this](int k) { optionToggled(k, true); });
    m_questionNumber->setNum(examState().QuestionNumber);
    showExhibitIcon();
    progress::AttemptObserver::questionShown(this, m_session.id());
}

void ExamWindow::showExhibitIcon()
{
    ExamState &state = examState();
    // ExhibitWindow reads this shared file name when it is created, so it must be set for every
    // question shown, empty when there is no exhibit.
    state.ExhibitFile = m_session.exhibit();
    m_exhibitIcon->setVisible(!state.ExhibitFile.isEmpty());
}

void ExamWindow::showNoQuestion(const QString &reason)
{
    // End Exam is left out of the disabled controls because it is the only way out here; with no
    // question, endExam goes straight to leaveWithoutExam.
    m_clock->stop();
    m_question->showText(
            reason + QStringLiteral("\r\n\r\nPress End Exam to return to the main window."));
    for (int k = 0; k < 4; ++k) {
        m_options[k]->hide();
        m_checks[k]->hide();
        m_answers[k]->showText(QString());
    }
    m_exhibitIcon->hide();
    examState().ExhibitFile.clear();
    const QList<QWidget *> examControls = {m_pause, m_showAnswer, m_previous, m_next};
    for (QWidget *control : examControls)
        control->setEnabled(false);
}

void ExamWindow::optionToggled(int k, bool selected)
{
    // Deselecting is ignored because the newly selected option in the group sends its own true.
    // For example, selecting option 2 unticks checks 1, 3 and 4 and ticks check 2.
    if (!selected)
        return;
    for (int j = 1; j <= 4; ++j)
        m_checks[j - 1]->setChecked(j == k);
}

void ExamWindow::clockTick()
{
    progress::AttemptObserver::clockTicked(this);
    const CountdownTick tick = countdownTick(m_elapsedSeconds);
    m_clockLabel->setText(tick.text);
    // The clock is stopped before endExam runs, so no later tick arrives while its messages are
    // open. For the same reason wasRunning there is false, and a failed write at time-up does not
    // restart the clock.
    if (tick.timeUp) {
        m_clock->stop();
        endExam();
    }
}

void ExamWindow::nextQuestion()
{
    move([this] { return m_session.next(); });
}

void ExamWindow::previousQuestion()
{
    move([this] { return m_session.previous(); });
}

void ExamWindow::move(const std::function<Error()> &step)
{
    // The retry message runs its own event loop, during which the clock can end the exam and close
    // the window. The guard keeps a deleted or ended window from repainting. Otherwise the
    // question is repainted whether or not the step succeeded, showing whatever row the session
    // holds as current.
    QPointer<ExamWindow> self(this);
    recordInQuestionBank(step);
    if (self && !m_ended)
        showCurrentQuestion();
}

bool ExamWindow::recordInQuestionBank(const std::function<Error()> &action)
{
    QPointer<ExamWindow> self(this);
    // The clock goes on behind the message and may have ended the exam meanwhile.
    return !runRetryingQuestionBankAction(action, [&] { return self && !m_ended; }).isError();
}

void ExamWindow::togglePause()
{
    // While the clock is stopped no clockTick runs, so the countdown text stays as it was.
    if (m_clock->isActive()) {
        m_clock->stop();
        m_pause->setText(QStringLiteral("Restart Timer"));
    } else {
        m_clock->start();
        m_pause->setText(QStringLiteral("Pause Timer"));
    }
}

void ExamWindow::showAnswerNow()
{
    // With no question nothing is recorded. If the record fails, the exam window stays in front.
    if (!m_session.hasQuestion()
            || !recordInQuestionBank([this] { return m_session.recordShownAnswer(); }))
        return;
    progress::AttemptObserver::answerShown(this, m_session.id());
    WindowManager &windows = manager();
    // Always a fresh window, so that it shows the question just recorded.
    windows.release(QStringLiteral("Form5"));
    windows.hide(windowName());
    if (!windows.show(QStringLiteral("Form5")))
        windows.show(windowName());
}

void ExamWindow::showExhibit()
{
    openExhibit(manager(), m_session.exhibit(), windowName());
}

void ExamWindow::endExam()
{
    if (m_ended)
        return;
    if (!m_session.hasQuestion()) {
        leaveWithoutExam();
        return;
    }
    // The clock's state is taken before it is stopped, so a failed write restarts only a clock
    // that was running and a paused exam stays paused.
    const bool wasRunning = m_clock->isActive();
    m_clock->stop();
    // A question bank that is gone takes no more marks; the exam ends all the same, and the
    // score sheet says that it cannot score.
    const auto writeEveryMark = [this] {
        const Error e = m_session.writeEveryMark();
        return e.code == ErrorCode::DatabaseFileNotFound ? Error {} : e;
    };
    QPointer<ExamWindow> self(this);
    if (!recordInQuestionBank(writeEveryMark)) {
        // The marks stay in the window; End Exam can be pressed again.
        if (self && !m_ended && wasRunning)
            m_clock->start();
        return;
    }
    // The flag is set before any other window appears, so a move or tick that is still pending
    // neither repaints nor ends the exam a second time.
    m_ended = true;
    WindowManager &windows = manager();
    // The answer and exhibit windows belong to this exam and go with it.
    windows.release(QStringLiteral("Form5"));
    windows.release(QStringLiteral("Form2C"));
    if (!windows.show(QStringLiteral("Form3"))) {
        // Without a score sheet, nothing else would set the question number back for the next
        // exam.
        examState().QuestionNumber = 0;
        windows.show(QStringLiteral("Form1"));
    }
    // The exam window is closed last, after the next window has been shown.
    windows.close(windowName());
}

void ExamWindow::leaveWithoutExam()
{
    // The flag goes first, which stops later ticks and moves. QuestionNumber returns to 0 so the
    // next startExam shows 1.
    m_ended = true;
    m_clock->stop();
    examState().QuestionNumber = 0;
    WindowManager &windows = manager();
    windows.show(QStringLiteral("Form1"));
    windows.release(windowName());
}

void ExamWindow::frameCloseRequested()
{
    // With no question there is nothing to lose, so the window leaves at once without asking.
    if (!m_session.hasQuestion()) {
        leaveWithoutExam();
        return;
    }
    QPointer<ExamWindow> self(this);
    const MessageAnswer answer
            = Dialogs::message(QStringLiteral("Do you want to end the exam now?"),
                    MessageButtons::YesNo, MessageIcon::Question);
    // The clock goes on behind the question and may have ended the exam meanwhile.
    if (self && answer == MessageAnswer::Yes)
        endExam();
}

void ExamWindow::unload()
{
    // Unloading only stops the clock; nothing is written to the question bank here.
    m_clock->stop();
}

} // namespace vornpro
