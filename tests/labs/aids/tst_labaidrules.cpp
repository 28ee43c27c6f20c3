/*
 * Checks the rules behind the lab aids without any window or database. It covers how the mark is
 * cut to one decimal and which devices the network diagram lists, with the star on one of them. It
 * also covers what Select & Exit does to the exercise record and the console text, and how answer
 * lines and texts are built from command rows. Most tests are data-driven, one row per case with
 * its expected result. Each calls the rule function on a LabExercise built in the test, so the
 * file runs under QTEST_GUILESS_MAIN.
 */
#include "labs/aids/DeviceSwitch.h"
#include "labs/aids/FlashCard.h"
#include "labs/aids/LabAnswers.h"
#include "labs/aids/LabMark.h"
#include "labs/exercise/LabExercise.h"

#include <QtTest>

using namespace vornpro;

namespace {

// The switch menu that fills the console before the first Enter; choosing S2 replaces it whole.
const QString menuText
        = QStringLiteral("Only Command line option is enabled\r\n[M] Menus\r\n[k] Command Line\r\n"
                         "[i] Ip Configuration\r\n[p] Console Password\r\nEnter Selection:");
// A console transcript that ends in a line break, as after enable on R1.
const QString transcript = QStringLiteral("press enter to begin\r\nR1>enable\r\nR1#\r\n");

// Two filled device slots, with R2 as the instruction's device.
LabExercise twoDeviceLab()
{
    LabExercise lab;
    lab.LabDevices = {QStringLiteral("R1"), QStringLiteral("R2")};
    lab.LabDeviceCount = 2;
    lab.InstructionDevice = QStringLiteral("R2");
    return lab;
}

// Only index, command, the command prompt and ref1 vary between rows. ref1 is a QVariant, so a
// string key can be tried too.
LabRow commandRow(int index, const QString &command, const QString &prompt, const QVariant &ref1)
{
    return {index, command, QStringLiteral("nill"), prompt, QStringLiteral(">"), QString(), ref1};
}

} // namespace

class TestLabAidRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // upperBound is the last instruction index, one less than the count. For 2 of 3: 10 × 2 / 3 =
    // 6.66…, cut to 6.6. For 7 of 9: 7.77… gives 7.7, not 7.8, and 1 of 8 (1.25) gives 1.2. Whole
    // marks such as 2 and 10 show no decimal. An upper bound of -1, meaning no instructions, gives
    // 0.
    void markIsCutToOneDecimal_data()
    {
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("upperBound");
        QTest::addColumn<QString>("mark");
        QTest::newRow("2 of 3") << 2 << 2 << "6.6";
        QTest::newRow("1 of 3") << 1 << 2 << "3.3";
        QTest::newRow("1 of 4") << 1 << 3 << "2.5";
        QTest::newRow("3 of 3") << 3 << 2 << "10";
        QTest::newRow("none of 3") << 0 << 2 << "0";
        QTest::newRow("7 of 9 cut, not rounded") << 7 << 8 << "7.7";
        QTest::newRow("1 of 8 cut to one decimal") << 1 << 7 << "1.2";
        QTest::newRow("1 of 30 below one") << 1 << 29 << "0.3";
        QTest::newRow("2 of 10 whole") << 2 << 9 << "2";
        QTest::newRow("1 of 1") << 1 << 0 << "10";
        QTest::newRow("no instructions") << 0 << -1 << "0";
    }
    void markIsCutToOneDecimal()
    {
        QFETCH(int, completed);
        QFETCH(int, upperBound);
        QFETCH(QString, mark);
        QCOMPARE(labMarkText(qint16(completed), qint16(upperBound)), mark);
    }

    // Only the first count slots are listed, and empty ones are skipped. Only an exact,
    // case-sensitive match with the instruction device gains a leading star.
    void deviceListMarksTheInstructionDevice_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("instructionDevice");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("second marked")
                << QStringList {"R1", "R2"} << 2 << "R2" << QStringList {"R1", "*R2"};
        QTest::newRow("first marked")
                << QStringList {"R1", "R2"} << 2 << "R1" << QStringList {"*R1", "R2"};
        QTest::newRow("marking is case-sensitive")
                << QStringList {"R1", "R2"} << 2 << "r2" << QStringList {"R1", "R2"};
        QTest::newRow("empty slot left out")
                << QStringList {"R1", "", "S1"} << 3 << "S1" << QStringList {"R1", "*S1"};
        QTest::newRow("only the filled slots")
                << QStringList {"R1", "R2", "R3"} << 2 << "R3" << QStringList {"R1", "R2"};
        QTest::newRow("nine devices") << QStringList {"A", "B", "C", "D", "E", "F", "G", "H",
                "I"} << 9 << "I" << QStringList {"A", "B", "C", "D", "E", "F", "G", "H", "*I"};
    }
    void deviceListMarksTheInstructionDevice()
    {
        QFETCH(QStringList, devices);
        QFETCH(int, count);
        QFETCH(QString, instructionDevice);
        QFETCH(QStringList, entries);
        LabExercise lab;
        for (int i = 0; i < devices.size(); ++i)
            lab.LabDevices[i] = devices.at(i);
        lab.LabDeviceCount = qint16(count);
        lab.InstructionDevice = instructionDevice;
        QCOMPARE(deviceswitch::deviceListEntries(lab), entries);
    }

    void choosingAnEntrySetsDeviceAndHostName()
    {
        LabExercise lab = twoDeviceLab();
        lab.ConsoleDevice = lab.PromptHostName = QStringLiteral("R1");
        // An empty entry leaves device and host name as they were. A listed entry, star included,
        // is stored in both.
        deviceswitch::chooseListedDevice(lab, QString());
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("R1"));
        QCOMPARE(lab.PromptHostName, QStringLiteral("R1"));
        deviceswitch::chooseListedDevice(lab, QStringLiteral("*R2"));
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("*R2"));
        QCOMPARE(lab.PromptHostName, QStringLiteral("*R2"));
    }

    void selectAndExit_data()
    {
        // Every row starts from ConsoleDevice R1 and suffix #, with hostName set to whatever the
        // earlier list choice left there.
        QTest::addColumn<QString>("comboText");
        QTest::addColumn<QString>("hostName"); // as the list choice left it
        QTest::addColumn<QString>("instructionDevice");
        QTest::addColumn<QString>("startPrompt");
        QTest::addColumn<bool>("awaitingFirstEnter");
        QTest::addColumn<QString>("consoleText");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("newConsoleText"); // "-" for none
        QTest::addColumn<QList<ConsoleKey>>("keys");
        QTest::addColumn<QString>("hostAfter");
        QTest::addColumn<QString>("deviceAfter");
        QTest::addColumn<QString>("suffixAfter");
        QTest::addColumn<bool>("syntheticUp");
        QTest::addColumn<bool>("switchMenuAfter");

        const int none = int(deviceswitch::Outcome::NoDeviceChosen);
        const int wrong = int(deviceswitch::Outcome::WrongDevice);
        const int switched = int(deviceswitch::Outcome::Switched);
        const QList<ConsoleKey> upEnd {ConsoleKey::Up, ConsoleKey::End};
        // The placeholder devices, or an empty combo, is no choice: nothing changes, even with a
        // marked choice in the host name.
        QTest::newRow("combo still shows devices")
                << "devices"
                << "*R2"
                << "R2"
                << ">" << false << transcript << none << "-" << QList<ConsoleKey> {} << "*R2"
                << "R1"
                << "#" << false << true;
        QTest::newRow("combo empty")
                << ""
                << "*R2"
                << "R2"
                << ">" << false << transcript << none << "-" << QList<ConsoleKey> {} << "*R2"
                << "R1"
                << "#" << false << true;
        // An earlier choice without the star is refused as the wrong device and changes nothing.
        QTest::newRow("unmarked device refused")
                << "R1"
                << "R1"
                << "R2"
                << ">" << false << transcript << wrong << "-" << QList<ConsoleKey> {} << "R1"
                << "R1"
                << "#" << false << true;
        // A marked choice drops the star and appends host name plus start prompt as a new line,
        // R2>. It asks for the Up and End keys, takes the suffix from the start prompt and flags a
        // synthetic Up.
        QTest::newRow("marked device on the command line")
                << "*R2"
                << "*R2"
                << "R2"
                << ">" << false << transcript << switched << transcript + "R2>\r\n"
                << upEnd << "R2"
                << "R2"
                << ">" << true << true;
        // Choosing the device already on the console still adds a prompt line.
        QTest::newRow("same device again gains a prompt line")
                << "*R1"
                << "*R1"
                << "R1"
                << "#" << false << transcript << switched << transcript + "R1#\r\n"
                << upEnd << "R1"
                << "R1"
                << "#" << true << true;
        // S1 and S3 get no host name, so the new line is only the start prompt, or a bare CRLF
        // when that prompt is empty.
        QTest::newRow("S1 has no host name")
                << "*S1"
                << "*S1"
                << "S1"
                << ">" << false << transcript << switched << transcript + ">\r\n"
                << upEnd << ""
                << "S1"
                << ">" << true << true;
        QTest::newRow("S3 with empty start prompt")
                << "*S3"
                << "*S3"
                << "S3"
                << "" << false << transcript << switched << transcript + "\r\n"
                << upEnd << ""
                << "S3"
                << "" << true << true;
        // Text that does not end in a line break gets one before the new prompt: R1> becomes
        // R1>\r\nR2>\r\n.
        QTest::newRow("one-line console text")
                << "*R2"
                << "*R2"
                << "R2"
                << ">" << false << "R1>" << switched << "R1>\r\nR2>\r\n"
                << upEnd << "R2"
                << "R2"
                << ">" << true << true;
        // Before the first Enter on the switch menu, S2 replaces the whole text with S2>, with no
        // break, and sends only End. It turns the switch menu off and keeps waiting for the first
        // Enter, with no synthetic Up.
        QTest::newRow("S2 before the first Enter") << "*S2"
                                                   << "*S2"
                                                   << "S2"
                                                   << "#" << true << menuText << switched << "S2>"
                                                   << QList<ConsoleKey> {ConsoleKey::End} << "S2"
                                                   << "S2"
                                                   << ">" << false << false;
        // A router chosen before the first Enter switches device and host name, but leaves the
        // text, the suffix and the switch menu alone.
        QTest::newRow("router before the first Enter leaves the text")
                << "*R2"
                << "*R2"
                << "R2"
                << "#" << true << "press enter to begin" << switched << "-" << QList<ConsoleKey> {}
                << "R2"
                << "R2"
                << "#" << false << true;
        // Combo text that is not the placeholder lets the earlier marked choice in the host name
        // decide, so R9 still switches to R2.
        QTest::newRow("typed text with an earlier marked choice")
                << "R9"
                << "*R2"
                << "R2"
                << ">" << false << transcript << switched << transcript + "R2>\r\n"
                << upEnd << "R2"
                << "R2"
                << ">" << true << true;
    }
    void selectAndExit()
    {
        QFETCH(QString, comboText);
        QFETCH(QString, hostName);
        QFETCH(QString, instructionDevice);
        QFETCH(QString, startPrompt);
        QFETCH(bool, awaitingFirstEnter);
        QFETCH(QString, consoleText);
        QFETCH(int, outcome);
        QFETCH(QString, newConsoleText);
        QFETCH(QList<ConsoleKey>, keys);
        QFETCH(QString, hostAfter);
        QFETCH(QString, deviceAfter);
        QFETCH(QString, suffixAfter);
        QFETCH(bool, syntheticUp);
        QFETCH(bool, switchMenuAfter);

        LabExercise lab;
        lab.ConsoleDevice = QStringLiteral("R1");
        lab.PromptHostName = hostName;
        lab.PromptSuffix = QStringLiteral("#");
        lab.InstructionDevice = instructionDevice;
        lab.InstructionStartPrompt = startPrompt;
        lab.AwaitingFirstEnter = awaitingFirstEnter;
        lab.SwitchMenuActive = true;

        // The result carries the outcome, the new console text if any, and the keys to send.
        const deviceswitch::Result result
                = deviceswitch::selectAndExit(lab, comboText, consoleText);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.consoleText.value_or(QStringLiteral("-")), newConsoleText);
        QCOMPARE(result.keys, keys);
        QCOMPARE(lab.PromptHostName, hostAfter);
        QCOMPARE(lab.ConsoleDevice, deviceAfter);
        QCOMPARE(lab.PromptSuffix, suffixAfter);
        QCOMPARE(lab.SyntheticUpPending, syntheticUp);
        QCOMPARE(lab.SwitchMenuActive, switchMenuAfter);
        QCOMPARE(lab.AwaitingFirstEnter, awaitingFirstEnter);
        // When a new text is returned past the first Enter, DeviceSwitchText holds that text
        // without its final CRLF.
        if (result.consoleText && !awaitingFirstEnter)
            QCOMPARE(lab.DeviceSwitchText + QStringLiteral("\r\n"), *result.consoleText);
    }

    // Answers show no name for S1 and S3. S2, and any other name in any case, stays as given.
    void answerDeviceName_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("shown");
        QTest::newRow("router") << "R1"
                                << "R1";
        QTest::newRow("S1") << "S1"
                            << "";
        QTest::newRow("S3") << "S3"
                            << "";
        QTest::newRow("S2 keeps its name") << "S2"
                                           << "S2";
        QTest::newRow("lower-case s1 is a name") << "s1"
                                                 << "s1";
    }
    void answerDeviceName()
    {
        QFETCH(QString, device);
        QFETCH(QString, shown);
        QCOMPARE(labanswers::answerDeviceName(device), shown);
    }

    void commandLinesOfOneInstruction()
    {
        // Rows for instruction 10 include ref1 given as the string "10" as well as the number. Row
        // 2 belongs to instruction 11.
        const QList<LabRow> rows {commandRow(1, "enable", ">", 10),
                commandRow(2, "show clock", "#", 11), commandRow(3, "k", "Null", 10),
                commandRow(4, "vlan 5", "null", QStringLiteral("10")),
                commandRow(5, "exit", "(config)#", 10)};
        // Each line is device, prompt and command, in row order. A prompt of exactly Null is left
        // out, so k gives R1k, while lower-case null is kept as text, giving R1nullvlan 5.
        QCOMPARE(labanswers::commandLines(QStringLiteral("R1"), 10, rows),
                (QStringList {"R1>enable", "R1k", "R1nullvlan 5", "R1(config)#exit"}));
        // An empty device name leaves only the prompt. An instruction with no rows gives an empty
        // list.
        QCOMPARE(labanswers::commandLines(QString(), 11, rows), (QStringList {"#show clock"}));
        QVERIFY(labanswers::commandLines(QStringLiteral("R1"), 12, rows).isEmpty());
    }

    void answerTextsHaveHeadingAndDashes()
    {
        // The text is a heading, CRLF, then 49 dashes for one instruction or 61 for the whole
        // sublab, then the lines joined by CRLF. With no lines, nothing follows the dashes.
        QCOMPARE(labanswers::answerText(
                         labanswers::AnswerKind::Instruction, {"R1>enable", "R1#show clock"}),
                QStringLiteral("Commands to execute this Instruction:\r\n"
                               "-------------------------------------------------\r\n"
                               "R1>enable\r\nR1#show clock"));
        QCOMPARE(labanswers::answerText(labanswers::AnswerKind::FullSublab, {}),
                QStringLiteral("List of Commands corresponding to this Sublab:\r\n"
                               "-------------------------------------------------------------"));
    }

    void flashCardHeadingMarker_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("shown");
        // Only the exact lower-case nill hides the heading; an empty heading is still shown.
        QTest::newRow("nill hides") << "nill" << false;
        QTest::newRow("empty shows") << "" << true;
        QTest::newRow("text shows") << "Static routing" << true;
        QTest::newRow("Nill is text") << "Nill" << true;
        QTest::newRow("nil is text") << "nil" << true;
    }
    void flashCardHeadingMarker()
    {
        QFETCH(QString, heading);
        QFETCH(bool, shown);
        const FlashCard card {QString(), heading};
        QCOMPARE(card.hasHeading(), shown);
    }
};

QTEST_GUILESS_MAIN(TestLabAidRules)
#include "tst_labaidrules.moc"
