/*
 * Shows the answer key of the question recorded in showans. The constructor builds the controls
 * and starts a clock that counts up from creation; load then reads one row and fills the controls.
 * Reading is kept out of the constructor so that the creating code can report a read error and
 * drop the window. Return stops the clock, closes the window, brings the exam window back and
 * finally releases this one.
 */
#include "exam/ShowAnswerWindow.h"

#include "exam/DisplayText.h"
#include "exam/ExamClock.h"
#include "exam/ExamReturn.h"
#include "exam/ExamWindow.h"
#include "questionbank/Statements.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vornpro {

ShowAnswerWindow::ShowAnswerWindow()
{
    setWindowTitle(QStringLiteral("Show Answer"));
    setWindowState(Qt::WindowMaximized);
    setMinimumSize(720, 540);

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &ShowAnswerWindow::clockTick);
    // The clock starts before load runs, so the time shown counts from the window's creation.
    m_clock->start();

    auto *idLabel = new QLabel(QStringLiteral("ID"), this);
    idLabel->setObjectName(QStringLiteral("lblID"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("text2(1)"));
    m_id->setEnabled(false);
    m_id->setMaximumWidth(120);
    auto *note = new QLabel(
            QStringLiteral("Click \"Return\" to close this Window and resume test."), this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    m_clockLabel = new QLabel(clockPlaceholder(), this);
    m_clockLabel->setObjectName(QStringLiteral("lblClock"));
    m_clockLabel->setFrameShape(QFrame::Box);
    auto *top = new QHBoxLayout;
    top->addWidget(idLabel);
    top->addWidget(m_id);
    top->addSpacing(16);
    top->addWidget(note, 1);
    top->addWidget(m_clockLabel);

    m_question = new DisplayText(QStringLiteral("text2(0)"), questionFont(), this);
    auto *answers = new QGridLayout;
    for (int k = 1; k <= 4; ++k) {
        auto *check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(k));
        // Shows the key; nothing here can be changed.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setFocusPolicy(Qt::NoFocus);
        m_keys[k - 1] = check;
        m_answers[k - 1]
                = new DisplayText(QStringLiteral("text2(%1)").arg(k + 1), questionFont(), this);
        answers->addWidget(check, k - 1, 0, Qt::AlignTop);
        answers->addWidget(m_answers[k - 1], k - 1, 1);
    }
    auto *explanationLabel = new QLabel(QStringLiteral("Explanation"), this);
    explanationLabel->setObjectName(QStringLiteral("Label1"));
    m_explanation = new QPlainTextEdit(this);
    m_explanation->setObjectName(QStringLiteral("Text3"));
    m_explanation->setReadOnly(true);
    m_explanation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *back = new QPushButton(QStringLiteral("&Return"), this);
    back->setObjectName(QStringLiteral("cmdEnd"));
    connect(back, &QPushButton::clicked, this, &ShowAnswerWindow::returnToExam);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_question, 2);
    layout->addLayout(answers, 3);
    layout->addWidget(explanationLabel);
    layout->addWidget(m_explanation, 2);
    layout->addWidget(back, 0, Qt::AlignRight);
}

Error ShowAnswerWindow::load()
{
    const ExamTables exam = examTables(runningExam());
    // Without a running exam nothing is read, and the controls keep their empty texts.
    if (!exam.isValid())
        return {ErrorCode::InvalidProcedureCall, QStringLiteral("No exam is running.")};
    // A read error is returned before any control is filled, so a window that failed to load shows
    // nothing of a half-read row.
    if (Error e = m_source.refresh(statements::shownAnswerKeyStatement(exam)); e.isError())
        return e;
    m_id->setText(m_source.text(QStringLiteral("ID")));
    m_question->showText(m_source.text(QStringLiteral("question")));
    for (int k = 1; k <= 4; ++k) {
        // The key column is converted with toBool, so a true value in correctanswerk ticks box k.
        m_keys[k - 1]->setChecked(
                m_source.field(QStringLiteral("correctanswer%1").arg(k)).toBool());
        m_answers[k - 1]->showText(m_source.text(QStringLiteral("answer%1").arg(k)));
    }
    m_explanation->setPlainText(m_source.text(QStringLiteral("explanation")));
    return {};
}

void ShowAnswerWindow::clockTick()
{
    // countUpTick receives the seconds spent here and returns the text to show.
    m_clockLabel->setText(countUpTick(m_elapsedSeconds));
}

void ShowAnswerWindow::returnToExam()
{
    WindowManager &windows = manager();
    const QString name = windowName();
    // The clock is stopped before the close, so no tick arrives for a window that is going.
    m_clock->stop();
    windows.close(name);
    showExamWindowAgain(windows);
    // Release comes last, after the exam window is back in front. The next Show Answer then builds
    // a new window whose clock starts at zero.
    windows.release(name);
}

void ShowAnswerWindow::frameCloseRequested()
{
    returnToExam();
}

} // namespace vornpro
