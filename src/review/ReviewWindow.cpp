/*
 * Builds and runs an untimed review window that steps through one exam's questions, showing each
 * with its key marks and explanation. The constructor lays out the controls, starts a one-second
 * clock, loads the session and shows the first question. Each navigation step moves the session
 * cursor and then runs showCurrentQuestion, applyAnswerStyle and exhibitStep in that order.
 * applyAnswerStyle reads the question type that showCurrentQuestion has just put in the hidden
 * type box, so the two must not swap. exhibitStep writes the current exhibit into the shared
 * examState, where other windows can read it.
 */
#include "review/ReviewWindow.h"

#include "exam/ApplyAnswerStyle.h"
#include "exam/ExamReturn.h"
#include "questionbank/QuestionBank.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vornpro {

// Built once on first call and returned by reference, so every caller sees the same three entries.
// Exam numbers 1, 2 and 3 go with Form11, Form12 and Form13.
const std::array<NamedReviewDescriptor, 3> &reviewDescriptors()
{
    static const std::array<NamedReviewDescriptor, 3> descriptors = {{
            {QStringLiteral("Form11"),
                    {1, QStringLiteral("Review - Exam #1"), QStringLiteral("LblRec_Count11")}},
            {QStringLiteral("Form12"),
                    {2, QStringLiteral("Review - Exam #2"), QStringLiteral("LblRec_Count22")}},
            {QStringLiteral("Form13"),
                    {3, QStringLiteral("Review - Exam #3"), QStringLiteral("LblRec_Count33")}},
    }};
    return descriptors;
}

namespace {

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression.
template<class W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// scrollBar true keeps the vertical bar always on; false shows it only when the text overflows.
// Tab moves focus rather than typing a tab.
QPlainTextEdit *readingBox(const QString &name, const QFont &font, bool scrollBar)
{
    auto *box = named(new QPlainTextEdit, name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    return box;
}

// The marks show the key: the candidate reads them but cannot change them.
void makeDisplayOnly(QAbstractButton *mark)
{
    // Clicks pass through to whatever lies beneath, and the mark takes no keyboard focus, so the
    // user cannot toggle it. setChecked from code still works.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// The session is built from the tables of descriptor.exam, so each window stays bound to one exam
// for its whole life.
ReviewWindow::ReviewWindow(const ReviewDescriptor &descriptor, QWidget *parent)
    : QWidget(parent)
    , m_descriptor(descriptor)
    , m_session(examTables(descriptor.exam))
{
    setWindowTitle(descriptor.caption);
    setWindowState(Qt::WindowMaximized);
    // Starts from a copy of the current palette, so only the window and text colours change.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    // Dark text on the grey, also when a dark desktop theme would give light text.
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setAutoFillBackground(true);
    // Must run before showCurrentQuestion and applyAnswerStyle, which fill the widgets created
    // here.
    buildControls();

    // The timer is a child of the window and is deleted with it. It runs whether the window is
    // shown or hidden.
    m_timer = named(new QTimer(this), QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ReviewWindow::onClockTick);
    m_timer->start();

    // Even when loading fails, the window still shows and styles the current question before
    // reporting the error.
    const Error error = m_session.load();
    showCurrentQuestion();
    applyAnswerStyle();
    if (error.isError())
        reportQuestionBankError(error);
}

void ReviewWindow::buildControls()
{
    // The question and answer boxes use the system's fixed-pitch font. The explanation keeps the
    // window's own font.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto *top = new QHBoxLayout;
    top->addWidget(named(new QLabel(QStringLiteral("ID")), QStringLiteral("lblID")));
    m_id = named(new QLineEdit, QStringLiteral("Text1"));
    m_id->setEnabled(false);
    // Caps the ID box at the width of twelve '0' characters in its own font.
    m_id->setMaximumWidth(m_id->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    top->addWidget(m_id);
    top->addSpacing(24);
    top->addWidget(named(new QLabel(QStringLiteral("Question No.")), QStringLiteral("Label2")));
    m_counter = named(new QLabel, m_descriptor.counterLabelName);
    top->addWidget(m_counter);
    top->addStretch();
    // Shows the zero time until the first tick, one second after creation.
    m_clockLabel = named(new QLabel(ElapsedClock::format(0)), QStringLiteral("lblClock"));
    m_clockLabel->setFrameShape(QFrame::Box);
    QFont bold = m_clockLabel->font();
    bold.setBold(true);
    m_clockLabel->setFont(bold);
    QPalette darkRed = m_clockLabel->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_clockLabel->setPalette(darkRed);
    top->addWidget(m_clockLabel);
    m_exhibit = named(new QPushButton(QStringLiteral("E x h i b i t")), QStringLiteral("Picture1"));
    connect(m_exhibit, &QPushButton::clicked, this, &ReviewWindow::showExhibit);
    top->addWidget(m_exhibit);

    m_question = readingBox(QStringLiteral("text2(0)"), fixed, true);

    // Check box and option button of an answer share one place; only one of them is visible.
    auto *answers = new QGridLayout;
    // Object names of the four answer boxes: k = 0..3 gives text2(1), text2(2), text2(4) and
    // text2(5). The question box is text2(0).
    static const int answerBoxIndex[4] = {1, 2, 4, 5};
    for (int k = 0; k < 4; ++k) {
        m_checks[k] = named(new QCheckBox, QStringLiteral("Check%1").arg(k + 1));
        m_options[k] = named(new QRadioButton, QStringLiteral("Option%1").arg(k + 1));
        makeDisplayOnly(m_checks[k]);
        makeDisplayOnly(m_options[k]);
        // The option buttons start hidden, so only the check boxes show at first. ApplyAnswerStyle
        // receives both sets together with the question type.
        m_options[k]->hide();
        answers->addWidget(m_checks[k], k, 0, Qt::AlignTop);
        answers->addWidget(m_options[k], k, 0, Qt::AlignTop);
        m_answers[k] = readingBox(QStringLiteral("text2(%1)").arg(answerBoxIndex[k]), fixed, false);
        // Each answer box is at most four text lines tall.
        m_answers[k]->setMaximumHeight(m_answers[k]->fontMetrics().lineSpacing() * 4);
        answers->addWidget(m_answers[k], k, 1);
    }

    m_explanation = readingBox(QStringLiteral("Text3"), font(), true);
    // Never shown. It only carries the question type, which applyAnswerStyle reads back.
    m_questionType = named(new QLineEdit, QStringLiteral("Text4"));
    m_questionType->hide();

    auto *content = new QVBoxLayout;
    content->addLayout(top);
    // The question and explanation boxes both have stretch 2, so they split the spare height
    // equally. The answer grid keeps its natural height.
    content->addWidget(m_question, 2);
    content->addLayout(answers);
    content->addWidget(named(new QLabel(QStringLiteral("Explanation")), QStringLiteral("Label1")));
    content->addWidget(m_explanation, 2);
    content->addWidget(m_questionType);

    auto *buttons = new QVBoxLayout;
    auto *previous = named(
            new QPushButton(QStringLiteral("&Previous Question")), QStringLiteral("cmdPrevQ"));
    auto *next
            = named(new QPushButton(QStringLiteral("&Next Question")), QStringLiteral("CmdNextQ"));
    auto *end = named(new QPushButton(QStringLiteral("&End")), QStringLiteral("cmdEnd"));
    connect(previous, &QPushButton::clicked, this, &ReviewWindow::previousQuestion);
    connect(next, &QPushButton::clicked, this, &ReviewWindow::nextQuestion);
    connect(end, &QPushButton::clicked, this, &ReviewWindow::endReview);
    buttons->addStretch();
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(end);
    buttons->addStretch();

    // The content column takes all spare width. The button column keeps its natural width and
    // stays vertically centred between its two stretches.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(content, 1);
    layout->addLayout(buttons);
}

void ReviewWindow::onClockTick()
{
    // Each timeout is one second, so each call adds one second to the clock. tick returns the text
    // to display.
    m_clockLabel->setText(m_clock.tick());
}

void ReviewWindow::nextQuestion()
{
    m_session.next();
    showCurrentQuestion();
    applyAnswerStyle();
    // Runs after the question is shown, so the exhibit button matches the new current question.
    exhibitStep();
}

void ReviewWindow::previousQuestion()
{
    m_session.previous();
    showCurrentQuestion();
    applyAnswerStyle();
    exhibitStep();
}

void ReviewWindow::showExhibit()
{
    // Sends the current question's exhibit and this window's name to openExhibit. The review stays
    // loaded.
    openExhibit(manager(), m_session.current().exhibit, windowName());
}

void ReviewWindow::endReview()
{
    // Rewinds to the first question, so the next visit starts there. The clock is not reset.
    m_session.first();
    showCurrentQuestion();
    applyAnswerStyle();
    exhibitStep();
    // Form1 is shown before this window hides, so a window is always on screen.
    manager().show(QStringLiteral("Form1"));
    manager().hide(windowName());
}

// The frame's close button leaves the review as End does: the window must live on with its
// clock, and the main window, hidden while the review is open, must come back.
void ReviewWindow::frameCloseRequested()
{
    endReview();
}

void ReviewWindow::showCurrentQuestion()
{
    // The counter comes from the session, not from the question record.
    const ReviewQuestion q = m_session.current();
    m_counter->setText(QString::number(m_session.counter()));
    m_id->setText(q.id);
    m_question->setPlainText(q.question);
    for (int k = 0; k < 4; ++k) {
        m_answers[k]->setPlainText(q.answers[k]);
        // Only the check boxes are set here. q.correct[k] true ticks answer k.
        m_checks[k]->setChecked(q.correct[k]);
    }
    m_explanation->setPlainText(q.explanation);
    m_questionType->setText(q.questionType);
}

void ReviewWindow::applyAnswerStyle()
{
    // Passes the hidden type text together with both mark arrays.
    ApplyAnswerStyle(m_questionType->text(), m_options, m_checks);
}

void ReviewWindow::exhibitStep()
{
    // Writes the shared ExhibitFile. The Exhibit button shows only when that name is non-empty.
    examState().ExhibitFile = m_session.current().exhibit;
    m_exhibit->setVisible(!examState().ExhibitFile.isEmpty());
}

} // namespace vornpro
