/*
 * Tests the lab aid windows (network diagram, answer, flash card and score) through a
 * WindowManager of their own. A ConsoleDouble stands in for frmLabPractise and a plain widget for
 * frmMain. initTestCase builds an SQLite lab database, ODBC sources for it and for a missing file,
 * and the diagram and logo pictures. Before each test, init resets the shared exercise record and
 * makes a fresh manager, which cleanup destroys. Tests open the console first, then drive the aid
 * with mouse and key events, checking the record from labExercise() and what the double recorded.
 */
#include "labs/aids/DeviceSwitch.h"
#include "labs/aids/FlashCard.h"
#include "labs/aids/LabAidWindows.h"
#include "labs/aids/LabAnswers.h"
#include "labs/console/ConsoleFont.h"
#include "labs/console/ConsoleLink.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace vornpro;

namespace {

// The dash rules under the one-instruction heading (49) and the full-sublab heading (61); both
// headings end in CRLF.
const QString dashes49 = QString(49, u'-');
const QString dashes61 = QString(61, u'-');
const QString instructionHeading = QStringLiteral("Commands to execute this Instruction:\r\n");
const QString fullHeading = QStringLiteral("List of Commands corresponding to this Sublab:\r\n");

// A stand-in for the console window: records what the aids do to it.
class ConsoleDouble : public QWidget, public ConsoleLink
{
public:
    // text is what consoleText returns and what replaceConsoleText overwrites. keys gathers every
    // sendConsoleKeys call in order. focusRequests counts focusConsole calls, which
    // expectConsoleGivenBack checks.
    QString text;
    QList<ConsoleKey> keys;
    int focusRequests = 0;

    QString consoleText() const override { return text; }
    void replaceConsoleText(const QString &newText) override { text = newText; }
    void sendConsoleKeys(const QList<ConsoleKey> &sent) override { keys += sent; }
    void focusConsole() override { ++focusRequests; }
};

// The lab database of these tests. Instructions and commands are stored out of key order, so
// that stored order and key order can be told apart.
QStringList labDatabaseStatements()
{
    // instructions.ref names a sublab index, and comrestble.ref1 names an instruction index. Two
    // sublabs (1 and 4) share the name Two routers. Sublab 2's diagram file is never written,
    // sublab 3 has an empty heading, and sublab 6's instruction key 40000 is above the qint16
    // maximum of 32767.
    return {
            "CREATE TABLE labs([index] INTEGER, labname TEXT)",
            "CREATE TABLE sublab([index] INTEGER, sublabnane TEXT, netdiagram TEXT, ref INTEGER, "
            "cardtext TEXT, cardheading TEXT, description TEXT)",
            "CREATE TABLE instructions([index] INTEGER, instruction TEXT, ref INTEGER, "
            "flashcard TEXT, extra TEXT, device TEXT)",
            "CREATE TABLE comrestble([index] INTEGER, command TEXT, response TEXT, comprompt TEXT, "
            "resprompt TEXT, extra TEXT, ref1 INTEGER)",
            "INSERT INTO labs VALUES (1, 'Routing')",
            "INSERT INTO sublab VALUES (1, 'Two routers', 'diagrams/two.png', 1, "
            "'Static routes tell a router' || char(13) || char(10) || 'where distant networks "
            "are.',"
            " 'Static routing', 'Connect two routers')",
            "INSERT INTO sublab VALUES (2, 'Switch first', 'diagrams/none.png', 1, 'Menus', "
            "'nill', "
            "'Start on a switch')",
            "INSERT INTO sublab VALUES (3, 'Empty heading', 'nill', 1, 'Only text', '', '')",
            "INSERT INTO sublab VALUES (4, 'Two routers', 'diagrams/other.png', 1, 'second', 'x', "
            "'same name')",
            "INSERT INTO sublab VALUES (6, 'Big keys', 'nill', 1, 'nill', 'nill', '')",
            "INSERT INTO instructions VALUES (20, 'Enable R2', 1, '', '', 'R2')",
            "INSERT INTO instructions VALUES (10, 'Enable R1', 1, '', '', 'R1')",
            "INSERT INTO instructions VALUES (30, 'Look around', 1, '', '', 'R1')",
            "INSERT INTO instructions VALUES (40, 'Menu', 2, '', '', 'S1')",
            "INSERT INTO instructions VALUES (41, 'Other switch', 2, '', '', 'S3')",
            "INSERT INTO instructions VALUES (42, 'Third switch', 2, '', '', 'S2')",
            "INSERT INTO instructions VALUES (40000, 'Too big', 6, '', '', 'R1')",
            "INSERT INTO comrestble VALUES (102, 'configure terminal', 'nill', '#', '(config)#', "
            "'', "
            "10)",
            "INSERT INTO comrestble VALUES (101, 'enable', 'nill', '>', '#', '', 10)",
            "INSERT INTO comrestble VALUES (202, 'show version', 'Version 1', '#', '#', '', 20)",
            "INSERT INTO comrestble VALUES (201, 'enable', 'nill', '>', '#', '', 20)",
            "INSERT INTO comrestble VALUES (401, 'k', 'nill', 'Null', '>', '', 40)",
            "INSERT INTO comrestble VALUES (402, 'show vlan', 'VLAN 1', '>', '>', '', 40)",
            "INSERT INTO comrestble VALUES (411, 'enable', 'nill', 'Null', '#', '', 41)",
            "INSERT INTO comrestble VALUES (422, 'vlan 5', 'nill', 'null', '#', '', 42)",
            "INSERT INTO comrestble VALUES (421, 'enable', 'nill', '>', '#', '', 42)",
    };
}

// vornlab reaches the test database; vornlab_missing names a file that is never created.
const QString labDataSource = QStringLiteral("vornlab");
const QString missingDataSource = QStringLiteral("vornlab_missing");

// The test's private ODBC user file: one data source on the test database and one on a file
// that does not exist. The SQLite driver reads the file from Database; NoCreat keeps a missing
// file missing. The driver is named as the system's driver list names it.
bool writeDataSources(const QString &databaseFile, const QString &missingFile)
{
    // Writes whatever file ODBCINI names. If the variable is unset or the file cannot be opened,
    // nothing is written and initTestCase fails.
    QFile ini(qEnvironmentVariable("ODBCINI"));
    if (ini.fileName().isEmpty() || !ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // One section per source, with the same path under both Database and DBQ.
    const auto section = [](const QString &name, const QString &file) {
        return QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nDBQ=%2\nNoCreat=1\n\n")
                .arg(name, file);
    };
    ini.write((section(labDataSource, databaseFile) + section(missingDataSource, missingFile))
                      .toUtf8());
    return true;
}

void writePicture(const QString &path, QSize size)
{
    // The folder is created first, since diagrams/ and program/ do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Saved as PNG whatever the name says: the picture loader goes by the content.
    QVERIFY(image.save(path, "PNG"));
}

QString pdfText(const QString &pdfFile)
{
    QProcess pdftotext;
    // With - as its second argument, pdftotext writes the text to standard output. The process
    // gets at most 30 seconds.
    pdftotext.start(QStringLiteral("pdftotext"), {pdfFile, QStringLiteral("-")});
    // This marker matches no expected text, so a failed run fails the comparison.
    if (!pdftotext.waitForFinished(30000))
        return QStringLiteral("<pdftotext failed>");
    // simplified() turns line breaks into single spaces and trims both ends, so a two-line card
    // compares as one line.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

class TestLabAidWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TemporaryWorkingFolder> m_folder;
    // A new manager per test, so no aid window carries over between tests.
    std::unique_ptr<WindowManager> m_manager;
    // Points at the 120×60 picture and is put into every exercise record by setTwoRouterExercise.
    QString m_logoPath;

    // The manager builds frmLabPractise as the ConsoleDouble registered in init, which is what the
    // static_cast relies on. The text is set before any aid reads it.
    ConsoleDouble *openConsole(const QString &text = QString())
    {
        auto *console = static_cast<ConsoleDouble *>(m_manager->show("frmLabPractise"));
        console->text = text;
        // An aid is opened with the console disabled.
        console->setEnabled(false);
        return console;
    }
    ConsoleDouble *console() const
    {
        return static_cast<ConsoleDouble *>(m_manager->find("frmLabPractise"));
    }
    template<class T>
    T *control(const QString &window, const QString &name) const
    {
        // Null when the window is not open, so tests can also check that a window has gone.
        QWidget *w = m_manager->find(window);
        return w ? w->findChild<T *>(name) : nullptr;
    }
    void click(const QString &window, const QString &button)
    {
        auto *b = control<QPushButton>(window, button);
        QVERIFY2(b, qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Makes a real choice: opens the list, finds the exact entry and clicks its row in the list's
    // viewport, then waits for the list to close. Picking this way sets the device; typing does
    // not.
    void chooseDevice(const QString &entry)
    {
        auto *combo = control<QComboBox>("frmLabNetDgm", "Combo1");
        combo->showPopup();
        const int row = combo->findText(entry, Qt::MatchExactly);
        QVERIFY2(row >= 0, qPrintable(entry));
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(combo->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
    }
    void expectConsoleGivenBack()
    {
        // After an aid closes, the console must be enabled and must have been asked for focus at
        // least once.
        QVERIFY(console()->isEnabled());
        QVERIFY(console()->focusRequests >= 1);
    }
    void setTwoRouterExercise()
    {
        // labExercise() is one shared record, so it is reset whole before each test. It has three
        // instructions with keys 10, 20 and 30 and upper bound 2; instruction number 1 maps to key
        // 10, whose device is R1.
        LabExercise &lab = labExercise();
        lab = LabExercise {};
        lab.LabDataSourceName = labDataSource;
        lab.LabDataSourcePassword = QString();
        lab.LogoPicturePath = m_logoPath;
        lab.CurrentSublabName = QStringLiteral("Two routers");
        lab.InstructionIndexes = {10, 20, 30};
        lab.InstructionUpperBound = 2;
        lab.CurrentInstructionNumber = 1;
        lab.LabDevices = {QStringLiteral("R1"), QStringLiteral("R2")};
        lab.LabDeviceCount = 2;
        lab.InstructionDevice = QStringLiteral("R1");
        lab.ConsoleDevice = lab.PromptHostName = QStringLiteral("R1");
        lab.PromptSuffix = QStringLiteral(">");
        lab.InstructionStartPrompt = QStringLiteral(">");
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::scriptDialogs();
        m_folder = std::make_unique<test::TemporaryWorkingFolder>();
        // The same file name sits under absent/, where the missing source points.
        const QString database = m_folder->filePath("commandsbackup_vorn.mdb");
        QVERIFY(test::runStatements(database, labDatabaseStatements()));
        QVERIFY(writeDataSources(database, m_folder->filePath("absent/commandsbackup_vorn.mdb")));
        // diagrams/two.png is sublab 1's diagram; diagrams/none.png, sublab 2's diagram, is left
        // unwritten.
        writePicture(m_folder->filePath("diagrams/two.png"), {300, 200});
        m_logoPath = m_folder->filePath("program/simulator-logo.gif");
        writePicture(m_logoPath, {120, 60});
    }

    void init()
    {
        Dialogs::clearShown();
        setTwoRouterExercise();
        m_manager = std::make_unique<WindowManager>();
        registerLabAidWindows(*m_manager);
        // frmLabPractise is built as a ConsoleDouble, so tests can read what the aids did to it.
        m_manager->registerWindow(
                "frmLabPractise", [](WindowManager &) { return new ConsoleDouble; });
        // frmMain stands for the simulator, which closing the score brings back.
        m_manager->registerWindow("frmMain", [](WindowManager &) { return new QWidget; });
    }
    void cleanup() { m_manager.reset(); }

    // Network diagram

    void diagramLoadsAtItsOwnSize()
    {
        // The diagram's label takes the picture's own 300×200 size, and the logo keeps its 120×60.
        openConsole();
        QWidget *window = m_manager->show("frmLabNetDgm");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Two routers"));
        auto *diagram = control<QLabel>("frmLabNetDgm", "Image1");
        QCOMPARE(diagram->pixmap().size(), QSize(300, 200));
        QCOMPARE(diagram->size(), QSize(300, 200));
        QCOMPARE(control<QLabel>("frmLabNetDgm", "Picture1")->pixmap().size(), QSize(120, 60));
        QCOMPARE(control<QComboBox>("frmLabNetDgm", "Combo1")->currentText(),
                QStringLiteral("devices"));
        QCOMPARE(control<QLabel>("frmLabNetDgm", "Label1")->text(),
                QStringLiteral("Select the Device to Configure it"));
        // && shows as one ampersand; the single & marks the shortcut.
        QCOMPARE(control<QPushButton>("frmLabNetDgm", "Command1")->text(),
                QStringLiteral("&Select && Exit"));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void diagramThatCannotBeLoadedShowsANote()
    {
        // Switch first's diagram, diagrams/none.png, does not exist, so the label names the path
        // instead of showing a picture, with no dialog.
        labExercise().CurrentSublabName = QStringLiteral("Switch first");
        openConsole();
        QVERIFY(m_manager->show("frmLabNetDgm"));
        auto *diagram = control<QLabel>("frmLabNetDgm", "Image1");
        QVERIFY(diagram->pixmap().isNull());
        QVERIFY(diagram->text().contains("diagrams/none.png"));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void deviceListIsRebuiltAtEveryDropDown()
    {
        labExercise().InstructionDevice = QStringLiteral("R2");
        openConsole();
        m_manager->show("frmLabNetDgm");
        auto *combo = control<QComboBox>("frmLabNetDgm", "Combo1");
        // Opening twice must give the same two entries, not four, with the placeholder still
        // shown.
        for (int opening = 0; opening < 2; ++opening) {
            combo->showPopup();
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(0), QStringLiteral("R1"));
            QCOMPARE(combo->itemText(1), QStringLiteral("*R2"));
            QCOMPARE(combo->currentText(), QStringLiteral("devices"));
            combo->hidePopup();
        }
        // The list follows the record: a device added meanwhile shows at the next drop-down.
        labExercise().LabDevices[2] = QStringLiteral("S1");
        labExercise().LabDeviceCount = 3;
        combo->showPopup();
        QCOMPARE(combo->count(), 3);
        combo->hidePopup();
    }

    void switchesToTheMarkedDeviceOnly()
    {
        LabExercise &lab = labExercise();
        lab.InstructionDevice = QStringLiteral("R2");
        lab.PromptSuffix = QStringLiteral("#");
        const QString transcript = QStringLiteral("press enter to begin\r\nR1>enable\r\nR1#\r\n");
        ConsoleDouble *console = openConsole(transcript);
        m_manager->show("frmLabNetDgm");

        // A list choice sets ConsoleDevice at once. Select & Exit then refuses the unmarked R1
        // with one dialog and keeps the diagram open, with the console found enabled, the text and
        // suffix unchanged and no keys sent.
        chooseDevice("R1");
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("R1"));
        click("frmLabNetDgm", "Command1");
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text,
                QStringLiteral("Please select appropriate device (denoted by *)"));
        QCOMPARE(Dialogs::shown().first().title, QStringLiteral("Select Device"));
        QVERIFY(m_manager->find("frmLabNetDgm"));
        QVERIFY(console->isEnabled());
        QCOMPARE(console->text, transcript);
        QVERIFY(console->keys.isEmpty());
        QCOMPARE(lab.PromptSuffix, QStringLiteral("#"));

        // The marked choice appends R2's prompt line, sends Up and End, closes the diagram and
        // gives the console back. The star is dropped and the suffix is taken from the start
        // prompt.
        chooseDevice("*R2");
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("*R2"));
        click("frmLabNetDgm", "Command1");
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        QCOMPARE(console->text, transcript + QStringLiteral("R2>\r\n"));
        QCOMPARE(console->keys, (QList<ConsoleKey> {ConsoleKey::Up, ConsoleKey::End}));
        expectConsoleGivenBack();
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("R2"));
        QCOMPARE(lab.PromptHostName, QStringLiteral("R2"));
        QCOMPARE(lab.PromptSuffix, QStringLiteral(">"));
        QVERIFY(lab.SyntheticUpPending);
    }

    void switchesToASwitchWithoutHostName()
    {
        LabExercise &lab = labExercise();
        lab.LabDevices[2] = QStringLiteral("S1");
        lab.LabDeviceCount = 3;
        lab.InstructionDevice = QStringLiteral("S1");
        // S1 has no host name, and here no start prompt either, so only a CRLF is appended.
        lab.InstructionStartPrompt = QString();
        ConsoleDouble *console = openConsole(QStringLiteral("R1>enable\r\nR1#\r\n"));
        m_manager->show("frmLabNetDgm");
        chooseDevice("*S1");
        click("frmLabNetDgm", "Command1");
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        QCOMPARE(console->text, QStringLiteral("R1>enable\r\nR1#\r\n\r\n"));
        QCOMPARE(lab.PromptHostName, QString());
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("S1"));
    }

    void switchToS2BeforeTheFirstEnterReplacesTheText()
    {
        LabExercise &lab = labExercise();
        lab.CurrentSublabName = QStringLiteral("Switch first");
        lab.LabDevices = {QStringLiteral("S1"), QStringLiteral("S3"), QStringLiteral("S2")};
        lab.LabDeviceCount = 3;
        lab.InstructionDevice = QStringLiteral("S2");
        lab.ConsoleDevice = QStringLiteral("S1");
        lab.PromptHostName = lab.PromptSuffix = QString();
        lab.InstructionStartPrompt = QString();
        // Before the first Enter, with the switch menu on, choosing S2 replaces the whole menu
        // text.
        lab.SwitchMenuActive = true;
        lab.AwaitingFirstEnter = true;
        ConsoleDouble *console = openConsole(QStringLiteral(
                "Only Command line option is enabled\r\n[M] Menus\r\n[k] Command Line\r\n"
                "[i] Ip Configuration\r\n[p] Console Password\r\nEnter Selection:"));
        m_manager->show("frmLabNetDgm");
        chooseDevice("*S2");
        click("frmLabNetDgm", "Command1");
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        QCOMPARE(console->text, QStringLiteral("S2>"));
        QCOMPARE(console->keys, QList<ConsoleKey> {ConsoleKey::End});
        expectConsoleGivenBack();
        QCOMPARE(lab.PromptSuffix, QStringLiteral(">"));
        QVERIFY(!lab.SwitchMenuActive);
        QVERIFY(lab.AwaitingFirstEnter);
    }

    void selectAndExitWithoutAChoiceOnlyCloses()
    {
        ConsoleDouble *console = openConsole(QStringLiteral("R1>\r\n"));
        m_manager->show("frmLabNetDgm");
        auto *combo = control<QComboBox>("frmLabNetDgm", "Combo1");
        // Typing into the edit field is no choice.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "R2");
        QCOMPARE(labExercise().ConsoleDevice, QStringLiteral("R1"));
        // With the placeholder back, Select & Exit only closes: no text, no keys and no dialog.
        combo->setEditText("devices");
        click("frmLabNetDgm", "Command1");
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        QCOMPARE(console->text, QStringLiteral("R1>\r\n"));
        QVERIFY(console->keys.isEmpty());
        expectConsoleGivenBack();
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void typedDeviceIsNoChoice_data()
    {
        QTest::addColumn<bool>("pressEnter");
        QTest::newRow("typed, then Select & Exit") << false;
        QTest::newRow("typed, Enter, then Select & Exit") << true;
    }

    // Once the list has been opened, the edit field completes "*" to the marked device; what is
    // typed there is still no choice: only the list's entries move the console.
    void typedDeviceIsNoChoice()
    {
        QFETCH(bool, pressEnter);
        LabExercise &lab = labExercise();
        lab.InstructionDevice = QStringLiteral("R2");
        ConsoleDouble *console = openConsole(QStringLiteral("R1>\r\n"));
        QWidget *window = m_manager->show("frmLabNetDgm");
        // The window must be active for key events to reach the combo's edit field.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *combo = control<QComboBox>("frmLabNetDgm", "Combo1");
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // Escape closes the list without making a choice.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());

        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "*");
        QCOMPARE(combo->currentText(), QStringLiteral("*R2"));
        if (pressEnter)
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // Whether or not Enter was pressed, the typed *R2 is refused with the wrong-device
        // message, and nothing switches.
        click("frmLabNetDgm", "Command1");

        QCOMPARE(lab.ConsoleDevice, QStringLiteral("R1"));
        QCOMPARE(lab.PromptHostName, QStringLiteral("R1"));
        QCOMPARE(console->text, QStringLiteral("R1>\r\n"));
        QVERIFY(console->keys.isEmpty());
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, deviceswitch::wrongDeviceMessage);

        // A choice from the list still counts, by mouse or by keyboard.
        if (pressEnter) {
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            // Making row 1 current and pressing Return in the list is as much a choice as a mouse
            // click; the next Select & Exit appends R2>.
            combo->view()->setCurrentIndex(combo->model()->index(1, 0));
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QTRY_VERIFY(!combo->view()->isVisible());
        } else {
            chooseDevice("*R2");
        }
        QCOMPARE(lab.ConsoleDevice, QStringLiteral("*R2"));
        click("frmLabNetDgm", "Command1");
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        QCOMPARE(console->text, QStringLiteral("R1>\r\nR2>\r\n"));
    }

    void closeBoxGivesTheConsoleBackWithoutSwitching()
    {
        labExercise().InstructionDevice = QStringLiteral("R2");
        ConsoleDouble *console = openConsole(QStringLiteral("R1>\r\n"));
        QWidget *window = m_manager->show("frmLabNetDgm");
        chooseDevice("*R2");
        // Closing with the close box skips the switch: no text and no keys, and the suffix stays
        // at the > that setTwoRouterExercise gave it.
        window->close();
        QVERIFY(!m_manager->find("frmLabNetDgm"));
        expectConsoleGivenBack();
        QCOMPARE(console->text, QStringLiteral("R1>\r\n"));
        QVERIFY(console->keys.isEmpty());
        // The list choice has set the device already, as it always did.
        QCOMPARE(labExercise().ConsoleDevice, QStringLiteral("*R2"));
        QCOMPARE(labExercise().PromptSuffix, QStringLiteral(">"));
    }

    // Every aid when the lab database cannot be reached

    void unreachableDatabase_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("staysOpen");
        // The diagram stays open after its warning; the answer and the flash card close by
        // themselves.
        QTest::newRow("diagram") << "frmLabNetDgm"
                                 << "The network diagram" << true;
        QTest::newRow("answer") << "frmShowAnswer"
                                << "The answer" << false;
        QTest::newRow("flash card") << "frmFlashCard"
                                    << "The flash card" << false;
    }
    void unreachableDatabase()
    {
        QFETCH(QString, window);
        QFETCH(QString, what);
        QFETCH(bool, staysOpen);
        // The source points at a file that never exists, so every aid fails to read the database.
        labExercise().LabDataSourceName = missingDataSource;
        openConsole(QStringLiteral("R1>\r\n"));
        QWidget *shown = m_manager->show(window);
        QVERIFY(shown);
        QCOMPARE(Dialogs::shown().size(), 1);
        // Exactly one warning is shown, starting with the aid's name and naming both the missing
        // file and the source.
        QVERIFY(Dialogs::shown().first().text.startsWith(what + " cannot be shown"));
        // The warning names the missing file.
        QVERIFY2(Dialogs::shown().first().text.contains(
                         QStringLiteral(
                                 "The lab database \"%1\" of the data source \"%2\" is missing")
                                 .arg(m_folder->filePath("absent/commandsbackup_vorn.mdb"),
                                         missingDataSource)),
                qPrintable(Dialogs::shown().first().text));
        // The warning carries no PWD text.
        QVERIFY(!Dialogs::shown().first().text.contains("PWD"));
        if (staysOpen) {
            QVERIFY(m_manager->find(window));
            shown->close();
        }
        // QTRY waits because the answer and flash card close themselves after the warning.
        QTRY_VERIFY(!m_manager->find(window));
        expectConsoleGivenBack();
    }

    // Lab answers

    void answerTexts_data()
    {
        QTest::addColumn<QString>("sublab");
        QTest::addColumn<int>("instructionNumber");
        QTest::addColumn<QString>("instructionDevice");
        QTest::addColumn<QString>("instructionAnswer");
        QTest::addColumn<QString>("fullAnswer");
        // Instruction 2 maps to key 20. Its commands are stored 202 first but listed in key order:
        // R2>enable, then R2#show version. The full answer lists instruction 20 before 10, as
        // stored, and instruction 30 adds no lines.
        const QString twoRoutersFull = fullHeading + dashes61
                + "\r\nR2>enable\r\nR2#show version\r\nR1>enable\r\nR1#configure terminal";
        QTest::newRow("first instruction")
                << "Two routers" << 1 << "R1"
                << instructionHeading + dashes49 + "\r\nR1>enable\r\nR1#configure terminal"
                << twoRoutersFull;
        QTest::newRow("second instruction")
                << "Two routers" << 2 << "R2"
                << instructionHeading + dashes49 + "\r\nR2>enable\r\nR2#show version"
                << twoRoutersFull;
        QTest::newRow("instruction without commands")
                << "Two routers" << 3 << "R1" << instructionHeading + dashes49 << twoRoutersFull;
        // S1 and S3 get no name in answers, so row 401 shows only k, its Null prompt being left
        // out. Row 402 shows >show vlan, and S3's row shows only enable.
        QTest::newRow("switches S1, S3 and S2")
                << "Switch first" << 1 << "S1"
                << instructionHeading + dashes49 + "\r\nk\r\n>show vlan"
                << fullHeading + dashes61
                        + "\r\nk\r\n>show vlan\r\nenable\r\nS2>enable\r\nS2nullvlan 5";
    }
    void answerTexts()
    {
        QFETCH(QString, sublab);
        QFETCH(int, instructionNumber);
        QFETCH(QString, instructionDevice);
        QFETCH(QString, instructionAnswer);
        QFETCH(QString, fullAnswer);
        LabExercise &lab = labExercise();
        lab.CurrentSublabName = sublab;
        // This list decides which instruction keys belong to the sublab.
        lab.InstructionIndexes
                = sublab == "Two routers" ? QList<qint16> {10, 20, 30} : QList<qint16> {40, 41, 42};
        lab.CurrentInstructionNumber = qint16(instructionNumber);
        lab.InstructionDevice = instructionDevice;
        // A host name set by a command does not change the device named in the answers.
        lab.PromptHostName = QStringLiteral("Core");

        // The two read functions are checked directly first, then the same texts through the
        // window.
        const Result<QString> instruction = labanswers::readInstructionAnswer(lab);
        QVERIFY(instruction.ok());
        QCOMPARE(instruction.value(), instructionAnswer);
        qint16 sublabIndex = 0;
        const Result<QString> full = labanswers::readFullAnswer(lab, sublabIndex);
        QVERIFY(full.ok());
        QCOMPARE(full.value(), fullAnswer);

        openConsole();
        QWidget *window = m_manager->show("frmShowAnswer");
        QCOMPARE(window->windowTitle(), sublab);
        auto *text = control<QPlainTextEdit>("frmShowAnswer", "Text1");
        // The window reads its text back with \n where the answer has CRLF, so expected texts are
        // converted before comparing.
        const auto shown = [](const QString &crlf) { return QString(crlf).replace("\r\n", "\n"); };
        QCOMPARE(text->toPlainText(), shown(instructionAnswer));
        // Command2 shows the full answer and Command3 the instruction's; pressing either twice
        // changes nothing.
        for (int press = 0; press < 2; ++press) {
            click("frmShowAnswer", "Command2");
            QCOMPARE(text->toPlainText(), shown(fullAnswer));
        }
        for (int press = 0; press < 2; ++press) {
            click("frmShowAnswer", "Command3");
            QCOMPARE(text->toPlainText(), shown(instructionAnswer));
        }
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void fullAnswerFindsTheFirstSublabOfTheName()
    {
        // "Two routers" is stored twice; the first (index 1) has the instructions.
        qint16 sublabIndex = 0;
        // sublabIndex is an in-out argument, set to the sublab that was found.
        const Result<QString> full = labanswers::readFullAnswer(labExercise(), sublabIndex);
        QVERIFY(full.ok());
        QCOMPARE(sublabIndex, qint16(1));
        // A name that no sublab has keeps the index found before.
        labExercise().CurrentSublabName = QStringLiteral("No such sublab");
        const Result<QString> again = labanswers::readFullAnswer(labExercise(), sublabIndex);
        QVERIFY(again.ok());
        QCOMPARE(again.value(), full.value());
        QCOMPARE(sublabIndex, qint16(1));
    }

    // Instruction key 40000 of sublab 6 does not fit in qint16. Asking for the full answer gives
    // one dialog containing Overflow, keeps the shown text and leaves the window open.
    void fullAnswerWithAKeyAbove32767IsReported()
    {
        labExercise().CurrentSublabName = QStringLiteral("Big keys");
        openConsole();
        m_manager->show("frmShowAnswer");
        auto *text = control<QPlainTextEdit>("frmShowAnswer", "Text1");
        const QString before = text->toPlainText();
        click("frmShowAnswer", "Command2");
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shown().first().text.contains("Overflow"));
        QCOMPARE(text->toPlainText(), before);
        QVERIFY(m_manager->find("frmShowAnswer"));
    }

    // The answer window does not use LogoPicturePath. With no simulator-logo.gif in the current
    // folder its logo is blank, with no text or dialog. A file written there shows at its 80×40
    // size on the next show, and is then removed for later tests.
    void answerLogoComesFromTheWorkingFolder()
    {
        openConsole();
        m_manager->show("frmShowAnswer");
        auto *logo = control<QLabel>("frmShowAnswer", "Picture1");
        QVERIFY(logo->pixmap().isNull());
        QVERIFY(logo->text().isEmpty());
        QVERIFY(Dialogs::shown().isEmpty());
        m_manager->close("frmShowAnswer");

        writePicture(QDir::current().filePath("simulator-logo.gif"), {80, 40});
        m_manager->show("frmShowAnswer");
        QCOMPARE(control<QLabel>("frmShowAnswer", "Picture1")->pixmap().size(), QSize(80, 40));
        QVERIFY(QFile::remove(QDir::current().filePath("simulator-logo.gif")));
    }

    void closingAnAidGivesTheConsoleBack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("byCloseBox");
        // Four rows: each of the two aids, closed either by Command1 or by its close box.
        for (const char *window : {"frmShowAnswer", "frmFlashCard"}) {
            QTest::addRow("%s Close", window) << window << false;
            QTest::addRow("%s close box", window) << window << true;
        }
    }
    void closingAnAidGivesTheConsoleBack()
    {
        QFETCH(QString, window);
        QFETCH(bool, byCloseBox);
        openConsole();
        QWidget *aid = m_manager->show(window);
        // The console stays disabled while the aid is open.
        QVERIFY(!console()->isEnabled());
        if (byCloseBox)
            aid->close();
        else
            click(window, "Command1");
        QVERIFY(!m_manager->find(window));
        expectConsoleGivenBack();
    }

    // The texts of commands show in the console's fixed-pitch font, and the fixed windows hold
    // their content whole: a card of 15 lines of 81 characters (the shipped cards' largest), an
    // answer line of 78 characters, the score's labels.
    void fixedWindowsHoldTheirContent()
    {
        // Each of the 15 lines is 81 copies of one letter, starting with a. The SQL between lines
        // closes the quote and concatenates char(13) || char(10), a CRLF.
        QString card;
        for (int line = 0; line < 15; ++line)
            card += (line ? QStringLiteral("' || char(13) || char(10) || '") : QString())
                    + QString(81, QLatin1Char('a' + line));
        // Row 7 stays in the shared database for the tests that follow.
        QVERIFY(test::runStatements(m_folder->filePath("commandsbackup_vorn.mdb"),
                {QStringLiteral("INSERT INTO sublab VALUES (7, 'Big card', 'nill', 1, '%1', "
                                "'Columns', '')")
                                .arg(card)}));
        labExercise().CurrentSublabName = QStringLiteral("Big card");
        openConsole();
        m_manager->show("frmFlashCard");
        auto *text = control<QTextEdit>("frmFlashCard", "rtfData");
        // 14 breaks, a zero scroll range and 15 layout lines mean that no line wrapped and nothing
        // scrolls.
        QCOMPARE(text->toPlainText().count(QLatin1Char('\n')), 14);
        QVERIFY(isMonospaced(text->font()));
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        QCOMPARE(text->document()->lineCount(), 15); // no line wrapped
        m_manager->close("frmFlashCard");

        labExercise().CurrentSublabName = QStringLiteral("Two routers");
        openConsole();
        m_manager->show("frmShowAnswer");
        auto *answer = control<QPlainTextEdit>("frmShowAnswer", "Text1");
        QVERIFY(isMonospaced(answer->font()));
        // 78 characters fit without any horizontal scroll range.
        answer->setPlainText(QString(78, QLatin1Char('x')));
        QCOMPARE(answer->horizontalScrollBar()->maximum(), 0);
        m_manager->close("frmShowAnswer");

        QWidget *score = m_manager->show("frmScore");
        // Every score label is at least its size hint, and lies inside the window.
        for (QLabel *label : score->findChildren<QLabel *>()) {
            QVERIFY2(label->width() >= label->sizeHint().width()
                            && label->height() >= label->sizeHint().height(),
                    qPrintable(label->objectName()));
            QVERIFY(score->rect().contains(QRect(label->mapTo(score, QPoint()), label->size())));
        }
    }

    // Flash card

    void flashCardHeading_data()
    {
        QTest::addColumn<QString>("sublab");
        QTest::addColumn<QString>("cardText");
        QTest::addColumn<bool>("headingShown");
        QTest::addColumn<QString>("heading");
        // The card text is stored with CRLF and reads back from the QTextEdit with \n.
        QTest::newRow("heading") << "Two routers"
                                 << "Static routes tell a router\nwhere distant networks are."
                                 << true << "Static routing";
        QTest::newRow("nill hides the heading") << "Switch first"
                                                << "Menus" << false << "";
        // An empty heading keeps the label visible, with empty text.
        QTest::newRow("empty heading is shown") << "Empty heading"
                                                << "Only text" << true << "";
    }
    void flashCardHeading()
    {
        QFETCH(QString, sublab);
        QFETCH(QString, cardText);
        QFETCH(bool, headingShown);
        QFETCH(QString, heading);
        labExercise().CurrentSublabName = sublab;
        openConsole();
        QWidget *window = m_manager->show("frmFlashCard");
        QCOMPARE(window->windowTitle(), sublab);
        QCOMPARE(control<QTextEdit>("frmFlashCard", "rtfData")->toPlainText(), cardText);
        auto *label = control<QLabel>("frmFlashCard", "Label1");
        QCOMPARE(label->isVisible(), headingShown);
        if (headingShown)
            QCOMPARE(label->text(), heading);
    }

    void flashCardEditsAreNeverStored()
    {
        openConsole();
        m_manager->show("frmFlashCard");
        auto *card = control<QTextEdit>("frmFlashCard", "rtfData");
        // The card can be edited, yet closing and reopening shows the stored text, and
        // readFlashCard finds no trace of the edit.
        QVERIFY(!card->isReadOnly());
        card->moveCursor(QTextCursor::End);
        QTest::keyClicks(card, " Noted.");
        QVERIFY(card->toPlainText().endsWith("Noted."));
        click("frmFlashCard", "Command1");
        m_manager->show("frmFlashCard");
        QCOMPARE(control<QTextEdit>("frmFlashCard", "rtfData")->toPlainText(),
                QStringLiteral("Static routes tell a router\nwhere distant networks are."));
        const Result<FlashCard> stored = readFlashCard(QStringLiteral("Two routers"));
        QVERIFY(stored.ok());
        QVERIFY(!stored.value().text.contains("Noted"));
    }

    void flashCardPrintsTheSelectionOrAll_data()
    {
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no selection prints all")
                << 0 << 0 << "Static routes tell a router where distant networks are.";
        // Position 28 is just past "Static routes tell a router" (27 characters) and its paragraph
        // break. The 14 selected characters are "where distant" plus a space, which simplified()
        // trims.
        QTest::newRow("selection only") << 28 << 14 << "where distant";
    }
    void flashCardPrintsTheSelectionOrAll()
    {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, printed);
        openConsole();
        m_manager->show("frmFlashCard");
        auto *card = control<QTextEdit>("frmFlashCard", "rtfData");
        QTextCursor cursor(card->document());
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
        card->setTextCursor(cursor);

        const QString pdf = QDir::current().filePath("card.pdf");
        // The printer writes a PDF into the current folder, which pdftotext then reads back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(!printFlashCard(*card, printer).isError());
        const QString text = pdfText(pdf);
        QCOMPARE(text, printed);
        // No heading and no page number on the page.
        QVERIFY(!text.contains("Static routing"));
        QVERIFY(QFile::remove(pdf));
    }

    void printButtonGoesThroughThePrintDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("printed"); // empty: no file at all
        QTest::newRow("cancel prints nothing") << false << "";
        QTest::newRow("print to a PDF file") << true << "where distant";
    }
    void printButtonGoesThroughThePrintDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QString, printed);
        openConsole();
        m_manager->show("frmFlashCard");
        auto *card = control<QTextEdit>("frmFlashCard", "rtfData");
        QTextCursor cursor(card->document());
        cursor.setPosition(28);
        cursor.setPosition(42, QTextCursor::KeepAnchor);
        card->setTextCursor(cursor);

        const QString pdf = QDir::current().filePath("dialog.pdf");
        bool sawDialog = false;
        bool pageChoiceOff = false;
        bool offersPdfFile = false;
        // The zero timer fires inside the modal dialog's event loop, once Command2 has opened it.
        // It records what the dialog offers, points the dialog's filename field at the PDF, and
        // accepts or rejects. printers and filename are the object names of the dialog's own child
        // widgets.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            sawDialog = true;
            // The dialog must not offer a choice of page range.
            pageChoiceOff = !dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            // With no printer installed the dialog offers a PDF file.
            auto *printers = dialog->findChild<QComboBox *>("printers");
            auto *fileName = dialog->findChild<QLineEdit *>("filename");
            offersPdfFile = printers && fileName && printers->currentText().contains("PDF");
            if (fileName)
                fileName->setText(pdf);
            if (accept && offersPdfFile)
                dialog->accept();
            else
                dialog->reject();
        });
        click("frmFlashCard", "Command2");
        QVERIFY(sawDialog);
        QVERIFY(pageChoiceOff);
        QVERIFY(offersPdfFile);
        QVERIFY(Dialogs::shown().isEmpty());
        if (printed.isEmpty()) {
            // A cancelled dialog leaves no PDF at all in the current folder.
            QVERIFY(QDir::current().entryList({"*.pdf"}, QDir::Files).isEmpty());
            return;
        }
        QCOMPARE(pdfText(pdf), printed);
        QVERIFY(QFile::remove(pdf));
    }

    // Lab score

    void scoreShowsTheMark()
    {
        LabExercise &lab = labExercise();
        // 2 completed with upper bound 2 gives 6.6, padded with two spaces. The logo here comes
        // from LogoPicturePath, at 120×60.
        lab.CompletedInstructionCount = 2;
        lab.InstructionUpperBound = 2;
        QWidget *window = m_manager->show("frmScore");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Two routers"));
        QCOMPARE(control<QLabel>("frmScore", "Label1")->text(), QStringLiteral("Score"));
        QVERIFY(control<QLabel>("frmScore", "Label1")->font().underline());
        QCOMPARE(control<QLabel>("frmScore", "Label2")->text(), QStringLiteral("You have scored "));
        QCOMPARE(control<QLabel>("frmScore", "Label3")->text(), QStringLiteral("6.6  "));
        QCOMPARE(control<QLabel>("frmScore", "Label5")->text(), QStringLiteral("Of 10"));
        QCOMPARE(control<QLabel>("frmScore", "Picture1")->pixmap().size(), QSize(120, 60));
    }

    void closingTheScoreBringsTheSimulatorBack_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::addColumn<bool>("simulatorOpen");
        QTest::newRow("Close, simulator closed") << false << false;
        QTest::newRow("close box, simulator closed") << true << false;
        QTest::newRow("Close, simulator hidden") << false << true;
    }
    void closingTheScoreBringsTheSimulatorBack()
    {
        QFETCH(bool, byCloseBox);
        QFETCH(bool, simulatorOpen);
        QWidget *simulator = nullptr;
        // load creates frmMain without showing it, and hide makes sure it is not visible.
        if (simulatorOpen) {
            simulator = m_manager->load("frmMain");
            simulator->hide();
        }
        QWidget *score = m_manager->show("frmScore");
        QVERIFY(!m_manager->isVisible("frmMain"));
        if (byCloseBox)
            score->close();
        else
            click("frmScore", "Command1");
        // Either way of closing shows frmMain: it is created if it was not loaded, and the hidden
        // instance is reused if it was.
        QVERIFY(!m_manager->find("frmScore"));
        QVERIFY(m_manager->isVisible("frmMain"));
        if (simulatorOpen)
            QCOMPARE(m_manager->find("frmMain"), simulator);
    }
};

QTEST_MAIN(TestLabAidWindows)
#include "tst_labaidwindows.moc"
