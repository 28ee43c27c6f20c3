// The console engine and the exercise loading, driven over lab rows held in memory.

#include "LabFixture.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/console/ConsoleEngine.h"
#include "labs/console/ExerciseLoader.h"
#include "labs/console/LabClock.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Every console line ends with this pair, so expected texts are built from it.
const QString CRLF = QStringLiteral("\r\n");
// Set once in initTestCase before any Console is built, because the Console constructor copies it
// into each exercise.
QString logoPath;

// Collects only the text of each recorded dialog, in the order shown. init clears the record
// before each test.
QStringList messages()
{
    QStringList texts;
    for (const ShownMessage &m : Dialogs::shown())
        texts << m.text;
    return texts;
}

// A console over in-memory content, with the keys a user types.
struct Console
{
    // Declared before db, and lab before engine, because members are built in declaration order
    // and db and engine take references to them.
    LabContent content;
    // Points at content, so tests can change rows after load and the engine reads the change on
    // its next query.
    MemoryLabDatabase db {&content};
    LabExercise lab;
    ConsoleEngine engine {lab, db};
    ConsoleView view;

    // Without a valid logo path, loading fails with FileNotFound (see loadingFailures).
    Console() { lab.LogoPicturePath = logoPath; }

    // The sublab is chosen by name through the exercise, and a new loader is built for each load.
    Error load(const QString &sublab)
    {
        lab.CurrentSublabName = sublab;
        ExerciseLoader loader(engine, db);
        return loader.load(view);
    }
    // Sends one Character press per character and stops at the first error, so later characters
    // are not typed.
    Error type(const QString &text)
    {
        for (const QChar c : text) {
            if (Error e = engine.press(ConsoleKey::Character, QString(c)); e.isError())
                return e;
        }
        return {};
    }
    Error enter() { return engine.press(ConsoleKey::Enter); }
    // Enter is pressed only when typing succeeded.
    Error command(const QString &text)
    {
        if (Error e = type(text); e.isError())
            return e;
        return enter();
    }
    QString text() const { return engine.text(); }
    // x is the column and y the line, both counted from 0.
    QPoint caret() const { return {engine.console().caretColumn(), engine.console().caretLine()}; }
};

// Sublab "Routing": instruction A and B on R1, C on R1 again.
//   A: enable (> to #, no response), show version (# to #, "Version 1")
//   B: configure terminal (# to (config)#, "Enter configuration commands")
//   C: hostname Core ((config)# to (config)#, no response)
void routingLab(LabContent &c)
{
    // With fresh content the keys are sublab 1, instructions 1 to 3, and commands 1 to 4 in the
    // order added. The tests below index commands[0] to commands[3] by that order.
    const qlonglong s = c.addSublab(QStringLiteral("Routing"), QStringLiteral("Basic routing."));
    const qlonglong a
            = c.addInstruction(s, QStringLiteral("Enter privileged mode"), QStringLiteral("R1"));
    const qlonglong b
            = c.addInstruction(s, QStringLiteral("Enter configuration mode"), QStringLiteral("R1"));
    const qlonglong d
            = c.addInstruction(s, QStringLiteral("Name the router"), QStringLiteral("R1"));
    // A "nill" response prints no response line; the tests show only the next prompt after it.
    c.addCommand(a, QStringLiteral("enable"), QStringLiteral("nill"), QStringLiteral(">"),
            QStringLiteral("#"));
    c.addCommand(a, QStringLiteral("show version"), QStringLiteral("Version 1"),
            QStringLiteral("#"), QStringLiteral("#"));
    c.addCommand(b, QStringLiteral("configure terminal"),
            QStringLiteral("Enter configuration commands"), QStringLiteral("#"),
            QStringLiteral("(config)#"));
    c.addCommand(d, QStringLiteral("hostname Core"), QStringLiteral("nill"),
            QStringLiteral("(config)#"), QStringLiteral("(config)#"));
}

// Sublab "Switching" on a switch that opens with the menu: selection k, then one command.
void switchLab(LabContent &c, const QString &device)
{
    // No description is given, so the sublab gets the "About Switching" default.
    const qlonglong s = c.addSublab(QStringLiteral("Switching"));
    const qlonglong a = c.addInstruction(s, QStringLiteral("Open the command line"), device);
    // The menu selection k has the comprompt "Null", and its resprompt ">" becomes the first
    // command-line prompt.
    c.addCommand(a, QStringLiteral("k"), QStringLiteral("Command line ready"),
            QStringLiteral("Null"), QStringLiteral(">"));
    c.addCommand(a, QStringLiteral("show vlan"), QStringLiteral("VLAN 1"), QStringLiteral(">"),
            QStringLiteral(">"));
}

} // namespace

class ConsoleEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void trimSpaces_data();
    void trimSpaces();
    void clock_data();
    void clock();

    void loadsExercise();
    void loadsStartDevice_data();
    void loadsStartDevice();
    void nillMarkersDisableButtons_data();
    void nillMarkersDisableButtons();
    void sublabWithoutCommands();
    void firstInstructionWithoutCommands();
    void devices_data();
    void devices();
    void loadingFailures_data();
    void loadingFailures();
    void matchingRefusesAKeyThatCannotBeCounted();

    void firstEnterMatchesNothing();
    void arrowKeysComeBackToThePrompt_data();
    void arrowKeysComeBackToThePrompt();
    void backspaceAndUndo_data();
    void backspaceAndUndo();
    void commandOutcomes_data();
    void commandOutcomes();
    void charactersBeforePromptShiftTheCut();
    void hostName_data();
    void hostName();
    void hostnameWithoutName();
    void repeatedCommandKeepsPromptAndCounters();
    void sameCommandExpectedTwice();
    void advancesToNextInstruction();
    void skipsInstructionsWithoutCommands();
    void trailingInstructionsWithoutCommandsComplete();
    void completesTheLab();
    void switchMenu_data();
    void switchMenu();
    void backspaceEatsIntoSwitchMenu();
    void clickPutsCaretAtPromptEnd_data();
    void clickPutsCaretAtPromptEnd();
    void timeUpStopsInput();
    void deviceSwitchPromptRule();
    void databaseFailsDuringEnter();
    void oneConnectionPerOperation();

private:
    // Lives for the whole test case, so the logo it holds stays on disk for every test.
    QTemporaryDir m_dir;
};

void ConsoleEngineTest::initTestCase()
{
    // Must run before any test loads an exercise, because loading and matching show dialogs that
    // messages() inspects.
    scriptDialogs();
    logoPath = m_dir.filePath(QStringLiteral("simulator-logo.gif"));
    // Every Console copies logoPath, so a failed write here would make each load fail.
    QVERIFY(writeLogo(logoPath));
}

void ConsoleEngineTest::init()
{
    // Messages from the previous test would otherwise appear in messages().
    Dialogs::clearShown();
}

void ConsoleEngineTest::trimSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    // Runs of blanks shrink to one and trailing blanks go, but a leading run stays as a single
    // blank: "   show ip" becomes " show ip". Tabs are left untouched.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one word") << "enable"
                              << "enable";
    QTest::newRow("runs between words") << "show   ip    route"
                                        << "show ip route";
    QTest::newRow("trailing blanks vanish") << "show ip  "
                                            << "show ip";
    QTest::newRow("leading blanks become one") << "   show ip"
                                               << " show ip";
    QTest::newRow("tabs are not blanks") << "show\t\tip"
                                         << "show\t\tip";
}

void ConsoleEngineTest::trimSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(ConsoleEngine::Trim_spaces(text), trimmed);
}

void ConsoleEngineTest::clock_data()
{
    // The clock starts at 20 minutes, 1200 seconds, and each tick removes one second. For example,
    // 651 ticks leave 549 s, shown as 00:09:09.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("loaded") << 0 << "00:20:00";
    QTest::newRow("first tick") << 1 << "00:19:59";
    QTest::newRow("one minute") << 60 << "00:19:00";
    QTest::newRow("minute turns") << 61 << "00:18:59";
    QTest::newRow("below ten minutes") << 651 << "00:09:09";
    QTest::newRow("1200th tick") << 1200 << "00:00:00";
}

void ConsoleEngineTest::clock()
{
    QFETCH(int, ticks);
    QFETCH(QString, shown);
    LabClock clock;
    clock.reset();
    // Every tick up to and including the 1200th must report CountedDown, not only the last.
    for (int i = 0; i < ticks; ++i)
        QCOMPARE(clock.tick(), LabClock::Tick::CountedDown);
    QCOMPARE(clock.text(), shown);
    // At 00:00:00 one more tick reports RanOut, and the shown time stays at zero.
    if (ticks == 1200) {
        QCOMPARE(clock.tick(), LabClock::Tick::RanOut);
        QCOMPARE(clock.text(), shown);
    }
}

void ConsoleEngineTest::loadsExercise()
{
    Console c;
    routingLab(c.content);
    // The extra sublab gets key 2, so this checks that loading "Routing" reads only sublab 1's
    // rows.
    c.content.addSublab(QStringLiteral("Other")); // a sublab after it changes nothing
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(messages().isEmpty());

    QCOMPARE(c.view.caption, QStringLiteral("Routing"));
    QCOMPARE(c.view.description, QStringLiteral("Basic routing."));
    // Instructions are numbered in key order and separated by an empty line; the last ends with a
    // single CRLF.
    QCOMPARE(c.view.instructionList,
            QStringLiteral("1. Enter privileged mode\r\n\r\n2. Enter configuration mode\r\n"
                           "\r\n3. Name the router\r\n"));
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Enter privileged mode"));
    QVERIFY(!c.view.logo.isNull());
    QVERIFY(c.view.consoleEnabled && c.view.showNetworkEnabled && c.view.showAnswerEnabled
            && c.view.flashCardEnabled);
    QCOMPARE(c.text(), QStringLiteral("press enter to begin"));
    // Column 20 is the length of "press enter to begin", so the caret sits after the banner.
    QCOMPARE(c.caret(), QPoint(20, 0));

    QCOMPARE(c.engine.SublabIndex, qint16(1));
    // Four commands in the sublab: one counter per command, all still to do.
    QCOMPARE(c.lab.RemainingCommandCount, qint16(4));
    QCOMPARE(c.lab.ExecutedCommands, QList<qint16>(4, 0));
    QCOMPARE(c.lab.ExecutedCommandCount, qint16(0));
    QCOMPARE(c.lab.InstructionIndexes, (QList<qint16> {1, 2, 3}));
    // Three instructions give an upper bound of 2, the last position counted from 0.
    QCOMPARE(c.lab.InstructionUpperBound, qint16(2));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(1));
    // One slot for each of the two commands under the first instruction.
    QCOMPARE(c.lab.InstructionExecutedCommands, QList<qint16>(2, 0));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(0));
    QCOMPARE(c.lab.InstructionDevice, QStringLiteral("R1"));
    QCOMPARE(c.lab.ConsoleDevice, QStringLiteral("R1"));
    QCOMPARE(c.lab.PromptHostName, QStringLiteral("R1"));
    QCOMPARE(c.lab.PromptSuffix, QStringLiteral(">"));
    // Every instruction runs on R1, so only slot 0 is filled.
    QCOMPARE(c.lab.LabDevices[0], QStringLiteral("R1"));
    QCOMPARE(c.lab.LabDevices[1], QString());
    QCOMPARE(c.lab.LabDeviceCount, qint16(1));
    QVERIFY(c.lab.StartPromptUsed);
    QVERIFY(c.lab.AwaitingFirstEnter);
    QVERIFY(!c.lab.SwitchMenuActive);
    QVERIFY(!c.lab.LabComplete);
    QVERIFY(!c.lab.SyntheticUpPending);
}

void ConsoleEngineTest::loadsStartDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("switchMenu");
    // Only S1 and S3, written exactly so, open with the switch menu; S2 and lower-case s1 start at
    // a router prompt.
    QTest::newRow("S1") << "S1" << true;
    QTest::newRow("S3") << "S3" << true;
    QTest::newRow("S2 is a router here") << "S2" << false;
    QTest::newRow("lower-case s1 is a router") << "s1" << false;
}

void ConsoleEngineTest::loadsStartDevice()
{
    QFETCH(QString, device);
    QFETCH(bool, switchMenu);
    Console c;
    switchLab(c.content, device);
    QVERIFY(!c.load(QStringLiteral("Switching")).isError());
    QCOMPARE(c.lab.SwitchMenuActive, switchMenu);
    QCOMPARE(c.lab.ConsoleDevice, device);
    if (switchMenu) {
        QCOMPARE(c.text(),
                QStringLiteral("Only Command line option is enabled\r\n[M] Menus\r\n"
                               "[k] Command Line\r\n[i] Ip Configuration\r\n"
                               "[p] Console Password\r\nEnter Selection:"));
        QCOMPARE(c.caret(), QPoint(16, 5));
        // The menu has no host name or suffix; the prompt appears only after the selection.
        QCOMPARE(c.lab.PromptHostName, QString());
        QCOMPARE(c.lab.PromptSuffix, QString());
    } else {
        QCOMPARE(c.text(), QStringLiteral("press enter to begin"));
        QCOMPARE(c.lab.PromptHostName, device);
        QCOMPARE(c.lab.PromptSuffix, QStringLiteral(">"));
    }
}

void ConsoleEngineTest::nillMarkersDisableButtons_data()
{
    QTest::addColumn<QString>("netdiagram");
    QTest::addColumn<QString>("cardtext");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("flashCard");
    // Only the exact lower-case "nill" disables a button; empty texts and other spellings leave
    // both enabled, and Show Answer stays enabled in every row.
    QTest::newRow("both usable") << "net.png"
                                 << "A card." << true << true;
    QTest::newRow("no diagram") << "nill"
                                << "A card." << false << true;
    QTest::newRow("no card") << "net.png"
                             << "nill" << true << false;
    QTest::newRow("neither") << "nill"
                             << "nill" << false << false;
    QTest::newRow("empty is no marker") << ""
                                        << "" << true << true;
    QTest::newRow("other spellings are no markers") << "NILL"
                                                    << "nil" << true << true;
}

void ConsoleEngineTest::nillMarkersDisableButtons()
{
    QFETCH(QString, netdiagram);
    QFETCH(QString, cardtext);
    Console c;
    routingLab(c.content);
    c.content.sublabs[0].netdiagram = netdiagram;
    c.content.sublabs[0].cardtext = cardtext;
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QTEST(c.view.showNetworkEnabled, "network");
    QTEST(c.view.flashCardEnabled, "flashCard");
    QVERIFY(c.view.showAnswerEnabled);
}

void ConsoleEngineTest::sublabWithoutCommands()
{
    Console c;
    routingLab(c.content);
    const qlonglong empty = c.content.addSublab(QStringLiteral("Empty"));
    c.content.addInstruction(empty, QStringLiteral("Nothing yet"), QStringLiteral("R9"));
    // What an earlier exercise left must not show up as this one's score.
    c.lab.CompletedInstructionCount = 3;
    c.lab.InstructionUpperBound = 2;

    // The "Empty" sublab gets key 2. Its single instruction has no commands, so loading stops
    // after the count.
    QVERIFY(!c.load(QStringLiteral("Empty")).isError());
    QCOMPARE(messages(), QStringList {QStringLiteral("no cmds to practise")});
    QCOMPARE(c.text(), QStringLiteral("Instruction Yet to be added"));
    QCOMPARE(c.view.caption, QStringLiteral("Empty"));
    QVERIFY(!c.view.consoleEnabled);
    QVERIFY(!c.view.showNetworkEnabled);
    QVERIFY(!c.view.showAnswerEnabled);
    QVERIFY(!c.view.flashCardEnabled);
    // The view moves focus on by two controls when no console is offered.
    QVERIFY(c.view.focusMovedOnByTwo);
    QVERIFY(!c.view.logo.isNull());
    QVERIFY(c.view.description.isEmpty() && c.view.instructionList.isEmpty());
    QCOMPARE(c.lab.RemainingCommandCount, qint16(0));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(0));
    QCOMPARE(c.lab.InstructionUpperBound, qint16(0));
    // Only the sublab and the count were read.
    QCOMPARE(c.db.queriesSent, (QStringList {labqueries::Q2, labqueries::Q6}));

    // A name no row has is counted under the sublab key 0, which has no commands.
    Console n;
    routingLab(n.content);
    // The first console's message is still recorded and would otherwise make the comparison fail.
    Dialogs::clearShown();
    // The name match is case-sensitive, so "routing" matches no row and the sublab index stays 0.
    QVERIFY(!n.load(QStringLiteral("routing")).isError());
    QCOMPARE(n.engine.SublabIndex, qint16(0));
    QCOMPARE(messages(), QStringList {QStringLiteral("no cmds to practise")});
    QCOMPARE(n.text(), QStringLiteral("Instruction Yet to be added"));
}

void ConsoleEngineTest::firstInstructionWithoutCommands()
{
    Console c;
    // Instruction 1 has no commands; instruction 2, on R2, holds both.
    const qlonglong s = c.content.addSublab(QStringLiteral("Late start"));
    c.content.addInstruction(s, QStringLiteral("Read the diagram"), QStringLiteral("R1"));
    const qlonglong b = c.content.addInstruction(s, QStringLiteral("Enable"), QStringLiteral("R2"));
    c.content.addCommand(b, QStringLiteral("enable"), QStringLiteral("nill"),
            QStringLiteral("Null"), QStringLiteral("#"));
    c.content.addCommand(b, QStringLiteral("show clock"), QStringLiteral("12:00"),
            QStringLiteral("#"), QStringLiteral("#"));

    QVERIFY(!c.load(QStringLiteral("Late start")).isError());
    // The loader moves past the first instruction, counts it as completed, and starts at
    // instruction 2.
    QCOMPARE(messages(), QStringList {QStringLiteral("No Commands under the first instruction")});
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Enable"));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(2));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(1));
    QCOMPARE(c.lab.InstructionDevice, QStringLiteral("R2"));
    // A "Null" comprompt leaves the instruction's start prompt empty and unused.
    QCOMPARE(c.lab.InstructionStartPrompt, QString()); // "Null"
    QVERIFY(!c.lab.StartPromptUsed);
    QCOMPARE(c.lab.InstructionExecutedCommands, QList<qint16>(2, 0));
    // The console stays on the first instruction's device until the user switches.
    QCOMPARE(c.lab.ConsoleDevice, QStringLiteral("R1"));
    QCOMPARE(c.text(), QStringLiteral("press enter to begin"));
}

void ConsoleEngineTest::devices_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fails");
    // Each device gets one instruction with one "show" command; the data lists the distinct
    // non-empty devices the load must record.
    QTest::newRow("repeated devices once")
            << QStringList {"R1", "R2", "R1", "S1", "R2"} << 3 << false;
    QTest::newRow("an empty name adds nothing") << QStringList {"R1", "", "R2"} << 2 << false;
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("R%1").arg(i);
    QTest::newRow("nine fill the slots") << nine << 9 << false;
    // A tenth distinct device fails with SubscriptOutOfRange and leaves the count at 9.
    QTest::newRow("a tenth fails") << (nine << QStringLiteral("R10")) << 9 << true;
}

void ConsoleEngineTest::devices()
{
    QFETCH(QStringList, devices);
    QFETCH(int, count);
    QFETCH(bool, fails);
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Many"));
    for (const QString &device : devices) {
        const qlonglong i = c.content.addInstruction(s, QStringLiteral("On ") + device, device);
        // The default prompts ">" are used; only the device list is under test here.
        c.content.addCommand(i, QStringLiteral("show"), QStringLiteral("ok"));
    }
    const Error error = c.load(QStringLiteral("Many"));
    QCOMPARE(error.code, fails ? ErrorCode::SubscriptOutOfRange : ErrorCode::None);
    QCOMPARE(int(c.lab.LabDeviceCount), count);
    // Builds the expected slots in first-seen order, skipping empty and repeated names, up to 9.
    // Example: R1, R2, R1, S1, R2 gives R1, R2, S1, a count of 3.
    QStringList distinct;
    for (const QString &d : devices)
        if (!d.isEmpty() && !distinct.contains(d) && distinct.size() < 9)
            distinct << d;
    // QStringList::value returns an empty string past the end, so slots beyond the distinct
    // devices must be empty.
    for (int slot = 0; slot < 9; ++slot)
        QCOMPARE(c.lab.LabDevices[slot], distinct.value(slot));
}

void ConsoleEngineTest::loadingFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("database unreachable") << "unreachable" << ErrorCode::DataSourceFailed;
    QTest::newRow("logo missing") << "logo" << ErrorCode::FileNotFound;
    // Keys above 32767, the largest qint16, cannot be stored and give Overflow. A command key of 0
    // gives InvalidProcedureCall, and NULL or text keys give TypeMismatch.
    QTest::newRow("sublab key above 32767") << "sublab key" << ErrorCode::Overflow;
    QTest::newRow("instruction key above 32767") << "instruction key" << ErrorCode::Overflow;
    QTest::newRow("command key above 32767") << "command key 40000" << ErrorCode::Overflow;
    QTest::newRow("command key 0") << "command key 0" << ErrorCode::InvalidProcedureCall;
    QTest::newRow("command key NULL") << "command key NULL" << ErrorCode::TypeMismatch;
    QTest::newRow("command key text") << "command key text" << ErrorCode::TypeMismatch;
}

void ConsoleEngineTest::loadingFailures()
{
    QFETCH(QString, fault);
    QFETCH(int, code);
    Console c;
    routingLab(c.content);
    if (fault == QLatin1String("unreachable"))
        c.db.unreachable = true;
    else if (fault == QLatin1String("logo"))
        c.lab.LogoPicturePath = m_dir.filePath(QStringLiteral("missing.gif"));
    else if (fault == QLatin1String("sublab key"))
        c.content.sublabs[0].index = 40000;
    else if (fault == QLatin1String("command key 40000"))
        c.content.commands[3].storedIndex = 40000;
    else if (fault == QLatin1String("command key 0"))
        c.content.commands[3].storedIndex = 0;
    else if (fault == QLatin1String("command key NULL"))
        c.content.commands[3].storedIndex = QVariant();
    else if (fault == QLatin1String("command key text"))
        c.content.commands[3].storedIndex = QStringLiteral("fourth");
    else
        c.content.instructions[1].index = 40000;
    if (fault == QLatin1String("sublab key"))
        for (auto &i : c.content.instructions)
            i.sublab = 40000;
    // commands[2] is "configure terminal", the only command under the second instruction.
    if (fault == QLatin1String("instruction key"))
        c.content.commands[2].instruction = 40000;
    QCOMPARE(c.load(QStringLiteral("Routing")).code, code);
}

// The rows are read afresh at every Enter: a key that turned 0 after loading is reported by the
// Enter that matches its command, not counted as done forever.
void ConsoleEngineTest::matchingRefusesAKeyThatCannotBeCounted()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    // The first Enter only leaves the banner; matching starts with the next Enter.
    QVERIFY(!c.enter().isError());
    // Key 0 is set after loading, so only the read at this Enter sees it.
    c.content.commands[0].storedIndex = 0;
    const Error error = c.command(QStringLiteral("enable"));
    QCOMPARE(error.code, ErrorCode::InvalidProcedureCall);
    // The description names the command in quotes, so the user can tell which row failed.
    QVERIFY2(error.description.contains(QStringLiteral("\"enable\"")),
            qPrintable(error.description));
    // Nothing is counted for a command that could not be recorded.
    QCOMPARE(c.lab.RemainingCommandCount, qint16(4));
}

void ConsoleEngineTest::firstEnterMatchesNothing()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    // Cleared after loading, so any query from this first Enter would show up.
    c.db.queriesSent.clear();
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // The typed text stays on the banner line, and the Enter only opens the first prompt; "enable"
    // is not matched.
    QCOMPARE(c.text(), QStringLiteral("press enter to beginenable\r\nR1>\r\n"));
    QCOMPARE(c.caret(), QPoint(3, 1));
    QVERIFY(c.db.queriesSent.isEmpty());
    QVERIFY(!c.lab.AwaitingFirstEnter);
    QVERIFY(!c.lab.SyntheticUpPending); // the engine's own Up took it
    QCOMPARE(c.lab.RemainingCommandCount, qint16(4));
}

void ConsoleEngineTest::arrowKeysComeBackToThePrompt_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("typed");
    const auto k = [](ConsoleKey key) { return int(key); };
    // The data holds the arrow presses and the text typed at the prompt before them. Whatever the
    // arrows, the caret must end at column 3 plus the typed length, e.g. column 5 after "en".
    QTest::newRow("left") << QList<int> {k(ConsoleKey::Left)} << "";
    QTest::newRow("left in a command")
            << QList<int> {k(ConsoleKey::Left), k(ConsoleKey::Left)} << "show";
    QTest::newRow("right") << QList<int> {k(ConsoleKey::Right)} << "";
    QTest::newRow("down") << QList<int> {k(ConsoleKey::Down)} << "en";
    QTest::newRow("up") << QList<int> {k(ConsoleKey::Up)} << "";
    QTest::newRow("every arrow in turn") << QList<int> {k(ConsoleKey::Up), k(ConsoleKey::Down),
            k(ConsoleKey::Right), k(ConsoleKey::Left), k(ConsoleKey::Up), k(ConsoleKey::Up)}
                                         << "sh";
}

void ConsoleEngineTest::arrowKeysComeBackToThePrompt()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.type(typed).isError());
    const QString before = c.text();
    for (int key : keys)
        QVERIFY(!c.engine.press(ConsoleKey(key)).isError());
    QCOMPARE(c.text(), before);
    QCOMPARE(c.caret(), QPoint(3 + typed.size(), 1));
    // All pending synthetic arrow flags must be clear once the real presses are handled.
    QVERIFY(!c.engine.SyntheticUpFromDown && !c.engine.SyntheticDownPending
            && !c.engine.SyntheticUpFromRight && !c.lab.SyntheticUpPending);
}

void ConsoleEngineTest::backspaceAndUndo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("lineAfter");
    QTest::addColumn<bool>("readOnly");
    // A Backspace that would eat into "R1>" leaves the line and makes the console read-only. After
    // "sh" it removes the "h". Ctrl+Z keeps the line and also makes it read-only.
    QTest::newRow("backspace at the prompt deletes nothing")
            << "" << int(ConsoleKey::Backspace) << "R1>" << true;
    QTest::newRow("backspace after a character deletes it")
            << "sh" << int(ConsoleKey::Backspace) << "R1>s" << false;
    QTest::newRow("ctrl+z never undoes") << "sh" << int(ConsoleKey::CtrlZ) << "R1>sh" << true;
}

void ConsoleEngineTest::backspaceAndUndo()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.type(typed).isError());
    QVERIFY(!c.engine.press(ConsoleKey(key)).isError());
    QTEST(c.engine.console().lines().at(1), "lineAfter");
    QTEST(c.engine.isReadOnly(), "readOnly");
    // The next key makes the console editable again.
    QVERIFY(!c.type(QStringLiteral("x")).isError());
    QVERIFY(!c.engine.isReadOnly());
    QVERIFY(c.engine.console().lines().at(1).endsWith(QLatin1Char('x')));
}

void ConsoleEngineTest::commandOutcomes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("output"); // what follows the command line
    QTest::addColumn<int>("remaining");
    // A command not found prints the message and then the same prompt again.
    const QString notFound = QStringLiteral("command not found\r\nR1>\r\n");
    QTest::newRow("found, no response") << "enable"
                                        << "R1"
                                        << "R1#\r\n"
                                        << 3;
    // Matching ignores case and blanks at either end, but a blank inside a word makes a different
    // command.
    QTest::newRow("any capitals") << "EnAbLe"
                                  << "R1"
                                  << "R1#\r\n"
                                  << 3;
    QTest::newRow("extra blanks") << "   enable   "
                                  << "R1"
                                  << "R1#\r\n"
                                  << 3;
    QTest::newRow("wrong prompt") << "show version"
                                  << "R1" << notFound << 4;
    QTest::newRow("other instruction") << "configure terminal"
                                       << "R1" << notFound << 4;
    QTest::newRow("unknown command") << "reload"
                                     << "R1" << notFound << 4;
    QTest::newRow("blanks inside a word") << "en able"
                                          << "R1" << notFound << 4;
    // The command row is on R1, so typing it on R2 is not found, and the prompt shows R2.
    QTest::newRow("wrong device") << "enable"
                                  << "R2"
                                  << "command not found\r\nR2>\r\n"
                                  << 4;
}

void ConsoleEngineTest::commandOutcomes()
{
    QFETCH(QString, typed);
    QFETCH(QString, device);
    QFETCH(QString, output);
    QFETCH(int, remaining);
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    // Moves the console and its prompt to the given device after the first Enter, before the
    // command is typed.
    c.lab.ConsoleDevice = device;
    c.lab.PromptHostName = device;
    const QString before = c.text();
    QVERIFY(!c.command(typed).isError());
    // Drops the final CRLF of the text before, so the command sits on the prompt line. The output
    // then follows on new lines.
    QCOMPARE(c.text(), before.left(before.size() - 2) + typed + CRLF + output);
    // The text ends with CRLF, so its last line is empty and the new prompt is the second to last.
    QCOMPARE(c.caret(), QPoint(int(c.engine.prompt().size()), c.engine.console().lineCount() - 2));
    QCOMPARE(int(c.lab.RemainingCommandCount), remaining);
    // Only the matching rows leave 3 commands to do, one counted as executed.
    QCOMPARE(c.lab.CommandFound, remaining == 3);
    QCOMPARE(c.lab.ExecutedCommandCount, qint16(4 - remaining));
}

void ConsoleEngineTest::charactersBeforePromptShiftTheCut()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    // Home puts the caret at the line start, so "ab" lands before the prompt.
    QVERIFY(!c.engine.press(ConsoleKey::Home).isError());
    QVERIFY(!c.type(QStringLiteral("ab")).isError());
    QVERIFY(!c.engine.press(ConsoleKey::End).isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // The cut removes as many characters as the prompt "R1>" has from the start of the line.
    // "abR1>enable" therefore loses "abR" and leaves "1>enable", which matches nothing.
    QCOMPARE(c.lab.TypedCommand, QStringLiteral("1>enable"));
    QVERIFY(!c.lab.CommandFound);
    QVERIFY(c.text().endsWith(QStringLiteral("abR1>enable\r\ncommand not found\r\nR1>\r\n")));
}

void ConsoleEngineTest::hostName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    // Only the exact lower-case word "hostname" renames the prompt. "HostName Edge" still matches
    // the row, because matching ignores case, but leaves the host name R1.
    QTest::newRow("exact word sets the host name") << "hostname Edge"
                                                   << "Edge(config)#";
    QTest::newRow("other capitals leave it") << "HostName Edge"
                                             << "R1(config)#";
}

void ConsoleEngineTest::hostName()
{
    QFETCH(QString, typed);
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Names"));
    const qlonglong a
            = c.content.addInstruction(s, QStringLiteral("Name it"), QStringLiteral("R1"));
    c.content.addCommand(a, QStringLiteral("configure terminal"), QStringLiteral("nill"),
            QStringLiteral(">"), QStringLiteral("(config)#"));
    // The row says "edge" in lower case; the prompt shows the name as typed, "Edge".
    c.content.addCommand(a, QStringLiteral("hostname edge"), QStringLiteral("nill"),
            QStringLiteral("(config)#"), QStringLiteral("(config)#"));
    c.content.addCommand(a, QStringLiteral("exit"), QStringLiteral("nill"),
            QStringLiteral("(config)#"), QStringLiteral(">"));
    QVERIFY(!c.load(QStringLiteral("Names")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("configure terminal")).isError());
    QVERIFY(!c.command(typed).isError());
    QVERIFY(c.lab.CommandFound);
    QTEST(c.engine.prompt(), "prompt");
    QVERIFY(c.text().endsWith(
            QStringLiteral("R1(config)#") + typed + CRLF + c.engine.prompt() + CRLF));
    // Every later prompt begins with the host name, and the cut follows its length.
    QVERIFY(!c.command(QStringLiteral("exit")).isError());
    QVERIFY(c.lab.CommandFound);
}

void ConsoleEngineTest::hostnameWithoutName()
{
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Names"));
    const qlonglong a
            = c.content.addInstruction(s, QStringLiteral("Name it"), QStringLiteral("R1"));
    // Default prompts ">", so the bare "hostname" is accepted at R1>.
    c.content.addCommand(a, QStringLiteral("hostname"), QStringLiteral("nill"));
    QVERIFY(!c.load(QStringLiteral("Names")).isError());
    QVERIFY(!c.enter().isError());
    // With no name after the word, there is nothing to take as the host name, and
    // SubscriptOutOfRange is returned.
    QCOMPARE(c.command(QStringLiteral("hostname")).code, ErrorCode::SubscriptOutOfRange);
}

void ConsoleEngineTest::repeatedCommandKeepsPromptAndCounters()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // enable again at R1#: its row asks for ">", so it is not found at all.
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // The prompt stays R1#, because an unmatched command changes nothing.
    QVERIFY(c.text().endsWith(QStringLiteral("R1#enable\r\ncommand not found\r\nR1#\r\n")));

    // A command whose prompt stays: repeated, it prints again and counts nothing.
    Console r;
    const qlonglong s = r.content.addSublab(QStringLiteral("Repeat"));
    const qlonglong a = r.content.addInstruction(s, QStringLiteral("Look"), QStringLiteral("R1"));
    r.content.addCommand(a, QStringLiteral("show clock"), QStringLiteral("12:00"),
            QStringLiteral(">"), QStringLiteral("#"));
    r.content.addCommand(a, QStringLiteral("show users"), QStringLiteral("nobody"),
            QStringLiteral("#"), QStringLiteral("#"));
    QVERIFY(!r.load(QStringLiteral("Repeat")).isError());
    QVERIFY(!r.enter().isError());
    QVERIFY(!r.command(QStringLiteral("show clock")).isError());
    QCOMPARE(r.engine.prompt(), QStringLiteral("R1#"));
    // The row for "show clock" asks for ">", so the suffix is put back to let it match a second
    // time.
    r.lab.PromptSuffix = QStringLiteral(">"); // back at the prompt the command was given at
    QVERIFY(!r.command(QStringLiteral("show clock")).isError());
    QVERIFY(r.lab.CommandFound && r.lab.CommandAlreadyExecuted);
    // The response prints again, but the prompt keeps its current ">" and does not take the row's
    // "#".
    QVERIFY(r.text().endsWith(QStringLiteral("R1#show clock\r\n12:00\r\nR1>\r\n")));
    QCOMPARE(r.lab.RemainingCommandCount, qint16(1));
    QCOMPARE(r.lab.ExecutedCommandCount, qint16(1));
    // Only command 1 of the two commands under the instruction has been done.
    QCOMPARE(r.lab.InstructionExecutedCommands, (QList<qint16> {1, 0}));
    QCOMPARE(r.lab.CompletedInstructionCount, qint16(0));
    // Command key 1 is already recorded, and asking to record it again returns -1.
    QCOMPARE(r.engine.RecordInstructionCommand(1), qint16(-1));
}

void ConsoleEngineTest::sameCommandExpectedTwice()
{
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Twice"));
    const qlonglong a
            = c.content.addInstruction(s, QStringLiteral("Ping twice"), QStringLiteral("R1"));
    const qlonglong b = c.content.addInstruction(s, QStringLiteral("Then"), QStringLiteral("R1"));
    // Both rows have the same command text; the first match takes key 1 and the next takes key 2,
    // so each response appears once.
    c.content.addCommand(a, QStringLiteral("ping 10.0.0.1"), QStringLiteral("!!!!!"));
    c.content.addCommand(a, QStringLiteral("ping 10.0.0.1"), QStringLiteral("....."));
    c.content.addCommand(b, QStringLiteral("show arp"), QStringLiteral("none"));
    QVERIFY(!c.load(QStringLiteral("Twice")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("ping 10.0.0.1")).isError());
    QVERIFY(c.text().endsWith(QStringLiteral("!!!!!\r\nR1>\r\n")));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(1));
    QVERIFY(!c.command(QStringLiteral("ping 10.0.0.1")).isError());
    QVERIFY(c.text().endsWith(QStringLiteral(".....\r\nR1>\r\n")));
    // Keys are recorded in the order done: 1 and then 2, with the slot for "show arp" still 0.
    QCOMPARE(c.lab.ExecutedCommands, (QList<qint16> {1, 2, 0}));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(2));
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Then"));
}

void ConsoleEngineTest::advancesToNextInstruction()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Enter privileged mode"));
    QVERIFY(!c.command(QStringLiteral("show version")).isError());
    // Each command line stays on its prompt line. "enable" prints no response, and "show version"
    // prints its response line before the new prompt.
    QCOMPARE(c.text(),
            QStringLiteral("press enter to begin\r\nR1>enable\r\nR1#show version\r\n"
                           "Version 1\r\nR1#\r\n"));
    QCOMPARE(c.caret(), QPoint(3, 4));
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Enter configuration mode"));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(2));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(1));
    QCOMPARE(c.lab.InstructionDevice, QStringLiteral("R1"));
    // The start prompt is the comprompt of "configure terminal", the first command of the new
    // instruction.
    QCOMPARE(c.lab.InstructionStartPrompt, QStringLiteral("#"));
    QVERIFY(!c.lab.StartPromptUsed);
    // One slot for the one command under instruction 2; two commands remain in the sublab.
    QCOMPARE(c.lab.InstructionExecutedCommands, QList<qint16>(1, 0));
    QCOMPARE(c.lab.RemainingCommandCount, qint16(2));
    QVERIFY(messages().isEmpty());
}

void ConsoleEngineTest::skipsInstructionsWithoutCommands()
{
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Gap"));
    const qlonglong a = c.content.addInstruction(s, QStringLiteral("One"), QStringLiteral("R1"));
    c.content.addInstruction(s, QStringLiteral("Two"), QStringLiteral("R1"));
    // Instruction 2 has no commands; finishing instruction 1 must skip it and land on Three, on
    // R2.
    const qlonglong d = c.content.addInstruction(s, QStringLiteral("Three"), QStringLiteral("R2"));
    c.content.addCommand(a, QStringLiteral("enable"), QStringLiteral("nill"));
    c.content.addCommand(d, QStringLiteral("disable"), QStringLiteral("nill"));
    QVERIFY(!c.load(QStringLiteral("Gap")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    QCOMPARE(messages(), QStringList {QStringLiteral("No Commands under the next Instruction")});
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > Three"));
    QCOMPARE(c.lab.CurrentInstructionNumber, qint16(3));
    // The skipped instruction is counted as completed with instruction 1.
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(2));
    QCOMPARE(c.lab.InstructionDevice, QStringLiteral("R2"));
    QVERIFY(!c.lab.LabComplete);
}

void ConsoleEngineTest::trailingInstructionsWithoutCommandsComplete()
{
    Console c;
    const qlonglong s = c.content.addSublab(QStringLiteral("Tail"));
    const qlonglong a = c.content.addInstruction(s, QStringLiteral("One"), QStringLiteral("R1"));
    c.content.addInstruction(s, QStringLiteral("Two"), QStringLiteral("R1"));
    c.content.addInstruction(s, QStringLiteral("Three"), QStringLiteral("R1"));
    c.content.addCommand(a, QStringLiteral("enable"), QStringLiteral("nill"));
    QVERIFY(!c.load(QStringLiteral("Tail")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // One message for each of the two trailing instructions without commands. Once no instruction
    // is left, the lab is complete, and the shown instruction text stays "One".
    QCOMPARE(messages(), QStringList(2, QStringLiteral("No Commands under the next Instruction")));
    QCOMPARE(c.engine.currentInstructionText(), QStringLiteral("    > One"));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(3));
    QVERIFY(c.lab.LabComplete);
    QVERIFY(c.text().contains(QStringLiteral("DONE!")));
}

void ConsoleEngineTest::completesTheLab()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    for (const char *command : {"enable", "show version", "configure terminal"})
        QVERIFY(!c.command(QString::fromLatin1(command)).isError());
    QVERIFY(!c.lab.LabComplete);
    const QString before = c.text();
    QVERIFY(!c.command(QStringLiteral("hostname Core")).isError());
    // DONE! is preceded by 42 blanks; the last line, with 25 blanks before the score hint, has no
    // CRLF after it.
    const QString done = QString(42, QLatin1Char(' ')) + QStringLiteral("DONE!");
    QCOMPARE(c.text(),
            before.left(before.size() - 2) + QStringLiteral("hostname Core\r\n")
                    + QStringLiteral("Core(config)#\r\n\r\n\r\n\r\n") + done + CRLF
                    + QString(25, QLatin1Char(' '))
                    + QStringLiteral("CLick on Score & exit to view score"));
    QVERIFY(c.lab.LabComplete);
    QVERIFY(c.engine.isReadOnly());
    QVERIFY(c.engine.clockLabelsHidden());
    // The score hint is the last line, so DONE! is the one before it.
    const int doneLine = c.engine.console().lineCount() - 2;
    QCOMPARE(c.engine.console().lines().at(doneLine), done);
    QCOMPARE(c.caret(), QPoint(int(done.size()), doneLine));
    QCOMPARE(c.lab.CompletedInstructionCount, qint16(3));
    QCOMPARE(c.lab.RemainingCommandCount, qint16(0));

    // Nothing changes the text any more; arrows still move the caret.
    const QString completed = c.text();
    // After completion, neither Enter nor Backspace changes the text, and no match is attempted.
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    QVERIFY(!c.engine.press(ConsoleKey::Backspace).isError());
    QCOMPARE(c.text(), completed);
    QVERIFY(!c.engine.press(ConsoleKey::Left).isError());
    // The caret still moves one place to the left on the DONE! line.
    QCOMPARE(c.caret(), QPoint(int(done.size()) - 1, doneLine));

    // With a response, the response stands on the line after an empty one.
    Console r;
    routingLab(r.content);
    // The last command is "hostname Core"; giving it a response changes the final layout.
    r.content.commands.last().response = QStringLiteral("Renamed");
    QVERIFY(!r.load(QStringLiteral("Routing")).isError());
    QVERIFY(!r.enter().isError());
    for (const char *command : {"enable", "show version", "configure terminal", "hostname Core"})
        QVERIFY(!r.command(QString::fromLatin1(command)).isError());
    // The response follows an empty line, and the prompt is joined directly to it on the same
    // line.
    QVERIFY(r.text().contains(QStringLiteral("hostname Core\r\n\r\nRenamedCore(config)#\r\n")));
}

void ConsoleEngineTest::switchMenu_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("S1") << "S1";
    QTest::newRow("S3") << "S3";
}

void ConsoleEngineTest::switchMenu()
{
    QFETCH(QString, device);
    Console c;
    switchLab(c.content, device);
    QVERIFY(!c.load(QStringLiteral("Switching")).isError());
    const QString menu = c.text();

    // A wrong selection: the message, and the menu again with the caret after it.
    QVERIFY(!c.command(QStringLiteral("x")).isError());
    QCOMPARE(messages(), QStringList {QStringLiteral("Enter Command Line Interface")});
    QCOMPARE(c.text(), menu);
    QCOMPARE(c.caret(), QPoint(16, 5));
    QVERIFY(c.lab.SwitchMenuActive);
    QVERIFY(!c.lab.AwaitingFirstEnter);

    // The selection: no response, the prompt on the next line.
    QVERIFY(!c.command(QStringLiteral("k")).isError());
    // The selection "k" prints no response; the prompt is just ">", because the menu left no host
    // name.
    QCOMPARE(c.text(), menu + QStringLiteral("k\r\n>\r\n"));
    QCOMPARE(c.caret(), QPoint(1, 6));
    QVERIFY(!c.lab.SwitchMenuActive);
    QVERIFY(c.lab.CommandFound);

    QVERIFY(!c.command(QStringLiteral("show vlan")).isError());
    QVERIFY(c.lab.LabComplete);
    // The last command completes the lab; its response follows an empty line with the ">" prompt
    // joined to it.
    QVERIFY(c.text().startsWith(menu + QStringLiteral("k\r\n>show vlan\r\n\r\nVLAN 1>\r\n")));
}

void ConsoleEngineTest::backspaceEatsIntoSwitchMenu()
{
    Console c;
    switchLab(c.content, QStringLiteral("S1"));
    QVERIFY(!c.load(QStringLiteral("Switching")).isError());
    // Three Backspaces remove "on:" from the menu's last line.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!c.engine.press(ConsoleKey::Backspace).isError());
    QCOMPARE(c.engine.console().lastLine(), QStringLiteral("Enter Selecti"));
    // A selection line shorter than "Enter Selection:" cannot be cut.
    QCOMPARE(c.enter().code, ErrorCode::InvalidProcedureCall);
}

void ConsoleEngineTest::clickPutsCaretAtPromptEnd_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
}

void ConsoleEngineTest::clickPutsCaretAtPromptEnd()
{
    QFETCH(bool, doubleClick);
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    QVERIFY(!c.type(QStringLiteral("sh")).isError());
    // Moves the caret somewhere else on the console before clicking.
    c.engine.console().placeCaret(0, 4); // where the user clicked
    if (doubleClick)
        c.engine.doubleClick();
    else
        QVERIFY(!c.engine.click().isError());
    QCOMPARE(c.caret(), QPoint(5, 2));

    // Before the first Enter: a click ends at the end, a double click one before it.
    Console f;
    routingLab(f.content);
    QVERIFY(!f.load(QStringLiteral("Routing")).isError());
    f.engine.console().placeCaret(0, 3);
    if (doubleClick)
        f.engine.doubleClick();
    else
        QVERIFY(!f.engine.click().isError());
    // Before the first Enter, a click puts the caret at column 20, after the banner, and a double
    // click at 19.
    QCOMPARE(f.caret(), QPoint(doubleClick ? 19 : 20, 0));
}

void ConsoleEngineTest::timeUpStopsInput()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.type(QStringLiteral("enable")).isError());
    // Ends the time with "enable" typed but not entered.
    c.engine.endTime();
    const QString before = c.text();
    // Cleared so that any query from the presses below would show up.
    c.db.queriesSent.clear();
    QVERIFY(!c.type(QStringLiteral("x")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.engine.press(ConsoleKey::Backspace).isError());
    QCOMPARE(c.text(), before);
    QVERIFY(c.db.queriesSent.isEmpty());
    QVERIFY(!c.engine.press(ConsoleKey::Left).isError());
    // Left still moves the caret, from column 9 after "R1>enable" to 8.
    QCOMPARE(c.caret(), QPoint(8, 1));
    QVERIFY(c.engine.isReadOnly());
}

void ConsoleEngineTest::deviceSwitchPromptRule()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    // Within the first instruction every press takes the current suffix.
    c.lab.InstructionStartPrompt = QStringLiteral("stale");
    // Within the first instruction, the call copies the current suffix ">" over the stale start
    // prompt.
    c.engine.prepareDeviceSwitch();
    QCOMPARE(c.lab.InstructionStartPrompt, QStringLiteral(">"));
    QVERIFY(c.lab.StartPromptUsed);

    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    QVERIFY(!c.command(QStringLiteral("show version")).isError());
    // First press after an advance: the new instruction's first comprompt stands.
    c.lab.PromptSuffix = QStringLiteral("(x)");
    // The suffix is changed, but the first call after the advance keeps "#", the comprompt of
    // "configure terminal".
    c.engine.prepareDeviceSwitch();
    QCOMPARE(c.lab.InstructionStartPrompt, QStringLiteral("#"));
    QVERIFY(c.lab.StartPromptUsed);
    // The second press refreshes it from the current suffix.
    c.engine.prepareDeviceSwitch();
    QCOMPARE(c.lab.InstructionStartPrompt, QStringLiteral("(x)"));
}

void ConsoleEngineTest::databaseFailsDuringEnter()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    QVERIFY(!c.enter().isError());
    QVERIFY(!c.type(QStringLiteral("enable")).isError());
    // Loading and the first Enter already ran, so only the Enter that matches "enable" connects.
    c.db.unreachable = true;
    // The connect error is returned by the Enter press unchanged.
    QCOMPARE(c.enter().code, ErrorCode::DataSourceFailed);
}

void ConsoleEngineTest::oneConnectionPerOperation()
{
    Console c;
    routingLab(c.content);
    QVERIFY(!c.load(QStringLiteral("Routing")).isError());
    // Loading opens one connection and the count inside it a second, while the first is still
    // open.
    QCOMPARE(c.db.connections, 2); // loading, and the count inside it
    QCOMPARE(c.db.mostOpenAtOnce, 2);
    QCOMPARE(c.db.openNow, 0);
    QVERIFY(!c.enter().isError());
    // The first Enter matches nothing and does not connect.
    QCOMPARE(c.db.connections, 2);
    QVERIFY(!c.command(QStringLiteral("enable")).isError());
    // Matching "enable" opens one connection, and it does not finish the instruction.
    QCOMPARE(c.db.connections, 3);
    QVERIFY(!c.command(QStringLiteral("show version")).isError());
    // The advance connects while the match's connection is still open.
    QCOMPARE(c.db.connections, 5);
    QCOMPARE(c.db.mostOpenAtOnce, 2);
    QCOMPARE(c.db.openNow, 0);
}

QTEST_MAIN(ConsoleEngineTest)
#include "tst_consoleengine.moc"
