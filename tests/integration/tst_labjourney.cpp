/*
 * Runs a lab end to end through the real program. The lab source in twoRouters is parsed and
 * written as the lab database in a temporary folder. The program is then started, and the
 * simulator's windows are registered on that folder. The single test opens the sublab from the
 * simulator menu and types commands at the console with real key events. It switches device
 * through the network diagram's list and follows the score window back to the simulator, waiting
 * with QTRY_VERIFY wherever a window may appear only after events have been processed.
 */
#include "LabDatabase.h"
#include "LabSource.h"
#include "labs/catalogue/LabCatalogueWindows.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Two routers: the second instruction is done on R2, reached through the network diagram.
const char *const twoRouters = R"(lab 1: Journeys

sublab 10: Two routers
description:
| Bring both routers to privileged mode.
diagram: net.png
card heading: Modes
card: enable moves from user mode to privileged mode.
instruction 1 on R1: Enter privileged mode on R1.
command 1: enable
prompt: >
next prompt: #
instruction 2 on R2: Enter privileged mode on R2.
command 2: enable
prompt: >
next prompt: #
)";

} // namespace

// A learner's whole way through a lab: the simulator from the Exam menu, a sublab from its
// menu, commands typed at the real console over the real data source, the device switch
// through the network diagram, the completion, the score and back to the simulator.
class TestLabJourney : public QObject, private ProgramWindowsDriver
{
    Q_OBJECT

private:
    // Both console helpers look the widget up again on each call, so they always reach the current
    // frmLabPractise window.
    QWidget *console() { return control<QWidget>("frmLabPractise", "txtRC"); }
    QString consoleText()
    {
        return control<QPlainTextEdit>("frmLabPractise", "txtRC")->toPlainText();
    }
    // Each command is typed key by key and sent with Return, as a learner would.
    void type(const QString &command)
    {
        QTest::keyClicks(console(), command);
        QTest::keyClick(console(), Qt::Key_Return);
    }

    std::unique_ptr<TemporaryWorkingFolder> m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        scriptDialogs();
        setEndProgramHandler([] { QFAIL("the program must not end"); });
        m_folder = std::make_unique<TemporaryWorkingFolder>();
        labcontent::LabContent content;
        // parseLabSource must report an empty error list and writeLabDatabase an empty error text;
        // otherwise the database would not hold sublab 10.
        QCOMPARE(labcontent::parseLabSource(QString::fromUtf8(twoRouters), "journey", &content),
                 QStringList());
        QCOMPARE(labcontent::writeLabDatabase(content, m_folder->filePath(labDatabaseFileName())),
                 QString());
        // The logo is PNG content saved under a .gif name.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(m_folder->filePath("simulator-logo.gif"), "PNG"));
        startUp();
        // The simulator reads its lab database from the program's folder: here, the test's.
        registerLabCatalogueWindows(windows(), m_folder->path());
    }

    void aSublabFromMenuToScore()
    {
        auto *form1 = windows().findAs<QMainWindow>("Form1");
        form1->findChild<QAction *>("mnuExamsubsim")->trigger();
        QTRY_VERIFY(windows().isVisible("frmMain"));
        // The menu entry's object name joins lab number 1 and sublab number 10, and its text is
        // the sublab's name.
        auto *item = windows().find("frmMain")->findChild<QAction *>("mnulab1(10)");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Two routers"));
        item->trigger();
        QTRY_VERIFY(windows().isVisible("frmLabPractise"));
        QCOMPARE(consoleText(), QStringLiteral("press enter to begin"));

        // The first Return answers the opening prompt. The upper-case ENABLE is accepted and
        // echoed as typed.
        QTest::keyClick(console(), Qt::Key_Return);
        type("ENABLE");
        QVERIFY2(consoleText().endsWith("R1>ENABLE\nR1#\n"), qPrintable(consoleText()));
        // Finishing instruction 1 moves the current instruction to the one on R2.
        QCOMPARE(control<QPlainTextEdit>("frmLabPractise", "txtCurrentIns")->toPlainText(),
                 QStringLiteral("    > Enter privileged mode on R2."));

        // On R1 the second instruction's command is not found.
        type("enable");
        QVERIFY(consoleText().contains("command not found"));

        click("frmLabPractise", "cmdShowNetDgm");
        QTRY_VERIFY(windows().isVisible("frmLabNetDgm"));
        // The console stays disabled while the diagram is open, and is enabled again after Select
        // & Exit.
        QVERIFY(!windows().find("frmLabPractise")->isEnabled());
        auto *combo = control<QComboBox>("frmLabNetDgm", "Combo1");
        // Row 1 is clicked inside the open list, which is a real choice. The star marks R2 as the
        // current instruction's device.
        combo->showPopup();
        QCOMPARE(combo->itemText(1), QStringLiteral("*R2"));
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(combo->model()->index(1, 0)).center());
        QTRY_VERIFY(!list->isVisible());
        click("frmLabNetDgm", "Command1");
        QTRY_VERIFY(!windows().find("frmLabNetDgm"));
        QVERIFY(windows().find("frmLabPractise")->isEnabled());
        // The switch leaves a new R2 prompt line at the end of the console.
        QVERIFY2(consoleText().endsWith("\nR2>\n"), qPrintable(consoleText()));

        type("enable");
        // The second enable, now on R2, completes both instructions.
        QVERIFY2(consoleText().contains("DONE!"), qPrintable(consoleText()));
        QVERIFY(labExercise().LabComplete);

        click("frmLabPractise", "cmdScore");
        QTRY_VERIFY(windows().isVisible("frmScore"));
        QVERIFY(!windows().find("frmLabPractise"));
        // Two of two instructions give the full mark of 10, shown with two trailing spaces.
        QCOMPARE(control<QLabel>("frmScore", "Label3")->text(), QStringLiteral("10  "));
        // The simulator is hidden first, so closing the score must show it again.
        windows().hide("frmMain");
        click("frmScore", "Command1");
        QTRY_VERIFY(windows().isVisible("frmMain"));
        QVERIFY(!windows().find("frmScore"));
    }
};

QTEST_MAIN(TestLabJourney)
#include "tst_labjourney.moc"
