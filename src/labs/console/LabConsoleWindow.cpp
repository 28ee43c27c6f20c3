/*
 * Builds the router console window, loads the sublab into it and wires its controls to the
 * ConsoleEngine. loadExercise fills a ConsoleView through ExerciseLoader and copies it into the
 * controls. After that, keystrokes, clicks and aid requests go to the engine, and refreshConsole
 * redraws the console from its first changed line and updates the current instruction and the
 * clock labels. Timer1 ticks the LabClock once a second. An engine error stops the timer, shows
 * the run-time error report and closes the window through the window manager.
 */
#include "labs/console/LabConsoleWindow.h"

#include "labs/catalogue/RunTimeErrorReport.h"
#include "labs/console/ConsoleFont.h"
#include "labs/console/ConsoleTextBox.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "shell/WindowManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace vornpro {

namespace {

// Places come in twips; the screen has 15 of them to a pixel at 96 dpi.
int px(int twips)
{
    // Integer division drops the remainder. px(3135) is 209 and px(225) is 15, while 14 twips give
    // 0 pixels.
    return twips / 15;
}

// The text boxes hold what the lab content puts in them without cutting a line: sizes in
// characters and whole lines of the fonts actually used, not in twips of another system's fonts.
constexpr int DescriptionColumns = 52;
constexpr int DescriptionLines = 8;
constexpr int InstructionColumns = 38; // bold characters of the current instruction
constexpr int CurrentInstructionLines = 12;
constexpr int ConsoleColumns = 80;
constexpr int ConsoleLines = 26;

// Each display box is read-only, and Tab leaves it instead of inserting a tab, so the tab order
// set in buildControls also runs through these boxes.
QPlainTextEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    return box;
}

// The object name lets a control be looked up with findChild.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// A disabled entry still shows in the menu but cannot be chosen.
QAction *menuEntry(QMenu *menu, const QString &name, const QString &text, bool enabled)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(enabled);
    return action;
}

// These names are the window manager's keys for the score window and the three lab aids.
const QString scoreWindow = QStringLiteral("frmScore");
const QString networkWindow = QStringLiteral("frmLabNetDgm");
const QString answerWindow = QStringLiteral("frmShowAnswer");
const QString flashCardWindow = QStringLiteral("frmFlashCard");

} // namespace

// The window gets only a title bar and a close button. m_database is declared before m_engine, so
// it is already constructed when the engine takes it; putting the members in the other order would
// hand the engine an unbuilt database.
LabConsoleWindow::LabConsoleWindow(LabConsoleVariables &variables, QWidget *parent)
    : QWidget(parent,
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_variables(variables)
    , m_engine(labExercise(), m_database)
{
    buildControls();
}

LabConsoleWindow::~LabConsoleWindow() = default;

void LabConsoleWindow::buildControls()
{
    m_logo = label(QStringLiteral("Picture1"), QString(), this);
    m_logo->setFocusPolicy(Qt::TabFocus);
    // At least 209 by 81 pixels.
    m_logo->setMinimumSize(px(3135), px(1215));
    m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *descriptionCaption
            = label(QStringLiteral("Label5"), QStringLiteral("Lab Description:"), this);
    m_description = readOnlyBox(QStringLiteral("txtLabDes"), this);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitTextBox(m_description, DescriptionColumns, DescriptionLines);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_timeCaption = label(QStringLiteral("Label4"), QStringLiteral("Time remaining:"), this);
    // Filled by loadExercise and then by each clockTick.
    m_time = label(QStringLiteral("lbltime"), QString(), this);
    // Hidden on completion, they keep their place: the boxes below do not jump.
    for (QLabel *clockLabel : {m_timeCaption, m_time}) {
        QSizePolicy policy = clockLabel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        clockLabel->setSizePolicy(policy);
    }
    m_showNetwork = button(QStringLiteral("cmdShowNetDgm"), QStringLiteral("Show &Network"),
            QStringLiteral("View the network diagram."), this);
    const QString answersTip = QStringLiteral("View lab answers.");
    m_showAnswer = button(
            QStringLiteral("cmdShowAns"), QStringLiteral("Show &Answer"), answersTip, this);
    m_flashCard = button(
            QStringLiteral("cmdShowFlsah"), QStringLiteral("&Flash Card"), answersTip, this);
    m_score = button(QStringLiteral("cmdScore"), QStringLiteral("Score &Exit"), answersTip, this);

    auto *currentCaption
            = label(QStringLiteral("Label3"), QStringLiteral("Current Instruction:"), this);
    m_currentInstruction = readOnlyBox(QStringLiteral("txtCurrentIns"), this);
    m_currentInstruction->setToolTip(QStringLiteral("Instruction to be executed"));
    QFont bold = m_currentInstruction->font();
    bold.setBold(true);
    m_currentInstruction->setFont(bold);
    fitTextBox(m_currentInstruction, InstructionColumns, CurrentInstructionLines);
    QPalette darkBlue = m_currentInstruction->palette();
    // Dark blue text, red and green 0 and blue 128.
    darkBlue.setColor(QPalette::Text, QColor(0, 0, 0x80));
    // On white, so that the dark blue stays readable under a dark desktop theme.
    darkBlue.setColor(QPalette::Base, Qt::white);
    m_currentInstruction->setPalette(darkBlue);

    auto *instructionsCaption
            = label(QStringLiteral("Label2"), QStringLiteral("Lab Instructions:"), this);
    instructionsCaption->setToolTip(QStringLiteral(
            "Given below are the step by step instruction for completion of this lab."));
    m_instructions = readOnlyBox(QStringLiteral("txtLabIns"), this);
    // As wide as the current instruction, as tall as the column leaves room for.
    m_instructions->setFixedWidth(m_currentInstruction->width());
    m_instructions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_instructions->setToolTip(QStringLiteral("Lab Instruction"));

    auto *consoleCaption = label(QStringLiteral("Label1"), QStringLiteral("Router Console"), this);
    consoleCaption->setAlignment(Qt::AlignCenter);
    QFont header = consoleCaption->font();
    header.setBold(true);
    consoleCaption->setFont(header);
    m_console = new ConsoleTextBox(this);
    m_console->setObjectName(QStringLiteral("txtRC"));
    // A device console lines up its columns.
    m_console->setFont(consoleFont());
    m_console->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_console->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitTextBox(m_console, ConsoleColumns, ConsoleLines);
    m_console->setToolTip(
            QStringLiteral("Please enter device commands one at time at the prompt."));

    // A one-second interval. loadExercise starts the timer; a time-out, a failure or unload stops
    // it.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);

    m_contextMenu = new QMenu(QStringLiteral("text1pop"), this);
    m_contextMenu->setObjectName(QStringLiteral("mnutext1pop"));
    // Only Copy and Select All are enabled.
    menuEntry(m_contextMenu, QStringLiteral("mnuundo"), QStringLiteral("&Undo"), false);
    m_contextMenu->addSeparator();
    menuEntry(m_contextMenu, QStringLiteral("mnucut"), QStringLiteral("Cu&t"), false);
    menuEntry(m_contextMenu, QStringLiteral("mnucopy"), QStringLiteral("&Copy"), true);
    menuEntry(m_contextMenu, QStringLiteral("mnupaste"), QStringLiteral("&Paste"), false);
    menuEntry(m_contextMenu, QStringLiteral("mnudel"), QStringLiteral("&delete"), false);
    m_contextMenu->addSeparator();
    menuEntry(m_contextMenu, QStringLiteral("mnusel"), QStringLiteral("Select &All"), true);

    // The stretch keeps the logo at the left and pushes the description caption and box to the
    // right edge.
    auto *top = new QHBoxLayout;
    top->addWidget(m_logo, 0, Qt::AlignTop);
    top->addStretch();
    top->addWidget(descriptionCaption, 0, Qt::AlignTop);
    top->addWidget(m_description);

    auto *clockRow = new QHBoxLayout;
    clockRow->addWidget(m_timeCaption);
    clockRow->addWidget(m_time);
    clockRow->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(clockRow);
    left->addWidget(currentCaption);
    left->addWidget(m_currentInstruction);
    left->addWidget(instructionsCaption);
    // Stretch factor 1 gives the instruction list all the spare height of the left column.
    left->addWidget(m_instructions, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_showNetwork, m_showAnswer, m_flashCard, m_score})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(consoleCaption);
    right->addWidget(m_console);

    auto *body = new QHBoxLayout;
    body->addLayout(left);
    // A gap of 15 pixels between the two columns.
    body->addSpacing(px(225));
    body->addLayout(right);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(line);
    root->addLayout(body);
    // The window takes its layout's size hint and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // The chain runs console, instruction list, current instruction, logo, the four buttons and
    // then the description. With this order, two Tabs from the console land on the current
    // instruction, as showEvent assumes.
    setTabOrder(m_console, m_instructions);
    setTabOrder(m_instructions, m_currentInstruction);
    setTabOrder(m_currentInstruction, m_logo);
    setTabOrder(m_logo, m_showNetwork);
    setTabOrder(m_showNetwork, m_showAnswer);
    setTabOrder(m_showAnswer, m_flashCard);
    setTabOrder(m_flashCard, m_score);
    setTabOrder(m_score, m_description);

    connect(m_console, &ConsoleTextBox::keyStroke, this, &LabConsoleWindow::runKey);
    connect(m_console, &ConsoleTextBox::rightButtonPressed, this,
            &LabConsoleWindow::popContextMenu);
    // A click can fail in the engine. A double click returns no error, so it always redraws.
    connect(m_console, &ConsoleTextBox::clicked, this, [this] {
        const Error error = m_engine.click();
        error.isError() ? fail(error) : refreshConsole();
    });
    connect(m_console, &ConsoleTextBox::doubleClicked, this, [this] {
        m_engine.doubleClick();
        refreshConsole();
    });
    connect(m_timer, &QTimer::timeout, this, &LabConsoleWindow::clockTick);
    connect(m_showNetwork, &QPushButton::clicked, this, &LabConsoleWindow::showNetwork);
    connect(m_showAnswer, &QPushButton::clicked, this, &LabConsoleWindow::showAnswer);
    connect(m_flashCard, &QPushButton::clicked, this, &LabConsoleWindow::showFlashCard);
    connect(m_score, &QPushButton::clicked, this, &LabConsoleWindow::scoreExit);
}

bool LabConsoleWindow::loadExercise()
{
    // The clock restarts at 20:00 and runs during loading. A failed loading stops it again.
    m_clock.reset();
    m_time->setText(m_clock.text());
    m_timer->start();

    // The view goes back to its defaults, so flags from an earlier loading are not carried over.
    m_view = ConsoleView {};
    ExerciseLoader loader(m_engine, m_database);
    // The sublab index goes in from the window's variables and comes back out even when loading
    // fails, so the next loading starts from wherever this one left it.
    m_engine.SublabIndex = m_variables.SublabIndex;
    const Error error = loader.load(m_view);
    m_variables.SublabIndex = m_engine.SublabIndex;
    if (error.isError()) {
        m_timer->stop();
        m_failed = true;
        showRunTimeErrorReport(error);
        return false;
    }
    m_logo->setPixmap(m_view.logo);
    m_description->setPlainText(m_view.description);
    m_instructions->setPlainText(m_view.instructionList);
    setWindowTitle(m_view.caption);
    m_console->setEnabled(m_view.consoleEnabled);
    m_showNetwork->setEnabled(m_view.showNetworkEnabled);
    m_showAnswer->setEnabled(m_view.showAnswerEnabled);
    m_flashCard->setEnabled(m_view.flashCardEnabled);
    m_console->setPlainText(QString());
    m_engine.console().takeFirstChangedLine();
    m_console->showText(m_engine.console(), 0);
    m_currentInstruction->setPlainText(m_engine.currentInstructionText());
    return true;
}

void LabConsoleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show sets the focus. Later shows leave it where it was.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The console comes first in the tab order; without commands two Tabs have moved on.
    if (m_view.focusMovedOnByTwo)
        m_currentInstruction->setFocus(Qt::TabFocusReason);
    else
        m_console->setFocus(Qt::OtherFocusReason);
}

void LabConsoleWindow::runKey(const KeyStroke &stroke)
{
    if (const Error error = m_engine.press(stroke); error.isError()) {
        fail(error);
        return;
    }
    refreshConsole();
}

void LabConsoleWindow::refreshConsole()
{
    // Only the part of the console from the first changed line onwards is redrawn.
    m_console->showText(m_engine.console(), m_engine.console().takeFirstChangedLine());
    // The box is rewritten only when the text differs, so an unchanged instruction keeps its
    // scroll position and selection.
    if (m_currentInstruction->toPlainText() != m_engine.currentInstructionText())
        m_currentInstruction->setPlainText(m_engine.currentInstructionText());
    // Once the engine hides the clock labels, nothing in this window shows them again.
    if (m_engine.clockLabelsHidden()) {
        m_timeCaption->hide();
        m_time->hide();
    }
}

void LabConsoleWindow::replaceConsoleText(const QString &text)
{
    // The new text goes through the engine's console, so it is redrawn exactly as after a
    // keystroke.
    m_engine.console().setText(text);
    refreshConsole();
}

void LabConsoleWindow::sendConsoleKeys(const QList<ConsoleKey> &keys)
{
    if (const Error error = m_engine.send(keys); error.isError()) {
        fail(error);
        return;
    }
    refreshConsole();
}

void LabConsoleWindow::focusConsole()
{
    // The window is activated first, so the focus reaches txtRC even while an aid window is the
    // active one.
    activateWindow();
    m_console->setFocus(Qt::OtherFocusReason);
}

void LabConsoleWindow::clockTick()
{
    if (m_clock.tick() == LabClock::Tick::RanOut) {
        // Stopped before the message, so that no second tick comes while it is open.
        m_timer->stop();
        // The engine is told that the time has ended before the modal message opens. The window
        // itself stays open.
        m_engine.endTime();
        Dialogs::message(QStringLiteral("your time up"));
        return;
    }
    m_time->setText(m_clock.text());
}

void LabConsoleWindow::popContextMenu(const QPoint &globalPosition)
{
    // The text box's own menu must not open: the program's inert menu stands in its place.
    m_console->setEnabled(false);
    // exec blocks until the menu closes. Only then is the console enabled again and given the
    // focus.
    m_contextMenu->exec(globalPosition);
    m_console->setEnabled(true);
    m_console->setFocus(Qt::PopupFocusReason);
}

void LabConsoleWindow::showNetwork()
{
    // The engine prepares the device switch before the network diagram opens.
    m_engine.prepareDeviceSwitch();
    openAid(networkWindow, {});
}

void LabConsoleWindow::showAnswer()
{
    // In pixels, 1450 and 1500 twips give 96 and 100.
    openAid(answerWindow, {1450, 1500});
}

void LabConsoleWindow::showFlashCard()
{
    // In pixels, 2500 and 2300 twips give 166 and 153.
    openAid(flashCardWindow, {2500, 2300});
}

void LabConsoleWindow::openAid(const QString &name, const QPoint &twipsPosition)
{
    // The aid enables the console again when it closes; a window that cannot be opened must
    // not leave the console disabled.
    setEnabled(false);
    QWidget *aid = manager().load(name);
    // A null point, as passed by showNetwork, leaves the aid wherever the manager puts it.
    if (aid && !twipsPosition.isNull())
        aid->move(px(twipsPosition.x()), px(twipsPosition.y()));
    // When the aid cannot be loaded or shown, this window is enabled again and the console gets
    // the focus back.
    if (!aid || !manager().show(name)) {
        setEnabled(true);
        focusConsole();
    }
}

void LabConsoleWindow::scoreExit()
{
    // A score window of an earlier exercise goes first: the score shown is this exercise's.
    manager().close(scoreWindow);
    // The console closes once the score window has been shown.
    manager().show(scoreWindow);
    manager().close(windowName());
}

void LabConsoleWindow::fail(const Error &error)
{
    // The timer stops first, so no tick arrives while the report is open.
    m_timer->stop();
    showRunTimeErrorReport(error);
    manager().close(windowName());
}

void LabConsoleWindow::unload()
{
    // Stops the clock and closes the three aid windows.
    m_timer->stop();
    // The aids belong to this console's exercise and go with it.
    for (const QString &aid : {networkWindow, answerWindow, flashCardWindow})
        manager().close(aid);
}

} // namespace vornpro
