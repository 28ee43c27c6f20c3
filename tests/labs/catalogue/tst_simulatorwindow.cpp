/*
 * Tests the simulator window "frmMain", which registerLabCatalogueWindows adds to a WindowManager.
 * Each case gets a fresh temporary working folder and window manager, writes a lab fixture
 * database into the folder, and shows the window. Showing it registers the data source and builds
 * the "&Lab Exercises" menus from the database. Dialogs are scripted and the end-program handler
 * only counts calls, so a failed load is judged by the single report in Dialogs::shown() and by
 * m_endings. visibleMenus flattens the visible menu tree into one string for the data-driven
 * comparisons.
 */
#include "LabFixture.h"
#include "labs/catalogue/LabCatalogueWindows.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabMenus.h"
#include "labs/catalogue/RunTimeErrorReport.h"
#include "labs/catalogue/SimulatorWindow.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// The name under which the catalogue registers the simulator window; every show and find call uses
// it.
const QString frmMain = QStringLiteral("frmMain");

// The visible content of "&Lab Exercises", top to bottom: each lab submenu as
// "caption[element caption|...]" with element numbers, then the separator and Exit.
QString visibleMenus(QWidget *window)
{
    // Hidden actions are skipped, so unused lab submenus and placeholder items never appear. For
    // example, lab 4 "Four" with sublab 5 "D" gives "mnuMainLab4 Four[mnulab4(5) D]; mnuex;
    // mnuexit", where mnuex is the separator.
    QStringList entries;
    const auto *exercises = window->findChild<QMenu *>(QStringLiteral("mnuLabExercises"));
    for (QAction *action : exercises->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            entries << action->objectName();
        } else if (QMenu *lab = action->menu()) {
            QStringList items;
            for (QAction *item : lab->actions()) {
                if (item->isVisible())
                    items << item->objectName() + QLatin1Char(' ') + item->text();
            }
            entries << lab->objectName() + QLatin1Char(' ') + lab->title() + QLatin1Char('[')
                            + items.join(QLatin1Char('|')) + QLatin1Char(']');
        } else {
            entries << action->objectName();
        }
    }
    return entries.join(QLatin1String("; "));
}

} // namespace

class TestSimulatorWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLooksAsDesigned();
    void loadSetsTheLabGlobals();
    void menusFollowTheDatabase_data();
    void menusFollowTheDatabase();
    void failureShowsTheReportAndEndsTheProgram_data();
    void failureShowsTheReportAndEndsTheProgram();
    void unwritableDataSourceFileShowsTheReport_data();
    void unwritableDataSourceFileShowsTheReport();
    void reportTextIsComposedOnceAndHidesThePassword();
    void sublabItemOpensTheConsole();
    void sublabItemWithoutConsoleDoesNothingElse();
    void exitClosesAndNextLoadReadsTheDatabaseAgain();
    void simulatorMenuItemShowsTheSameWindowAgain();

private:
    QWidget *openSimulator(const QString &source, const QStringList &statements = {});

    // Created anew in init for every case; cleanup destroys the manager before the folder.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
    std::unique_ptr<WindowManager> m_manager;
    // Counts calls to the end-program handler since init; failing loads are expected to raise it
    // to exactly 1.
    int m_endings = 0;
};

void TestSimulatorWindow::initTestCase()
{
    // Once per run, shown messages are routed to Dialogs::shown() and program endings are counted.
    scriptDialogs();
    setEndProgramHandler([this] { ++m_endings; });
}

void TestSimulatorWindow::init()
{
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    m_manager = std::make_unique<WindowManager>();
    // The working folder is passed here, so the window registers the data source pointing at this
    // case's database.
    registerLabCatalogueWindows(*m_manager, m_folder->path());
    Dialogs::clearShown();
    m_endings = 0;
}

void TestSimulatorWindow::cleanup()
{
    m_manager.reset();
    m_folder.reset();
}

// The statements are run on the database once it is built, for what the source cannot say.
QWidget *TestSimulatorWindow::openSimulator(const QString &source, const QStringList &statements)
{
    // Returns nullptr when the fixture or the extra statements fail, so the caller's
    // QVERIFY(window) fails instead of testing a half-built database.
    if (!writeLabFixture(m_folder->path(), source))
        return nullptr;
    if (!statements.isEmpty()
            && !runStatements(m_folder->filePath(labDatabaseFileName()), statements))
        return nullptr;
    return m_manager->show(frmMain);
}

void TestSimulatorWindow::windowLooksAsDesigned()
{
    QWidget *window = openSimulator(QStringLiteral("lab 1: One\nsublab 1: A\n"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Router SImulator"));
    // A fixed size, with equal minimum and maximum, and no minimize or maximize buttons.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(
            window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("Line1")));
    const auto *bar = window->findChild<QMenuBar *>();
    QCOMPARE(bar->actions().size(), 1);
    QCOMPARE(bar->actions().first()->text(), QStringLiteral("&Lab Exercises"));
    // Every submenu and its placeholder exist from the start, under their mixed-case names.
    for (const char *name :
            {"mnuMainlab1", "mnuMainLab2", "mnuMainLab3", "mnuMainLab4", "mnuMainLab5",
                    "mnuMainlab6", "mnuMainlab7", "mnuMainlab8", "mnuMainlab9", "mnuMainlab10"})
        QVERIFY2(window->findChild<QMenu *>(QString::fromLatin1(name)), name);
    // The placeholder item exists from the start with the text "sublab2". This is why a sublab
    // index of 0 collides with it in the failure rows.
    const auto *placeholder = window->findChild<QAction *>(QStringLiteral("mnulab5(0)"));
    QVERIFY(placeholder);
    QCOMPARE(placeholder->text(), QStringLiteral("sublab2"));
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("mnuexit"))->text(),
            QStringLiteral("E&xit"));
}

void TestSimulatorWindow::loadSetsTheLabGlobals()
{
    // Resetting the globals first shows that the load itself sets them.
    labExercise() = LabExercise();
    QVERIFY(openSimulator(QStringLiteral("lab 1: One\n")));
    const LabExercise &lab = labExercise();
    QCOMPARE(lab.LabDataSourceName, QStringLiteral("rlab5"));
    QCOMPARE(lab.LabDataSourcePassword, QStringLiteral("Tolva92"));
    QCOMPARE(lab.LogoPicturePath, m_folder->filePath(QStringLiteral("simulator-logo.gif")));
    QVERIFY(odbcUserFileSection(QStringLiteral("rlab5"))
                    .contains(QStringLiteral("Database=")
                            + m_folder->filePath(labDatabaseFileName())));
}

void TestSimulatorWindow::menusFollowTheDatabase_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("menus");

    // Labs and sublabs that produce no visible items leave only the separator and Exit.
    QTest::newRow("no rows at all") << "" << QStringList() << "mnuex; mnuexit";
    QTest::newRow("labs without sublabs") << "lab 1: One\nlab 2: Two\n"
                                          << QStringList() << "mnuex; mnuexit";
    // Lab numbers 11 and 0 are not shown even though they have sublabs; only lab 4 reaches the
    // menu.
    QTest::newRow("labs 11 and 0 not shown")
            << "lab 11: Eleven\nsublab 1: A\nlab 0: Zero\nsublab 2: B\n"
               "lab 4: Four\nsublab 5: D\n"
            << QStringList() << "mnuMainLab4 Four[mnulab4(5) D]; mnuex; mnuexit";
    // A lab number kept as the text 01, as a database with a text column can hold it.
    QTest::newRow("lab 01 as text not shown")
            << "lab 1: Text one\nsublab 3: C\nlab 4: Four\nsublab 5: D\n"
            << QStringList {"ALTER TABLE labs RENAME TO numbered",
                       "CREATE TABLE labs ([index] TEXT, labname TEXT)",
                       "INSERT INTO labs SELECT CASE [index] WHEN 1 THEN '01' ELSE [index] END, "
                       "labname FROM numbered"}
            << "mnuMainLab4 Four[mnulab4(5) D]; mnuex; mnuexit";
    // Sublabs are ordered by numeric index, not by source order: 7, 3, 12 becomes 3, 7, 12.
    QTest::newRow("indexes 7, 3, 12 listed 3, 7, 12")
            << "lab 2: Two\nsublab 7: Seven\nsublab 3: Three\nsublab 12: Twelve\n"
            << QStringList()
            << "mnuMainLab2 Two[mnulab2(3) Three|mnulab2(7) Seven|mnulab2(12) Twelve]; "
               "mnuex; mnuexit";
    // Labs appear in submenu order (3 before 6), whatever their order in the source, and each
    // keeps its own sublabs even when the names are the same.
    QTest::newRow("same-named labs both shown")
            << "lab 6: Routing\nsublab 1: A\nlab 3: Routing\nsublab 2: B\n"
            << QStringList()
            << "mnuMainLab3 Routing[mnulab3(2) B]; mnuMainlab6 Routing[mnulab6(1) A]; "
               "mnuex; mnuexit";
    // 32767 is accepted as a sublab index, and lab 1, which has no sublabs, stays hidden.
    QTest::newRow("lab 10 and a lab without sublabs")
            << "lab 10: Ten\nsublab 32767: Last\nlab 1: Empty\n"
            << QStringList() << "mnuMainlab10 Ten[mnulab10(32767) Last]; mnuex; mnuexit";
}

void TestSimulatorWindow::menusFollowTheDatabase()
{
    QFETCH(QString, source);
    QFETCH(QStringList, statements);
    QFETCH(QString, menus);
    QWidget *window = openSimulator(source, statements);
    QVERIFY(window);
    QCOMPARE(visibleMenus(window), menus);
    // A load that succeeds shows no dialog and never ends the program.
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(m_endings, 0);
}

void TestSimulatorWindow::failureShowsTheReportAndEndsTheProgram_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mentioned");

    // A null source skips writing the fixture, so no database exists; the report names the file
    // and the data source.
    QTest::newRow("missing file")
            << QString() << QString() << ErrorCode::DatabaseFileNotFound
            << "commandsbackup_vorn.mdb\" of the data source \"rlab5\" is missing";
    // Renaming the labname column makes the query fail with DataSourceFailed, and the report names
    // the column.
    QTest::newRow("wrong column") << "lab 1: One\nsublab 1: A\n"
                                  << "ALTER TABLE labs RENAME COLUMN labname TO title"
                                  << ErrorCode::DataSourceFailed << "labname";
    // A sublab with index 0 would take the placeholder's name "mnulab1(0)", which is already
    // loaded.
    QTest::newRow("sublab index 0") << "lab 1: One\nsublab 0: Zero\n"
                                    << QString() << ErrorCode::ObjectAlreadyLoaded << "mnulab1(0)";
    QTest::newRow("sublab index above 32767") << "lab 1: One\nsublab 32768: Big\n"
                                              << QString() << ErrorCode::Overflow << "Overflow";
    QTest::newRow("sublab index negative") << "lab 1: One\nsublab -4: Minus\n"
                                           << QString() << ErrorCode::SubscriptOutOfRange << "-4";
    // Lab 2 appears twice, so its sublab 5 item would be loaded twice.
    QTest::newRow("sublab index twice in one lab")
            << "lab 2: Two\nsublab 5: Five\nlab 2: Again\n"
            << QString() << ErrorCode::ObjectAlreadyLoaded << "mnulab2(5)";
}

void TestSimulatorWindow::failureShowsTheReportAndEndsTheProgram()
{
    QFETCH(QString, source);
    QFETCH(QString, damage);
    QFETCH(int, code);
    QFETCH(QString, mentioned);

    const QString database = m_folder->filePath(labDatabaseFileName());
    // isNull, not isEmpty: only the "missing file" row skips the fixture.
    if (!source.isNull())
        QVERIFY(writeLabFixture(m_folder->path(), source));
    if (!damage.isEmpty())
        QVERIFY(runStatements(database, {damage}));

    // The failed load returns no window, ends the program once and keeps no frmMain. It shows
    // exactly one report with an Ok button, framed as "Run Time Error <code>\r\n…\r\nProgram is
    // going to be Stopped", that never contains the default password.
    QVERIFY(!m_manager->show(frmMain));
    QCOMPARE(m_endings, 1);
    QVERIFY(!m_manager->find(frmMain));
    QCOMPARE(Dialogs::shown().size(), 1);
    const ShownMessage &report = Dialogs::shown().first();
    QCOMPARE(report.buttons, MessageButtons::Ok);
    QVERIFY2(report.text.startsWith(QStringLiteral("Run Time Error %1\r\n").arg(code)),
            qPrintable(report.text));
    QVERIFY(report.text.endsWith(QLatin1String("\r\nProgram is going to be Stopped")));
    QVERIFY2(report.text.contains(mentioned), qPrintable(report.text));
    QVERIFY(!report.text.contains(QLatin1String("Tolva92")));
    // With NoCreat the driver never makes a database where the file is missing.
    QCOMPARE(QFile::exists(database), !source.isNull());
}

void TestSimulatorWindow::unwritableDataSourceFileShowsTheReport_data()
{
    // false puts a folder where the file should be; true leaves a read-only file pointing at
    // another copy's database.
    QTest::addColumn<bool>("otherCopy");
    QTest::newRow("a folder in the file's place") << false;
    QTest::newRow("read-only, holding another copy's data source") << true;
}

// The data source cannot be registered: the load fails naming the file, and never lists the
// labs of another copy's database that an old entry still points at.
void TestSimulatorWindow::unwritableDataSourceFileShowsTheReport()
{
    QFETCH(bool, otherCopy);
    QVERIFY(writeLabFixture(m_folder->path(), QStringLiteral("lab 1: One\nsublab 1: A\n")));
    TemporaryWorkingFolder other;
    QVERIFY(writeLabFixture(other.path(), QStringLiteral("lab 3: Other copy\nsublab 9: B\n")));
    // The file is removed so a folder can be made at its path.
    QFile::remove(odbcFile());
    if (otherCopy) {
        QVERIFY(writeOdbcFile(QStringLiteral("[rlab5]\nDriver=SQLite3\nDatabase=%1\nNoCreat=1\n")
                                      .arg(other.filePath(labDatabaseFileName()))
                                      .toUtf8()));
        QVERIFY(QFile::setPermissions(odbcFile(), QFile::ReadOwner | QFile::ReadGroup));
    } else {
        QVERIFY(QDir().mkdir(odbcFile()));
    }
    // The setup is undone right after show and before the checks, so a failing QVERIFY cannot
    // leave a read-only file or a folder in place for later cases.
    QWidget *window = m_manager->show(frmMain);
    if (otherCopy) {
        QFile::setPermissions(odbcFile(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(odbcFile());
    } else {
        QDir().rmdir(odbcFile());
    }
    QVERIFY(!window);
    QCOMPARE(m_endings, 1);
    QCOMPARE(Dialogs::shown().size(), 1);
    const QString report = Dialogs::shown().first().text;
    QVERIFY2(report.startsWith(
                     QStringLiteral("Run Time Error %1\r\n").arg(ErrorCode::PermissionDenied)),
            qPrintable(report));
    // The report quotes the data-source file's path and says it cannot be written, rather than
    // listing the other copy's labs.
    QVERIFY2(
            report.contains(QLatin1Char('"') + odbcFile() + QStringLiteral("\" cannot be written")),
            qPrintable(report));
}

void TestSimulatorWindow::reportTextIsComposedOnceAndHidesThePassword()
{
    labExercise().LabDataSourcePassword = QStringLiteral("Tolva92");
    // The text is composed from the code and the description. For example, Overflow gives "Run
    // Time Error 6\r\nOverflow\r\nProgram is going to be Stopped".
    QCOMPARE(runTimeErrorText({ErrorCode::Overflow, QStringLiteral("Overflow")}),
            QStringLiteral("Run Time Error 6\r\nOverflow\r\nProgram is going to be Stopped"));
    // The password inside a connection description is hidden, while the data source name stays
    // readable.
    const QString text = runTimeErrorText(
            {ErrorCode::DataSourceFailed, QStringLiteral("connect rlab5;UID=;PWD=Tolva92 failed")});
    QVERIFY(!text.contains(QLatin1String("Tolva92")));
    QVERIFY(text.contains(QLatin1String("rlab5")));
}

void TestSimulatorWindow::sublabItemOpensTheConsole()
{
    // A plain QWidget is registered under frmLabPractise, so the sublab item has a console window
    // to open.
    m_manager->registerWindow(
            QStringLiteral("frmLabPractise"), [](WindowManager &) { return new QWidget; });
    QWidget *window
            = openSimulator(QStringLiteral("lab 3: Three\nsublab 9: Nine\nsublab 4: Four\n"));
    QVERIFY(window);
    // Triggering a sublab item sets CurrentSublabName and shows the console while the simulator
    // stays visible; a second item switches the name.
    window->findChild<QAction *>(QStringLiteral("mnulab3(9)"))->trigger();
    QCOMPARE(labExercise().CurrentSublabName, QStringLiteral("Nine"));
    QVERIFY(m_manager->isVisible(QStringLiteral("frmLabPractise")));
    QVERIFY(m_manager->isVisible(frmMain));

    window->findChild<QAction *>(QStringLiteral("mnulab3(4)"))->trigger();
    QCOMPARE(labExercise().CurrentSublabName, QStringLiteral("Four"));
}

void TestSimulatorWindow::sublabItemWithoutConsoleDoesNothingElse()
{
    // With no frmLabPractise registered, the item still sets the sublab name, shows no dialog and
    // leaves the simulator visible.
    QWidget *window = openSimulator(QStringLiteral("lab 1: One\nsublab 2: Two\n"));
    QVERIFY(window);
    window->findChild<QAction *>(QStringLiteral("mnulab1(2)"))->trigger();
    QCOMPARE(labExercise().CurrentSublabName, QStringLiteral("Two"));
    QVERIFY(m_manager->isVisible(frmMain));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestSimulatorWindow::exitClosesAndNextLoadReadsTheDatabaseAgain()
{
    QWidget *window = openSimulator(QStringLiteral("lab 1: One\nsublab 2: Two\n"));
    QVERIFY(window);
    // Exit removes frmMain from the manager, so the next show builds it again from the rewritten
    // database.
    window->findChild<QAction *>(QStringLiteral("mnuexit"))->trigger();
    QVERIFY(!m_manager->find(frmMain));

    QVERIFY(writeLabFixture(m_folder->path(), QStringLiteral("lab 5: Five\nsublab 8: Eight\n")));
    window = m_manager->show(frmMain);
    QVERIFY(window);
    QCOMPARE(visibleMenus(window),
            QStringLiteral("mnuMainLab5 Five[mnulab5(8) Eight]; mnuex; mnuexit"));
}

void TestSimulatorWindow::simulatorMenuItemShowsTheSameWindowAgain()
{
    QVERIFY(writeLabFixture(m_folder->path(), QStringLiteral("lab 1: One\nsublab 2: Two\n")));
    // This case uses the program's global window manager rather than m_manager, because "Form1"
    // and its mnuExamsubsim item are looked up there.
    WindowManager &program = windowManager();
    registerLabCatalogueWindows(program, m_folder->path());
    QWidget *main = program.show(QStringLiteral("Form1"));
    QVERIFY(main);
    auto *item = main->findChild<QAction *>(QStringLiteral("mnuExamsubsim"));
    item->trigger();
    QWidget *simulator = program.find(frmMain);
    QVERIFY(simulator && simulator->isVisible());
    // After the window is hidden, the same item must show the same instance again, with Form1
    // still visible.
    simulator->hide();
    item->trigger();
    QCOMPARE(program.find(frmMain), simulator);
    QVERIFY(simulator->isVisible());
    QVERIFY(main->isVisible());
    // Both windows are released so the global manager does not keep them after this case.
    program.release(frmMain);
    program.release(QStringLiteral("Form1"));
}

// QTEST_MAIN is used here, unlike the GUI-less data-source test, because the cases create widgets
// and menus.
QTEST_MAIN(TestSimulatorWindow)
#include "tst_simulatorwindow.moc"
