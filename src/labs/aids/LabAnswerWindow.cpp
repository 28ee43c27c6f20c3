/*
 * Shows the commands that solve the current sublab, switching between those of the current
 * instruction and those of the whole sublab. The constructor builds a logo, a read-only monospaced
 * box with both scroll bars and three buttons, then shows the instruction answer straight away. If
 * that read fails, the window is closed once created and the logo is never loaded. Both buttons
 * fetch text through labanswers and pass it to showAnswer, which either fills the box or reports
 * why it cannot. m_sublabIndex keeps the last sublab index found between Full Answer presses.
 */
#include "labs/aids/LabAnswerWindow.h"

#include "labs/aids/AidWindowSupport.h"
#include "labs/aids/LabAnswers.h"
#include "labs/console/ConsoleFont.h"
#include "labs/console/ConsoleLink.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Pictures.h"
#include "shell/WindowManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vornpro {

namespace {

// A command line is the device name, a prompt and the command: 78 columns hold the longest.
constexpr int AnswerColumns = 78;
constexpr int AnswerLines = 15;

} // namespace

LabAnswerWindow::LabAnswerWindow(WindowManager &manager)
    : m_windows(manager)
{
    setFixedAidFrame(this);
    move(twips(1450), twips(1500));
    m_logo = makeLogoBox(this);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    auto *heading = new QLabel(QStringLiteral("Command Sequence:"), this);
    heading->setObjectName(QStringLiteral("Label1"));

    m_answer = new QPlainTextEdit(this);
    m_answer->setObjectName(QStringLiteral("Text1"));
    m_answer->setReadOnly(true);
    // Without wrapping, each command stays on one line as typed, and the horizontal bar reaches
    // the rest.
    m_answer->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_answer->setToolTip(QStringLiteral("Commands."));
    // Commands as they are typed at the console, in its font; the dash lines as long as their
    // headings.
    m_answer->setFont(consoleFont());
    m_answer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_answer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitTextBox(m_answer, AnswerColumns, AnswerLines);

    auto *instructionButton = new QPushButton(QStringLiteral("&Instruction Answer"), this);
    instructionButton->setObjectName(QStringLiteral("Command3"));
    auto *fullButton = new QPushButton(QStringLiteral("&Full Answer"), this);
    fullButton->setObjectName(QStringLiteral("Command2"));
    auto *closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("Command1"));
    closeButton->setToolTip(QStringLiteral("Exit Answers."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(instructionButton);
    buttons->addWidget(fullButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto *content = new QVBoxLayout;
    // 720 twips are 48 pixels on each side, which sets the heading, box and buttons in from the
    // logo and line above them.
    content->setContentsMargins(twips(720), 0, twips(720), 0);
    content->addWidget(heading);
    content->addWidget(m_answer, 1);
    content->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_logo, 0, Qt::AlignLeft);
    root->addWidget(line);
    root->addLayout(content, 1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(instructionButton, &QPushButton::clicked, this,
            &LabAnswerWindow::showInstructionAnswer);
    connect(fullButton, &QPushButton::clicked, this, &LabAnswerWindow::showFullAnswer);
    connect(closeButton, &QPushButton::clicked, this, [this] { m_windows.close(windowName()); });

    setWindowTitle(labExercise().CurrentSublabName);
    // The first answer read also decides whether the window stays; the early return skips the logo
    // for a window that is about to close.
    if (!showInstructionAnswer()) {
        // Without the lab database there is nothing to show: the console comes straight back.
        closeWhenCreated(m_windows, this);
        return;
    }
    // The logo is decoration: a missing file leaves its place empty and is no failure.
    const Result<QPixmap> logo = loadPicture(QStringLiteral("simulator-logo.gif"));
    if (logo.ok())
        m_logo->setPixmap(logo.value());
}

bool LabAnswerWindow::showInstructionAnswer()
{
    return showAnswer(labanswers::readInstructionAnswer(labExercise()));
}

bool LabAnswerWindow::showFullAnswer()
{
    // m_sublabIndex is passed by reference, and readFullAnswer overwrites it with the found
    // sublab's index. When no sublab has the record's name, the previous value (0 at first)
    // chooses the instructions.
    return showAnswer(labanswers::readFullAnswer(labExercise(), m_sublabIndex));
}

bool LabAnswerWindow::showAnswer(const Result<QString> &answer)
{
    // On failure the box keeps whatever it showed before, and the user has already been told the
    // reason.
    if (!answer.ok()) {
        reportLabDatabaseUnreadable(QStringLiteral("The answer"), answer.error().description);
        return false;
    }
    m_answer->setPlainText(shownText(answer.value()));
    return true;
}

void LabAnswerWindow::unload()
{
    giveConsoleBack(m_windows);
}

} // namespace vornpro
