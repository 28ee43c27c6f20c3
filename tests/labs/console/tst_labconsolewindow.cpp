// The console window frmLabPractise over a real lab database reached through ODBC.

#include "LabFixture.h"
#include "LabSource.h"

#include "labs/aids/LabAidWindows.h"
#include "labs/console/ConsoleFont.h"
#include "labs/console/ConsoleLink.h"
#include "labs/console/LabConsoleWindow.h"
#include "labs/console/LabConsoleWindows.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Registered in initTestCase to point at the database file that init rebuilds before every test;
// init sets it back as the lab data source because loadFailureClosesConsole switches away from it.
const QString Dsn = QStringLiteral("vornpro_console_test");
// Registered against a file in the temporary folder that is never written, so opening a sublab
// through it takes the load-failure path.
const QString MissingDsn = QStringLiteral("vornpro_console_missing");

// Collects the texts of the dialogs recorded since the last Dialogs::clearShown, in the order they
// were shown; tests compare the list to see which messages the console raised.
QStringList messages()
{
    QStringList texts;
    for (const ShownMessage &m : Dialogs::shown())
        texts << m.text;
    return texts;
}

// Sublab "Routing" on R1: instruction 1 enable, show version; instruction 2 configure terminal,
// hostname Core. Sublab "Switching" on S1 opens with the menu. Sublab "Empty" has no commands.
LabContent sampleContent()
{
    // Built in memory and turned into SQL by sqlStatements, which init runs against the fresh
    // database; the ids returned here tie each instruction to its sublab and each command to its
    // instruction.
    LabContent c;
    const qlonglong s = c.addSublab(QStringLiteral("Routing"), QStringLiteral("Basic routing."));
    const qlonglong a
            = c.addInstruction(s, QStringLiteral("Enter privileged mode"), QStringLiteral("R1"));
    const qlonglong b
            = c.addInstruction(s, QStringLiteral("Name the router"), QStringLiteral("R1"));
    // The two trailing texts are the prompts before and after the command; typesWholeSublabToDone
    // shows "R1>" turning into "R1#" after enable, and an output of "nill" adding no output line.
    c.addCommand(a, QStringLiteral("enable"), QStringLiteral("nill"), QStringLiteral(">"),
            QStringLiteral("#"));
    c.addCommand(a, QStringLiteral("show version"), QStringLiteral("Version 1"),
            QStringLiteral("#"), QStringLiteral("#"));
    c.addCommand(b, QStringLiteral("configure terminal"),
            QStringLiteral("Enter configuration commands"), QStringLiteral("#"),
            QStringLiteral("(config)#"));
    c.addCommand(b, QStringLiteral("hostname Core"), QStringLiteral("nill"),
            QStringLiteral("(config)#"), QStringLiteral("(config)#"));
    // No description is given, so the description box of this sublab is not checked anywhere.
    const qlonglong w = c.addSublab(QStringLiteral("Switching"));
    const qlonglong m
            = c.addInstruction(w, QStringLiteral("Open the command line"), QStringLiteral("S1"));
    // The first command of this sublab carries the prompt "Null"; switchMenuThroughWindow shows
    // the sublab then opening on the menu that ends "Enter Selection:" instead of "press enter to
    // begin".
    c.addCommand(m, QStringLiteral("k"), QStringLiteral("ready"), QStringLiteral("Null"),
            QStringLiteral(">"));
    // Given without prompts; switchMenuThroughWindow records the text this produces after "k"
    // gives the ">" prompt.
    c.addCommand(m, QStringLiteral("show vlan"), QStringLiteral("VLAN 1"));
    // One instruction and no commands, so sublabWithoutCommands can check the "no cmds to
    // practise" path.
    const qlonglong e = c.addSublab(QStringLiteral("Empty"));
    c.addInstruction(e, QStringLiteral("Nothing yet"), QStringLiteral("R9"));
    return c;
}

// A stand-in for a window another part of the program provides.
QWidget *placeholder(WindowManager &)
{
    // Matches the factory shape registerWindow takes, so tests can make aid and score windows
    // exist without their real forms.
    return new QWidget;
}

} // namespace

// QTest runs each private slot as a test function, calling init before and cleanup after it; the
// _data slots feed rows to the slot of the same name.
class LabConsoleWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls();
    void typesWholeSublabToDone();
    void switchMenuThroughWindow();
    void clockRunsOut_data();
    void clockRunsOut();
    void clickPutsCaretOnPromptLine();
    void doubleClickEndsUnderItsOwnRule_data();
    void doubleClickEndsUnderItsOwnRule();
    void contextMenuIsInert();
    void aidButtons_data();
    void aidButtons();
    void scoreExit_data();
    void scoreExit();
    void scoreExitReplacesAnEarlierScore();
    void sublabWithoutCommands();
    void sublabIndexSurvivesClose();
    void commandKeyThatCannotBeCounted_data();
    void commandKeyThatCannotBeCounted();
    void loadFailureClosesConsole();
    void keyFailureClosesConsole();
    void choosingAnotherSublabRestarts();
    void deviceSwitchThroughConsoleApi();
    void pasteAndUndoKeys();
    void boxesHoldTheLabTexts();
    void monospaceIsMeasured();
    void completionShowsItsLastLineWhole();

private:
    LabConsoleWindow *open(const QString &sublab);
    QPlainTextEdit *console() const;
    void type(const QString &text);
    void enter(const QString &command);
    void compareDisplay();

    // Holds the database and logo for the whole run; QTemporaryDir deletes the folder when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    QString m_database;
    // Created anew in init and reset in cleanup, so every test opens its windows through its own
    // manager.
    std::unique_ptr<WindowManager> m_manager;
};

void LabConsoleWindowTest::initTestCase()
{
    // Called before any window opens so that the dialogs the console raises are recorded for
    // messages() to read.
    scriptDialogs();
    // The file keeps its .mdb name but is filled as an SQLite database through
    // registerSqliteDataSource.
    m_database = m_dir.filePath(QStringLiteral("commandsbackup_vorn.mdb"));
    QVERIFY(registerSqliteDataSource(Dsn, m_database));
    QVERIFY(registerSqliteDataSource(MissingDsn, m_dir.filePath(QStringLiteral("none.mdb"))));
    const QString logo = m_dir.filePath(QStringLiteral("simulator-logo.gif"));
    QVERIFY(writeLogo(logo));
    // Picture1 loads this image; controls checks that its pixmap has a width.
    labExercise().LogoPicturePath = logo;
    // loadFailureClosesConsole checks that this password never appears in the error report.
    labExercise().LabDataSourcePassword = QStringLiteral("Tolva92");
}

void LabConsoleWindowTest::init()
{
    // Messages from an earlier test would otherwise be counted by the size checks below.
    Dialogs::clearShown();
    // Deleting first means the statements build the sample content into an empty file; tests that
    // need other content remove and rebuild it themselves.
    QFile::remove(m_database);
    QVERIFY(runStatements(m_database, sampleContent().sqlStatements()));
    labExercise().LabDataSourceName = Dsn;
    m_manager = std::make_unique<WindowManager>();
    // Only the console windows are registered here; aid windows and frmScore are added by the
    // tests that need them, so the others see a click on an aid button do nothing.
    registerLabConsoleWindows(*m_manager);
}

void LabConsoleWindowTest::cleanup()
{
    // Destroying the manager closes its windows before the next init builds a new one.
    m_manager.reset();
    // Closed windows may be released through deleteLater; flushing the deferred deletes makes them
    // go now instead of leaking into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LabConsoleWindow *LabConsoleWindowTest::open(const QString &sublab)
{
    // The window reads the sublab to load from this field when it is shown.
    labExercise().CurrentSublabName = sublab;
    // As the simulator's menu opens a sublab: any console open before starts afresh.
    m_manager->close(QStringLiteral("frmLabPractise"));
    // show returns no window when loading fails, which the failure tests rely on; the recorded
    // messages are then printed to make the cause visible in the test log.
    auto *window = qobject_cast<LabConsoleWindow *>(m_manager->show("frmLabPractise"));
    if (!window)
        qWarning("%s", qPrintable(messages().join(QLatin1Char('|'))));
    if (window) {
        // Keys and focus checks need an active window; if it never becomes active the helper
        // reports failure by returning null.
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
    }
    return window;
}

QPlainTextEdit *LabConsoleWindowTest::console() const
{
    QWidget *window = m_manager->find(QStringLiteral("frmLabPractise"));
    // txtRC is the console box; null once the window is closed, as after Score Exit or a failure.
    return window ? window->findChild<QPlainTextEdit *>(QStringLiteral("txtRC")) : nullptr;
}

void LabConsoleWindowTest::type(const QString &text)
{
    // Sends each character as its own key press, so the console's key handling sees every one.
    QTest::keyClicks(console(), text);
}

void LabConsoleWindowTest::enter(const QString &command)
{
    type(command);
    // Return submits the typed line to the console as a command.
    QTest::keyClick(console(), Qt::Key_Return);
}

// The box shows the engine's text and caret, line for line.
void LabConsoleWindowTest::compareDisplay()
{
    auto *window = m_manager->findAs<LabConsoleWindow>(QStringLiteral("frmLabPractise"));
    QVERIFY(window);
    // The engine's text and caret are the reference; the box must show the lines joined by line
    // feeds with the caret at the same line and column.
    const ConsoleText &text = window->engine().console();
    QCOMPARE(console()->toPlainText(), text.lines().join(QLatin1Char('\n')));
    QCOMPARE(console()->textCursor().blockNumber(), text.caretLine());
    QCOMPARE(console()->textCursor().positionInBlock(), text.caretColumn());
}

void LabConsoleWindowTest::controls()
{
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("frmLabPractise"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Routing"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(
            window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    const auto text = [&](const char *name) {
        QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QPushButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            return e->toPlainText();
        return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    };
    QCOMPARE(text("Label5"), QStringLiteral("Lab Description:"));
    QCOMPARE(text("txtLabDes"), QStringLiteral("Basic routing."));
    QCOMPARE(text("Label4"), QStringLiteral("Time remaining:"));
    // Twenty minutes; clockRunsOut needs 20 × 60 = 1200 ticks to bring it to 00:00:00.
    QCOMPARE(text("lbltime"), QStringLiteral("00:20:00"));
    QCOMPARE(text("cmdShowNetDgm"), QStringLiteral("Show &Network"));
    QCOMPARE(text("cmdShowAns"), QStringLiteral("Show &Answer"));
    QCOMPARE(text("cmdShowFlsah"), QStringLiteral("&Flash Card"));
    QCOMPARE(text("cmdScore"), QStringLiteral("Score &Exit"));
    QCOMPARE(text("Label3"), QStringLiteral("Current Instruction:"));
    // The current instruction is shown indented by four spaces and a "> " mark.
    QCOMPARE(text("txtCurrentIns"), QStringLiteral("    > Enter privileged mode"));
    QCOMPARE(text("Label2"), QStringLiteral("Lab Instructions:"));
    // Instructions are numbered from 1, with a blank line between them and a line break after the
    // last.
    QCOMPARE(text("txtLabIns"), QStringLiteral("1. Enter privileged mode\n\n2. Name the router\n"));
    QCOMPARE(text("Label1"), QStringLiteral("Router Console"));
    // Before the first Enter the console holds only this line, with no line break after it.
    QCOMPARE(text("txtRC"), QStringLiteral("press enter to begin"));
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().width() > 0);
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("Line1")));

    const auto tip = [&](const char *name) {
        return window->findChild<QWidget *>(QString::fromLatin1(name))->toolTip();
    };
    QCOMPARE(tip("cmdShowNetDgm"), QStringLiteral("View the network diagram."));
    // All three buttons share one tooltip, so the loop checks them with the same text.
    for (const char *name : {"cmdShowAns", "cmdShowFlsah", "cmdScore"})
        QCOMPARE(tip(name), QStringLiteral("View lab answers."));
    QCOMPARE(tip("txtCurrentIns"), QStringLiteral("Instruction to be executed"));
    QCOMPARE(tip("txtLabIns"), QStringLiteral("Lab Instruction"));
    QCOMPARE(tip("Label2"),
            QStringLiteral("Given below are the step by step instruction for "
                           "completion of this lab."));
    QCOMPARE(tip("txtRC"),
            QStringLiteral("Please enter device commands one at time at the prompt."));
    // Only the console box takes typing; the three text boxes around it are read-only.
    for (const char *name : {"txtLabDes", "txtCurrentIns", "txtLabIns"})
        QVERIFY(window->findChild<QPlainTextEdit *>(QString::fromLatin1(name))->isReadOnly());

    // The console has the focus, the caret at the end, and Tab goes on in the given order.
    QTRY_COMPARE(QApplication::focusWidget(), console());
    compareDisplay();
    QStringList order {QApplication::focusWidget()->objectName()};
    // Eight Tab presses after the starting widget give the nine names compared below; the last is
    // txtLabDes and the order does not wrap back to txtRC.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order,
            (QStringList {"txtRC", "txtLabIns", "txtCurrentIns", "Picture1", "cmdShowNetDgm",
                    "cmdShowAns", "cmdShowFlsah", "cmdScore", "txtLabDes"}));

    auto *timer = window->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive());
    // A one-second interval makes each timeout one tick of the clock.
    QCOMPARE(timer->interval(), 1000);
    // Ticking directly keeps the test from waiting on the real timer; one tick takes one second
    // off the label.
    window->clockTick();
    QCOMPARE(text("lbltime"), QStringLiteral("00:19:59"));
}

void LabConsoleWindowTest::typesWholeSublabToDone()
{
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    auto *current = window->findChild<QPlainTextEdit *>(QStringLiteral("txtCurrentIns"));
    // The first Return starts the lab, putting the R1> prompt on a new line.
    QTest::keyClick(console(), Qt::Key_Return);
    compareDisplay();
    // A command out of turn is answered with "command not found" and a fresh prompt, and the lab
    // does not move on.
    enter(QStringLiteral("show version"));
    QVERIFY(console()->toPlainText().endsWith(QStringLiteral("command not found\nR1>\n")));
    // Accepted despite capitals and surrounding spaces, yet echoed exactly as typed, as the
    // transcript below shows with "R1>  ENABLE ".
    enter(QStringLiteral("  ENABLE "));
    type(QStringLiteral("show"));
    // The arrow keys only move the caret; compareDisplay checks box and engine still agree on
    // where it stands, and the transcript shows the line still ends up as "show version".
    QTest::keyClick(console(), Qt::Key_Up);
    QTest::keyClick(console(), Qt::Key_Left);
    compareDisplay();
    enter(QStringLiteral(" version"));
    // With both commands of instruction 1 done, the current instruction box moves to instruction
    // 2.
    QCOMPARE(current->toPlainText(), QStringLiteral("    > Name the router"));
    enter(QStringLiteral("configure terminal"));
    // Backspace takes off the x, and the "e" typed after it makes the command "hostname Core".
    type(QStringLiteral("hostname Corx"));
    QTest::keyClick(console(), Qt::Key_Backspace);
    enter(QStringLiteral("e"));

    // On completion DONE! is indented by 42 spaces and the line under it by 25.
    const QString done = QString(42, QLatin1Char(' ')) + QStringLiteral("DONE!");
    // The prompt after the hostname command already carries the new name, and three blank lines
    // separate it from DONE!.
    QCOMPARE(console()->toPlainText(),
            QStringLiteral("press enter to begin\nR1>show version\ncommand not found\n"
                           "R1>  ENABLE \nR1#show version\nVersion 1\nR1#configure terminal\n"
                           "Enter configuration commands\nR1(config)#hostname Core\n"
                           "Core(config)#\n\n\n\n")
                    + done + QLatin1Char('\n') + QString(25, QLatin1Char(' '))
                    + QStringLiteral("CLick on Score & exit to view score"));
    compareDisplay();
    // The caret ends on the DONE! line, not on the last line of the text.
    QCOMPARE(console()->textCursor().block().text(), done);
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("Label4"))->isHidden());
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("lbltime"))->isHidden());
    // Both instructions of Routing counted as done.
    QCOMPARE(labExercise().CompletedInstructionCount, qint16(2));
    QVERIFY(messages().isEmpty());

    // Complete: nothing typed lands, and the clock goes on.
    const QString completed = console()->toPlainText();
    // enter includes the Return, so the check covers both typing and submitting after completion.
    enter(QStringLiteral("enable"));
    QCOMPARE(console()->toPlainText(), completed);
    QVERIFY(window->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
}

void LabConsoleWindowTest::switchMenuThroughWindow()
{
    LabConsoleWindow *window = open(QStringLiteral("Switching"));
    QVERIFY(window);
    compareDisplay();
    // The sublab opens straight on the menu, so no first Enter is needed here.
    QVERIFY(console()->toPlainText().endsWith(QStringLiteral("\nEnter Selection:")));
    // Choosing the menu entry shows a message and redraws the whole box with the menu, as the full
    // comparison below shows.
    enter(QStringLiteral("m"));
    QCOMPARE(messages(), QStringList {QStringLiteral("Enter Command Line Interface")});
    QCOMPARE(console()->toPlainText(),
            QStringLiteral("Only Command line option is enabled\n[M] Menus\n[k] Command Line\n"
                           "[i] Ip Configuration\n[p] Console Password\nEnter Selection:"));
    compareDisplay();
    enter(QStringLiteral("k"));
    // "k" is the sublab's first command: it is echoed after the selection and gives the ">"
    // prompt.
    QVERIFY(console()->toPlainText().endsWith(QStringLiteral("Enter Selection:k\n>\n")));
    compareDisplay();
    enter(QStringLiteral("show vlan"));
    QVERIFY(console()->toPlainText().contains(QStringLiteral(">show vlan\n\nVLAN 1>\n")));
    // show vlan is the last command of the only instruction, so the lab is complete.
    QVERIFY(labExercise().LabComplete);
}

void LabConsoleWindowTest::clockRunsOut_data()
{
    // The clock must run out the same way whether or not the lab was completed first.
    QTest::addColumn<bool>("completeFirst");
    QTest::newRow("during the lab") << false;
    QTest::newRow("after completion") << true;
}

void LabConsoleWindowTest::clockRunsOut()
{
    QFETCH(bool, completeFirst);
    LabConsoleWindow *window = open(QStringLiteral("Switching"));
    QVERIFY(window);
    if (completeFirst) {
        enter(QStringLiteral("k"));
        enter(QStringLiteral("show vlan"));
        QVERIFY(labExercise().LabComplete);
    }
    auto *time = window->findChild<QLabel *>(QStringLiteral("lbltime"));
    // 1200 ticks take 00:20:00 to 00:00:00 without any message; only the next tick reports that
    // time is up.
    for (int i = 0; i < 1200; ++i)
        window->clockTick();
    QCOMPARE(time->text(), QStringLiteral("00:00:00"));
    QVERIFY(messages().isEmpty());
    window->clockTick();
    QCOMPARE(messages(), QStringList {QStringLiteral("your time up")});
    // The timer stops once time is up.
    QVERIFY(!window->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());

    // Read-only for good: keys change nothing, Enter included; arrows still move the caret.
    const QString before = console()->toPlainText();
    // enter sends a key and a Return, so both typing and submitting are shown to change nothing.
    enter(QStringLiteral("k"));
    QTest::keyClick(console(), Qt::Key_Backspace);
    QCOMPARE(console()->toPlainText(), before);
    const int column = console()->textCursor().positionInBlock();
    QTest::keyClick(console(), Qt::Key_Left);
    // The caret still moves one column left, so the box is not disabled, only its text is fixed.
    QCOMPARE(console()->textCursor().positionInBlock(), column - 1);
    // Score Exit stays usable after time is up.
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("cmdScore"))->isEnabled());
}

void LabConsoleWindowTest::clickPutsCaretOnPromptLine()
{
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    QTest::keyClick(console(), Qt::Key_Return);
    enter(QStringLiteral("enable"));
    type(QStringLiteral("sh"));
    // The rectangle of the very start of the text, on the first line "press enter to begin", far
    // above the prompt.
    const QRect first = console()->cursorRect(QTextCursor(console()->document()));
    QTest::mouseClick(console()->viewport(), Qt::LeftButton, {}, first.center());
    // A click anywhere sends the caret to the end of the current prompt line: "R1#sh" is five
    // characters, hence column 5.
    QCOMPARE(console()->textCursor().block().text(), QStringLiteral("R1#sh"));
    QCOMPARE(console()->textCursor().positionInBlock(), 5);
    // A double click there does not select a word; the caret stays at the end of the prompt line.
    QTest::mouseDClick(console()->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(console()->textCursor().positionInBlock(), 5);
    QVERIFY(!console()->textCursor().hasSelection());
    compareDisplay();
}

void LabConsoleWindowTest::doubleClickEndsUnderItsOwnRule_data()
{
    // The double click is driven once by hand-built events and once through the window system, to
    // show both end the same way.
    QTest::addColumn<bool>("throughWindowSystem");
    QTest::newRow("press, release, double-click, release") << false;
    QTest::newRow("two clicks through the window system") << true;
}

// A double click runs Click for its first press and release, then DblClick; its last release
// is no click. Before the first Enter the text has no line break at its end, so the two rules
// leave the caret in different places: Click at the end of the text, DblClick one before it.
void LabConsoleWindowTest::doubleClickEndsUnderItsOwnRule()
{
    QFETCH(bool, throughWindowSystem);
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    QWidget *viewport = console()->viewport();
    // The point at the start of the text, on its only line before the first Enter.
    const QPoint at = console()->cursorRect(QTextCursor(console()->document())).center();
    if (throughWindowSystem) {
        // Going through the window handle lets Qt build the press, release and double-click
        // sequence itself.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(window, at));
    } else {
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        // Sent by hand with no second press before it, so only the first press and release count
        // as a click.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &doubleClick);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    QCOMPARE(console()->textCursor().block().text(), QStringLiteral("press enter to begin"));
    // "press enter to begin" has 20 characters; the DblClick rule leaves the caret at 19, one
    // before the end.
    QCOMPARE(console()->textCursor().positionInBlock(), 19);
    compareDisplay();

    // A single click afterwards is a click again.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at, 1000);
    QCOMPARE(console()->textCursor().positionInBlock(), 20);
}

void LabConsoleWindowTest::contextMenuIsInert()
{
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    QTest::keyClick(console(), Qt::Key_Return);
    const QString before = console()->toPlainText();
    QStringList seen;
    bool consoleDisabledMeanwhile = false;
    // The context menu runs its own event loop, so the checks are queued to run inside it once the
    // menu is up.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Read while the menu is open: the console is disabled during that time.
        consoleDisabledMeanwhile = !console()->isEnabled();
        for (QAction *a : menu->actions())
            seen << (a->isSeparator() ? QStringLiteral("-")
                                      : a->objectName() + QLatin1Char(' ') + a->text()
                                    + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
        // Choosing Select All changes nothing.
        menu->findChild<QAction *>(QStringLiteral("mnusel"))->trigger();
        menu->close();
    });
    // A right press on the console opens its context menu; control returns here after the queued
    // code closes it.
    QTest::mousePress(console()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // Only Copy and Select All are enabled in the menu.
    QCOMPARE(seen,
            (QStringList {"mnuundo &Undo (off)", "-", "mnucut Cu&t (off)", "mnucopy &Copy",
                    "mnupaste &Paste (off)", "mnudel &delete (off)", "-", "mnusel Select &All"}));
    QVERIFY(consoleDisabledMeanwhile);
    // Closing the menu enables the console again and gives it back the focus, and Select All
    // leaves no selection.
    QVERIFY(console()->isEnabled());
    QCOMPARE(console()->toPlainText(), before);
    QVERIFY(!console()->textCursor().hasSelection());
    QCOMPARE(window->focusWidget(), console());
    // The popup menu is a child of the window with its own object name and title.
    QCOMPARE(window->findChild<QMenu *>(QStringLiteral("mnutext1pop"))->title(),
            QStringLiteral("text1pop"));
}

void LabConsoleWindowTest::aidButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("aid");
    QTest::addColumn<QPoint>("place");
    // A null point means the position of the network diagram is not compared.
    QTest::newRow("network") << "cmdShowNetDgm"
                             << "frmLabNetDgm" << QPoint();
    QTest::newRow("answer") << "cmdShowAns"
                            << "frmShowAnswer" << QPoint(96, 100);
    QTest::newRow("flash card") << "cmdShowFlsah"
                                << "frmFlashCard" << QPoint(166, 153);
}

void LabConsoleWindowTest::aidButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, aid);
    QFETCH(QPoint, place);
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    auto *b = window->findChild<QPushButton *>(button);

    // Until the aid exists the console stays usable.
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(window->isEnabled());
    QVERIFY(!m_manager->find(aid));

    m_manager->registerWindow(aid, placeholder);
    QTest::mouseClick(b, Qt::LeftButton);
    QWidget *shown = m_manager->find(aid);
    QVERIFY(shown && shown->isVisible());
    // While the aid is open the console window is disabled.
    QVERIFY(!window->isEnabled());
    if (!place.isNull())
        QCOMPARE(shown->pos(), place);
    // The clock runs on while the aid is open.
    QVERIFY(window->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    m_manager->close(aid);
    // Closing the aid alone does not enable the console; giveConsoleBack enables it and the focus
    // returns to the console box.
    giveConsoleBack(*m_manager);
    QVERIFY(window->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), console());
}

void LabConsoleWindowTest::scoreExit_data()
{
    QTest::addColumn<bool>("afterCompletion");
    QTest::newRow("before the first Enter") << false;
    QTest::newRow("after completion") << true;
}

void LabConsoleWindowTest::scoreExit()
{
    QFETCH(bool, afterCompletion);
    // A placeholder is enough here; scoreExitReplacesAnEarlierScore uses the real score window.
    m_manager->registerWindow(QStringLiteral("frmScore"), placeholder);
    LabConsoleWindow *window = open(QStringLiteral("Switching"));
    QVERIFY(window);
    if (afterCompletion) {
        enter(QStringLiteral("k"));
        enter(QStringLiteral("show vlan"));
    }
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdScore")), Qt::LeftButton);
    // Score Exit shows the score and closes the console.
    QVERIFY(m_manager->isVisible(QStringLiteral("frmScore")));
    QVERIFY(!m_manager->find(QStringLiteral("frmLabPractise")));
    // Switching has one instruction, so it counts 1 after completion and 0 when nothing was
    // entered.
    QCOMPARE(labExercise().CompletedInstructionCount, qint16(afterCompletion ? 1 : 0));
    // Reset to 0 by Score Exit.
    QCOMPARE(labExercise().InstructionUpperBound, qint16(0));
}

void LabConsoleWindowTest::scoreExitReplacesAnEarlierScore()
{
    // The real aid windows, score window included, so the score label can be read.
    registerLabAidWindows(*m_manager);
    m_manager->registerWindow(QStringLiteral("frmMain"), placeholder);
    LabConsoleWindow *window = open(QStringLiteral("Switching"));
    QVERIFY(window);
    clickButton(*m_manager, QStringLiteral("frmLabPractise"), QStringLiteral("cmdScore"));
    const auto mark = [&] {
        return findControl<QLabel>(*m_manager, QStringLiteral("frmScore"), QStringLiteral("Label3"))
                ->text();
    };
    // With nothing entered the score label reads "0" followed by two spaces.
    QCOMPARE(mark(), QStringLiteral("0  "));

    // The earlier score is still open when the next exercise ends.
    QVERIFY(open(QStringLiteral("Switching")));
    enter(QStringLiteral("k"));
    enter(QStringLiteral("show vlan"));
    clickButton(*m_manager, QStringLiteral("frmLabPractise"), QStringLiteral("cmdScore"));
    QVERIFY(m_manager->isVisible(QStringLiteral("frmScore")));
    // After completing the lab, the same score window shows the new mark rather than the old one.
    QCOMPARE(mark(), QStringLiteral("10  "));
    // The reused score window takes the title of the sublab just finished.
    QCOMPARE(m_manager->find(QStringLiteral("frmScore"))->windowTitle(),
            QStringLiteral("Switching"));
}

void LabConsoleWindowTest::sublabWithoutCommands()
{
    LabConsoleWindow *window = open(QStringLiteral("Empty"));
    QVERIFY(window);
    // A sublab with no commands is announced by a message, and the console shows a fixed text in
    // place of the prompt.
    QCOMPARE(messages(), QStringList {QStringLiteral("no cmds to practise")});
    QCOMPARE(console()->toPlainText(), QStringLiteral("Instruction Yet to be added"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Empty"));
    // The console and the three aid buttons are disabled; Score Exit stays enabled so the exercise
    // can still be left.
    QVERIFY(!console()->isEnabled());
    for (const char *name : {"cmdShowNetDgm", "cmdShowAns", "cmdShowFlsah"})
        QVERIFY(!window->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled());
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("cmdScore"))->isEnabled());
    // With the console disabled, the focus goes to the current instruction box.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCurrentIns"));
    // The clock keeps counting even though nothing can be typed.
    window->clockTick();
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lbltime"))->text(),
            QStringLiteral("00:19:59"));
}

// SublabIndex is the console window's own variable: a name that no sublab row has is counted
// under the index the window found last, even after the window was closed.
void LabConsoleWindowTest::sublabIndexSurvivesClose()
{
    QVERIFY(open(QStringLiteral("Switching")));
    m_manager->close(QStringLiteral("frmLabPractise"));
    // Switching is the second sublab added, so its index is 2, and the value is still readable
    // from the manager after close.
    QCOMPARE(
            m_manager->variables<LabConsoleVariables>(QStringLiteral("frmLabPractise")).SublabIndex,
            qint16(2));

    // The unknown name fails to open the window, with one Run Time Error 9 report.
    QVERIFY(!open(QStringLiteral("No such sublab")));
    // Counted under sublab 2 (two commands), so "no cmds to practise" does not come; no
    // instruction carries the name, which the loading cannot number.
    QCOMPARE(labExercise().RemainingCommandCount, qint16(2));
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages().constFirst().startsWith(QStringLiteral("Run Time Error 9\r\n")),
            qPrintable(messages().constFirst()));

    // Released, the window starts from nothing again.
    m_manager->release(QStringLiteral("frmLabPractise"));
    Dialogs::clearShown();
    QVERIFY(open(QStringLiteral("No such sublab")));
    // With no index carried over, the unknown name finds no commands and gives the message of an
    // empty sublab.
    QCOMPARE(messages(), QStringList {QStringLiteral("no cmds to practise")});
}

void LabConsoleWindowTest::commandKeyThatCannotBeCounted_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("code");
    // A key of 0 and a key that is not a number give different error codes.
    QTest::newRow("0") << QVariant(0) << ErrorCode::InvalidProcedureCall;
    QTest::newRow("NULL") << QVariant() << ErrorCode::TypeMismatch;
    QTest::newRow("text") << QVariant(QStringLiteral("six")) << ErrorCode::TypeMismatch;
}

// A command stored under a key the console cannot count would make a lab without an end; the
// sublab is refused when it opens.
void LabConsoleWindowTest::commandKeyThatCannotBeCounted()
{
    QFETCH(QVariant, key);
    QFETCH(int, code);
    LabContent content = sampleContent();
    // The last command added is "show vlan" in Switching; its stored key is replaced with the
    // row's value.
    content.commands.last().storedIndex = key;
    // The sample database from init is replaced by this altered content.
    QVERIFY(QFile::remove(m_database));
    QVERIFY(runStatements(m_database, content.sqlStatements()));

    // The sublab fails to open with a single report that names the error code and quotes the
    // command.
    QVERIFY(!open(QStringLiteral("Switching")));
    QCOMPARE(messages().size(), 1);
    const QString report = messages().constFirst();
    QVERIFY2(report.startsWith(QStringLiteral("Run Time Error %1\r\n").arg(code)),
            qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\"show vlan\"")), qPrintable(report));

    // Other sublabs are not affected.
    Dialogs::clearShown();
    // The altered key belongs to Switching only, so Routing opens with no message.
    QVERIFY(open(QStringLiteral("Routing")));
    QVERIFY(messages().isEmpty());
}

void LabConsoleWindowTest::loadFailureClosesConsole()
{
    // The data source now points at a file that does not exist.
    labExercise().LabDataSourceName = MissingDsn;
    QVERIFY(!open(QStringLiteral("Routing")));
    QCOMPARE(messages().size(), 1);
    const QString report = messages().constFirst();
    QVERIFY2(report.startsWith(QStringLiteral("Run Time Error 3024\r\n")), qPrintable(report));
    // The report names both the missing file and the data source it belongs to.
    QVERIFY2(report.contains(QStringLiteral("The lab database \"%1\" of the data source \"%2\" "
                                            "is missing")
                                     .arg(m_dir.filePath(QStringLiteral("none.mdb")), MissingDsn)),
            qPrintable(report));
    // The report ends by saying the program will stop, yet the test process goes on; only the
    // console window closes.
    QVERIFY(report.endsWith(QStringLiteral("\r\nProgram is going to be Stopped")));
    QVERIFY(!report.contains(QStringLiteral("Tolva92")));
    // No console window is left after the failed load.
    QVERIFY(!m_manager->find(QStringLiteral("frmLabPractise")));
}

void LabConsoleWindowTest::keyFailureClosesConsole()
{
    // A visible frmMain widget, to check that the failure closes only the console.
    QWidget simulator;
    simulator.setObjectName(QStringLiteral("frmMain"));
    simulator.show();
    QVERIFY(open(QStringLiteral("Routing")));
    QTest::keyClick(console(), Qt::Key_Return);
    // The database goes away after the window has loaded, so only the next command lookup meets
    // the missing file.
    QVERIFY(QFile::remove(m_database));
    enter(QStringLiteral("enable"));
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages().constFirst().startsWith(QStringLiteral("Run Time Error 3024\r\n")));
    QVERIFY(messages().constFirst().contains(m_database + QStringLiteral("\" of the data source")));
    // The failed lookup does not create the file again.
    QVERIFY(!QFile::exists(m_database));
    QVERIFY(!m_manager->find(QStringLiteral("frmLabPractise")));
    // frmMain stays visible and enabled after the console closes.
    QVERIFY(simulator.isVisible() && simulator.isEnabled());
}

void LabConsoleWindowTest::choosingAnotherSublabRestarts()
{
    m_manager->registerWindow(QStringLiteral("frmShowAnswer"), placeholder);
    LabConsoleWindow *first = open(QStringLiteral("Routing"));
    QVERIFY(first);
    QTest::keyClick(console(), Qt::Key_Return);
    enter(QStringLiteral("enable"));
    // Called directly rather than through the button, opening the answer aid of the first
    // exercise.
    first->showAnswer();
    QVERIFY(m_manager->isVisible(QStringLiteral("frmShowAnswer")));
    // A guarded pointer becomes null if the first window is deleted, so the comparison below
    // cannot match a reused address by chance.
    QPointer<LabConsoleWindow> old = first;
    LabConsoleWindow *second = open(QStringLiteral("Switching"));
    QVERIFY(second);
    QVERIFY(second != old.data());
    // The aid of the earlier exercise went with its console.
    QVERIFY(!m_manager->find(QStringLiteral("frmShowAnswer")));
    QCOMPARE(second->windowTitle(), QStringLiteral("Switching"));
    QVERIFY(console()->toPlainText().startsWith(QStringLiteral("Only Command line")));
    // The two commands of Switching, so nothing carried over from Routing.
    QCOMPARE(labExercise().RemainingCommandCount, qint16(2));
}

// What the network diagram does after a switch: a new text, the marked Up and End.
void LabConsoleWindowTest::deviceSwitchThroughConsoleApi()
{
    LabConsoleWindow *window = open(QStringLiteral("Routing"));
    QVERIFY(window);
    QTest::keyClick(console(), Qt::Key_Return);
    enter(QStringLiteral("enable"));
    enter(QStringLiteral("show version"));
    // A text that is the beginning of the old one, then one that differs from its second line.
    window->replaceConsoleText(QStringLiteral("press enter to begin\r\nR1>enable"));
    compareDisplay();
    window->replaceConsoleText(QStringLiteral("press enter to begin\r\nR2#\r\n"));
    compareDisplay();
    // Marks the coming Up as synthetic; the key consumes the flag, as checked below.
    labExercise().SyntheticUpPending = true;
    window->sendConsoleKeys({ConsoleKey::Up, ConsoleKey::End});
    // Up and End change no text; End puts the caret after "R2#", at column 3.
    QCOMPARE(console()->toPlainText(), QStringLiteral("press enter to begin\nR2#\n"));
    QCOMPARE(console()->textCursor().block().text(), QStringLiteral("R2#"));
    QCOMPARE(console()->textCursor().positionInBlock(), 3);
    QVERIFY(!labExercise().SyntheticUpPending);
    compareDisplay();
}

void LabConsoleWindowTest::pasteAndUndoKeys()
{
    QVERIFY(open(QStringLiteral("Routing")));
    QTest::keyClick(console(), Qt::Key_Return);
    // Ctrl+V pastes "ena" at the prompt, and the keys typed after it finish "enable".
    QApplication::clipboard()->setText(QStringLiteral("ena"));
    QTest::keyClick(console(), Qt::Key_V, Qt::ControlModifier);
    type(QStringLiteral("ble"));
    // Ctrl+Z leaves the line as it is, as the check below shows.
    QTest::keyClick(console(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(console()->textCursor().block().text(), QStringLiteral("R1>enable"));
    QTest::keyClick(console(), Qt::Key_Return);
    // The pasted and typed text is accepted as the enable command.
    QVERIFY(labExercise().CommandFound);
    QVERIFY(console()->toPlainText().endsWith(QStringLiteral("R1>enable\nR1#\n")));
    compareDisplay();
}

// The longest description and instruction of the shipped labs show without a scroll bar, in the
// fonts of the platform; the window fits a 1366 x 768 screen with room for a panel.
void LabConsoleWindowTest::boxesHoldTheLabTexts()
{
    labcontent::LabContent shipped;
    // The shipped lab sources must parse with nothing returned by the parser.
    QVERIFY(labcontent::parseLabSourceFolder(QStringLiteral(VORNPRO_LAB_SOURCE_DIR), &shipped)
                    .isEmpty());
    QString longestDescription, longestInstruction;
    for (const labcontent::Lab &lab : shipped.labs) {
        for (const labcontent::Sublab &sublab : lab.sublabs) {
            if (sublab.description.size() > longestDescription.size())
                longestDescription = sublab.description;
            for (const labcontent::LabInstruction &instruction : sublab.instructions) {
                if (instruction.text.size() > longestInstruction.size())
                    longestInstruction = instruction.text;
            }
        }
    }
    // Both texts must be long for the scroll bar checks below to mean anything.
    QVERIFY(longestDescription.size() > 300 && longestInstruction.size() > 300);

    LabContent content = sampleContent();
    // Added as a further sublab after the sample ones, with one command so it opens normally.
    const qlonglong s = content.addSublab(QStringLiteral("Long texts"), longestDescription);
    const qlonglong i = content.addInstruction(s, longestInstruction, QStringLiteral("R1"));
    content.addCommand(i, QStringLiteral("enable"), QStringLiteral("nill"));
    QVERIFY(QFile::remove(m_database));
    QVERIFY(runStatements(m_database, content.sqlStatements()));

    LabConsoleWindow *window = open(QStringLiteral("Long texts"));
    QVERIFY(window);
    for (const char *name : {"txtLabDes", "txtCurrentIns"}) {
        auto *box = window->findChild<QPlainTextEdit *>(QString::fromLatin1(name));
        // A scroll bar maximum of 0 means the whole text fits in the box.
        QVERIFY2(box->verticalScrollBar()->maximum() == 0, name);
        QVERIFY2(box->horizontalScrollBar()->maximum() == 0, name);
    }
    // The current instruction box is as wide as the instruction list.
    QCOMPARE(window->findChild<QPlainTextEdit *>(QStringLiteral("txtCurrentIns"))->width(),
            window->findChild<QPlainTextEdit *>(QStringLiteral("txtLabIns"))->width());
    // A height of 700 leaves 68 of the 768 pixels for a panel.
    QVERIFY2(window->width() <= 1366 && window->height() <= 700,
            qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    // An 80-column line of device output shows whole.
    QTest::keyClick(console(), Qt::Key_Return);
    // 77 characters after the three-character "R1>" prompt make an 80-column line.
    type(QString(80 - 3, QLatin1Char('x')));
    QCOMPARE(console()->horizontalScrollBar()->maximum(), 0);
}

// The console's font is told from the window's proportional one by its widths, whatever the
// font file declares.
void LabConsoleWindowTest::monospaceIsMeasured()
{
    QVERIFY(isMonospaced(consoleFont()));
    QVERIFY(!isMonospaced(QApplication::font()));
}

// On completion the caret stands on the DONE! line; the line below it shows too, whole.
void LabConsoleWindowTest::completionShowsItsLastLineWhole()
{
    QVERIFY(open(QStringLiteral("Routing")));
    QTest::keyClick(console(), Qt::Key_Return);
    // Twenty rejected commands make the text longer than the box, so it has to scroll, as checked
    // below.
    for (int wrong = 0; wrong < 20; ++wrong)
        enter(QStringLiteral("show nothing"));
    for (const char *command : {"enable", "show version", "configure terminal", "hostname Core"})
        enter(QString::fromLatin1(command));
    QVERIFY(labExercise().LabComplete);
    QVERIFY(console()->verticalScrollBar()->maximum() > 0);
    const QTextBlock last = console()->document()->lastBlock();
    QVERIFY(last.text().endsWith(QLatin1String("CLick on Score & exit to view score")));
    // The last line, the one under DONE!, must lie fully inside the visible part of the box.
    const QRect line = console()->cursorRect(QTextCursor(last));
    QVERIFY2(line.top() >= 0 && line.bottom() < console()->viewport()->height(),
            qPrintable(QStringLiteral("%1..%2 of %3")
                               .arg(line.top())
                               .arg(line.bottom())
                               .arg(console()->viewport()->height())));
}

// Creates the QApplication the widget tests need and runs the test slots.
QTEST_MAIN(LabConsoleWindowTest)
#include "tst_labconsolewindow.moc"
