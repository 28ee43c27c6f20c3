// The installed tree: the build is installed into a temporary prefix, and the test checks that
// every file lies where desktops, man and the program look for it, that one application ID
// names them all, and that the launcher prepares a user's folder and starts the program in it.

#include "labs/catalogue/ProgramFolder.h"
#include "platform/AppInfo.h"
#include "progress/ProgressChartsModule.h"
#include "shell/StartUp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// File name of the lab database: programFolder looks for it to choose the folder, and it is the
// shipped file that stays in the read-only data folder instead of being copied to the user.
const QString labDatabase = QStringLiteral("commandsbackup_vorn.mdb");

// The VORNPRO_* build macros are narrow C strings, decoded here as UTF-8.
QString fromBuild(const char *value)
{
    return QString::fromUtf8(value);
}

// The key=value lines of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QHash<QString, QString> entry;
    QFile file(path);
    // A file that can't be opened yields an empty hash, so each later comparison fails on an empty
    // value.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals > 0 skips lines without '=' (indexOf gives -1), such as the [Desktop Entry]
        // header, and lines with an empty key; a repeated key keeps its last value because insert
        // replaces it.
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            entry.insert(line.left(equals), line.mid(equals + 1));
    }
    return entry;
}

// The text of the first element of each name in an XML file.
QHash<QString, QString> firstElements(const QString &path, const QStringList &names)
{
    QHash<QString, QString> found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QXmlStreamReader xml(&file);
    // When readNextStartElement finds no start element, the loop goes on with readNext until
    // atEnd, so it reads on past end elements instead of stopping at the first one.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        // Only the first element of each requested name is kept; IncludeChildElements makes
        // readElementText collect the text of nested elements as well.
        if (xml.isStartElement() && names.contains(xml.name().toString())
                && !found.contains(xml.name().toString())) {
            const QString name = xml.name().toString();
            found.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else {
            xml.readNext();
        }
    }
    return found;
}

} // namespace

// Installs the build once into m_prefix and checks that tree; m_home stands in for the user's
// home. Qt Test runs the slots in declaration order, and the launcher tests rely on it: they share
// one user folder and one installed program, which they replace and finally delete.
class InstalledTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programFolderComesFromTheLayout_data();
    void programFolderComesFromTheLayout();
    void everyFileLiesInItsPlace_data();
    void everyFileLiesInItsPlace();
    void iconsComeInEverySize();
    void oneApplicationIdNamesEverything();
    void installedProgramFindsItsContent();
    void installedProgramLoadsItsChartModule();
    void labDatabaseReadsFromAReadOnlyFolder();
    void launcherPreparesTheUsersFolderAndStartsTheProgramThere();
    // Reuses the user folder the slot above filled, since QFile cannot create a missing parent
    // folder for the blocker file.
    void launcherNamesWhatItCouldNotCopyAndStillStarts();
    // Deletes the installed program, so it must stay the last slot.
    void launcherReportsAProgramThatCannotStart();

private:
    QString installed(const QString &path) const { return m_prefix.filePath(path); }
    QString programDir() const { return installed(fromBuild(VORNPRO_INSTALL_PROGRAM_DIR)); }
    QString contentDir() const { return installed(fromBuild(VORNPRO_INSTALL_CONTENT_DIR)); }
    QString launcher() const
    {
        return installed(fromBuild(VORNPRO_INSTALL_BINDIR) + QStringLiteral("/tessaron"));
    }
    // Where the launcher should prepare the user's folder: the tessaron folder under the
    // XDG_DATA_HOME that runLauncher sets.
    QString userFolder() const { return m_home.filePath(QStringLiteral("data/tessaron")); }
    QString program() const { return QDir(programDir()).filePath(QStringLiteral("vornpro")); }
    // Swaps the installed program for the probe, so a launcher run leaves a record of the folder
    // and arguments the program was started with.
    bool useProbeAsProgram() const;
    // Runs the installed launcher for the test's user; its exit code, negative when it failed.
    int runLauncher(const QStringList &arguments, QString *errors = nullptr);
    // Lines the probe wrote on the last run: working folder, then argv[0] and the arguments; empty
    // when no probe ran.
    QStringList probeRecord() const;

    QTemporaryDir m_prefix;
    QTemporaryDir m_home;
};

void InstalledTreeTest::initTestCase()
{
    QVERIFY(m_prefix.isValid() && m_home.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(fromBuild(VORNPRO_CMAKE),
            {QStringLiteral("--install"), fromBuild(VORNPRO_BUILD_DIR), QStringLiteral("--prefix"),
                    m_prefix.path()});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
            install.readAll().constData());
}

void InstalledTreeTest::programFolderComesFromTheLayout_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // A miniature layout: the content lies at ../../share/tessaron from the program folder, the
    // relative path passed to programFolder below.
    const QString program = QStringLiteral("prefix/libexec/tessaron");
    const QString content = QStringLiteral("prefix/share/tessaron");
    QTest::newRow("build folder: the lab database beside the program")
            << QStringList {program + "/vornpro", program + "/" + labDatabase} << program;
    QTest::newRow("installed: the package's data folder")
            << QStringList {program + "/vornpro", content + "/" + labDatabase} << content;
    QTest::newRow("both: what lies beside the program wins")
            << QStringList {program + "/" + labDatabase, content + "/" + labDatabase} << program;
    QTest::newRow("neither: the program's own folder, where the simulator reports it missing")
            << QStringList {program + "/vornpro"} << program;
}

void InstalledTreeTest::programFolderComesFromTheLayout()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &file : files) {
        // QFile does not create folders, so each file's parent is made first.
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(file)).path()));
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The strings must match exactly, so programFolder must return the path with .. resolved:
    // prefix/libexec/tessaron plus ../../share/tessaron gives prefix/share/tessaron.
    QCOMPARE(vornpro::programFolder(dir.filePath(QStringLiteral("prefix/libexec/tessaron")),
                     QStringLiteral("../../share/tessaron")),
            dir.filePath(expected));
}

void InstalledTreeTest::everyFileLiesInItsPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    const QString bin = fromBuild(VORNPRO_INSTALL_BINDIR);
    const QString data = fromBuild(VORNPRO_INSTALL_DATADIR);
    const QString content = fromBuild(VORNPRO_INSTALL_CONTENT_DIR);
    const QString id = vornpro::appId();
    // Each installed file, relative to the prefix, with whether it must be executable; the path
    // also names the row.
    const QList<std::pair<QString, bool>> files = {
            {bin + "/tessaron", true},
            {bin + "/vornpro-content", true},
            {fromBuild(VORNPRO_INSTALL_PROGRAM_DIR) + "/vornpro", true},
            {fromBuild(VORNPRO_INSTALL_PROGRAM_DIR) + "/libvornpro-progress-charts.so", false},
            {content + "/vorn09.mdb", false},
            {content + "/" + labDatabase, false},
            {content + "/simulator-logo.gif", false},
            {data + "/applications/" + id + ".desktop", false},
            {data + "/metainfo/" + id + ".metainfo.xml", false},
            {data + "/icons/hicolor/scalable/apps/" + id + ".svg", false},
            {fromBuild(VORNPRO_INSTALL_MANDIR) + "/man1/tessaron.1.gz", false},
            {fromBuild(VORNPRO_INSTALL_MANDIR) + "/man1/vornpro-content.1.gz", false},
            {data + "/doc/tessaron/copyright", false},
            {data + "/doc/tessaron/changelog.gz", false},
    };
    for (const auto &[path, executable] : files)
        QTest::newRow(qPrintable(path)) << path << executable;
}

void InstalledTreeTest::everyFileLiesInItsPlace()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    // An empty file would still pass isFile; the execute bit is then compared both ways, so data
    // files must not carry it either.
    QVERIFY(file.size() > 0);
    QCOMPARE(file.isExecutable(), executable);
}

void InstalledTreeTest::iconsComeInEverySize()
{
    const QString hicolor
            = installed(fromBuild(VORNPRO_INSTALL_DATADIR)) + QStringLiteral("/icons/hicolor/");
    // For a missing file the reader's format is empty, so the check fails at that size on the
    // first comparison.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString png
                = hicolor + QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(vornpro::appId());
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        // The size read from the image header must match the folder name, e.g. 48 pixels under
        // 48x48.
        QCOMPARE(reader.size(), QSize(size, size));
    }
}

void InstalledTreeTest::oneApplicationIdNamesEverything()
{
    // startUp must set desktopFileName and applicationName for the comparisons below.
    vornpro::startUp();
    const QString id = vornpro::appId();
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    // Two dots or more, i.e. at least three dot-separated parts, as reverse-DNS application IDs
    // have.
    QVERIFY(id.count(QLatin1Char('.')) >= 2);

    const QString data = installed(fromBuild(VORNPRO_INSTALL_DATADIR));
    const QHash<QString, QString> entry = desktopEntry(
            data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), id);
    // Exec is the bare launcher name, not the program in the program folder, so a start from the
    // desktop goes through the launcher's preparation.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tessaron"));
    // What the desktop matches the running program's windows by (their window class).
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());

    const QHash<QString, QString> metainfo = firstElements(
            data + QStringLiteral("/metainfo/") + id + QStringLiteral(".metainfo.xml"),
            {QStringLiteral("id"), QStringLiteral("launchable"), QStringLiteral("icon")});
    QCOMPARE(metainfo.value(QStringLiteral("id")), id);
    // launchable refers to the desktop file, so it is the ID plus .desktop.
    QCOMPARE(metainfo.value(QStringLiteral("launchable")), id + QStringLiteral(".desktop"));
    QCOMPARE(metainfo.value(QStringLiteral("icon")), id);
}

void InstalledTreeTest::installedProgramFindsItsContent()
{
    // installedContentFolderFromProgram gives the content folder relative to the program folder;
    // in the real tree that must lead to the installed content folder.
    QCOMPARE(vornpro::programFolder(programDir(), vornpro::installedContentFolderFromProgram()),
            QDir::cleanPath(contentDir()));
}

void InstalledTreeTest::installedProgramLoadsItsChartModule()
{
    // Loads the module from the installed program folder, where the shared library was checked to
    // lie.
    vornpro::progress::setProgressChartsFolder(programDir());
    const auto charts = vornpro::progress::progressCharts();
    QVERIFY2(charts.ok(), qPrintable(charts.error().description));
    // Opening the library is not enough: each entry point must have been resolved.
    QVERIFY(charts.value()->newView && charts.value()->showScores && charts.value()->showSections);
}

void InstalledTreeTest::labDatabaseReadsFromAReadOnlyFolder()
{
    // The lab database stays in the read-only data folder. SQLite reads a database there only in
    // rollback-journal mode: in write-ahead-log mode every reader must create a shared-memory
    // file beside it. Bytes 18 and 19 of the header are 1 for the first, 2 for the second.
    QFile file(QDir(contentDir()).filePath(labDatabase));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Twenty bytes cover the 16-byte magic string and the version bytes at offsets 18 and 19.
    const QByteArray header = file.read(20);
    QVERIFY(header.startsWith("SQLite format 3"));
    QCOMPARE(int(header.at(18)), 1);
    QCOMPARE(int(header.at(19)), 1);
}

bool InstalledTreeTest::useProbeAsProgram() const
{
    // QFile::copy does not overwrite an existing file, so the program is removed first; if that
    // removal fails, the copy fails too.
    QFile::remove(program());
    return QFile::copy(fromBuild(VORNPRO_PROBE), program());
}

int InstalledTreeTest::runLauncher(const QStringList &arguments, QString *errors)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The launcher's user folder then lies at data/tessaron inside m_home, which is userFolder().
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TESSARON_PROBE_OUT"), m_home.filePath(QStringLiteral("probe.txt")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    // Removes an earlier run's record, so probeRecord reflects this run alone.
    QFile::remove(m_home.filePath(QStringLiteral("probe.txt")));
    run.start(launcher(), arguments);
    // -2 for a launcher that hangs past 30 seconds or never started; waitForFinished returns false
    // for both.
    if (!run.waitForFinished(30000))
        return -2;
    if (errors)
        *errors = QString::fromLocal8Bit(run.readAllStandardError());
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -3;
}

QStringList InstalledTreeTest::probeRecord() const
{
    QFile file(m_home.filePath(QStringLiteral("probe.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void InstalledTreeTest::launcherPreparesTheUsersFolderAndStartsTheProgramThere()
{
    QVERIFY(useProbeAsProgram());
    QString errors;
    QCOMPARE(runLauncher({QStringLiteral("-style"), QStringLiteral("Fusion")}, &errors), 0);

    // canonicalPath since getcwd reports the folder with links resolved; argv[0] is the cleaned
    // program path, followed by the arguments unchanged and in order.
    QCOMPARE(probeRecord(),
            QStringList({QDir(userFolder()).canonicalPath(), QDir::cleanPath(program()),
                    QStringLiteral("-style"), QStringLiteral("Fusion")}));
    QVERIFY2(errors.contains(QStringLiteral("copied")), qPrintable(errors));
    const QDir user(userFolder());
    QVERIFY(user.exists(QStringLiteral("vorn09.mdb")));
    QVERIFY(user.exists(QStringLiteral("simulator-logo.gif")));
    QVERIFY(!QDir(user.filePath(QStringLiteral("exhibits"))).isEmpty());
    QVERIFY(!QDir(user.filePath(QStringLiteral("diagrams"))).isEmpty());
    // The lab database is read where it was installed, so no copy of it appears in the user's
    // folder.
    QVERIFY(!user.exists(labDatabase));

    // The user's bank survives the next start.
    QFile bank(user.filePath(QStringLiteral("vorn09.mdb")));
    // Appending changes the bank's size, so a copy over it at the next start would show up as a
    // size change.
    QVERIFY(bank.open(QIODevice::Append));
    bank.write("the user's marks");
    bank.close();
    const qint64 size = QFileInfo(bank).size();
    QCOMPARE(runLauncher({}, &errors), 0);
    QCOMPARE(QFileInfo(bank.fileName()).size(), size);
    QVERIFY2(!errors.contains(QStringLiteral("copied")), qPrintable(errors));
}

void InstalledTreeTest::launcherNamesWhatItCouldNotCopyAndStillStarts()
{
    QVERIFY(useProbeAsProgram());
    // An empty file takes the exhibits folder's place, so each exhibit copy fails while the rest
    // is already present.
    QVERIFY(QDir(QDir(userFolder()).filePath(QStringLiteral("exhibits"))).removeRecursively());
    QFile blocker(QDir(userFolder()).filePath(QStringLiteral("exhibits")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString errors;
    // A failed copy is reported but doesn't stop the start: exit 0 and a probe record.
    QCOMPARE(runLauncher({}, &errors), 0);

    QVERIFY(!probeRecord().isEmpty());
    QVERIFY2(errors.contains(QStringLiteral("could not copy")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("exhibits/")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("is a file, not a folder")), qPrintable(errors));
}

void InstalledTreeTest::launcherReportsAProgramThatCannotStart()
{
    // Removing the program, or finding it already gone, leaves the launcher nothing to start.
    QVERIFY(QFile::remove(program()) || !QFile::exists(program()));

    QString errors;
    // 1 is the launcher's own code for a program it can't start, apart from runLauncher's -2 and
    // -3.
    QCOMPARE(runLauncher({}, &errors), 1);

    QVERIFY2(errors.contains(QStringLiteral("cannot start the program")), qPrintable(errors));
    QVERIFY2(errors.contains(QDir::cleanPath(program())), qPrintable(errors));
}

QTEST_MAIN(InstalledTreeTest)
#include "tst_installedtree.moc"
