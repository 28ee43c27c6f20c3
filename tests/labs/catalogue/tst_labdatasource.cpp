/*
 * Tests how the lab ODBC data source is registered in the user's data-source file. Each case
 * starts with no such file, calls registerLabDataSource for a temporary working folder, and then
 * checks the exact file bytes, the engine values read through Registry, the lab exercise globals
 * and any returned Error. The expected section is built from the installed SQLite driver path, so
 * the byte comparisons hold on any machine that has the driver. The missing-driver case runs this
 * test executable again as a child process, giving it a driver list of its own.
 */
#include "LabFixture.h"
#include "labs/catalogue/LabConnection.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/exercise/LabExercise.h"
#include "platform/OdbcSetup.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Yields the driver path that odbcsetup finds, or an empty string when it reports an error, so the
// expected text can still be built and the comparison fails visibly.
QString sqliteDriver()
{
    const Result<QString> driver = odbcsetup::installedSqliteDriver();
    return driver.ok() ? driver.value() : QString();
}

// The data-source section as the registration writes it into an empty file.
QByteArray registeredSection(const QString &database)
{
    // %1 is used twice, so DBQ and Database name the same database path. The keys appear in the
    // order the registration writes them, which matters because the tests compare whole files byte
    // for byte. Ten keys in all, which secondRegistrationRewritesWithoutAccumulating counts.
    return QStringLiteral("[rlab5]\nDBQ=%1\nDescription=<Desired Description>\nDriver=%2\n"
                          "DriverID=25\nFIL=MS Access\nPWD=\nSafeTransactions=0\nUID=admin\n"
                          "Database=%1\nNoCreat=1\n")
            .arg(database, sqliteDriver())
            .toUtf8();
}

// The engine subkey of the rlab5 data source, read back through Registry rather than from the
// data-source file.
const QString jetKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\rlab5\\Engines\\Jet");

} // namespace

class TestLabDataSource : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesTheDataSourceInOrder();
    void secondRegistrationRewritesWithoutAccumulating();
    void passwordComesFromTheSettingsAndStaysOutOfTheFile();
    void registeredDataSourceReachesTheDatabase();
    void keepsTheUsersOtherDataSourcesByteForByte();
    void unwritableDataSourceFileFailsNamingIt();
    void missingDriverIsNamedWithItsPackage_data();
    void missingDriverIsNamedWithItsPackage();
};

void TestLabDataSource::init()
{
    // With no file at the start, the "written into an empty file" expectation holds, and sections
    // left by an earlier case cannot carry over.
    QFile::remove(odbcFile());
}

void TestLabDataSource::cleanup()
{
    // Some cases leave the file read-only; giving the owner write access back lets the next init
    // remove it.
    QFile::setPermissions(odbcFile(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestLabDataSource::writesTheDataSourceInOrder()
{
    TemporaryWorkingFolder folder;
    QVERIFY(!registerLabDataSource(folder.path()).isError());

    const QString database = folder.filePath(QStringLiteral("commandsbackup_vorn.mdb"));
    const QString driver = sqliteDriver();
    // The driver must be an absolute path to an existing library; on failure the message prints
    // the path that was found.
    QVERIFY2(QFileInfo(driver).isAbsolute() && QFileInfo::exists(driver), qPrintable(driver));
    // The data-source section comes first, then a blank line, then the list section with the
    // single rlab5 entry.
    QCOMPARE(odbcFileBytes(),
            registeredSection(database)
                    + "\n[ODBC Data Sources]\nrlab5=MIcrosoft Access Driver (*.mdb)\n");

    // The Access engine's values are no data source of their own: they stay out of the
    // data-source file, which lists every section as one.
    QCOMPARE(Registry::keyFile(RegistryRoot::CurrentUser, jetKey),
            Registry::storeFile(RegistryRoot::CurrentUser));
    // The values are read in a fixed order so one list comparison checks them all;
    // ImplicitCommitSync is expected to read as an empty string.
    const QStringList jet {
            readRegistryValue(RegistryRoot::CurrentUser, jetKey, "ImplicitCommitSync"),
            readRegistryValue(RegistryRoot::CurrentUser, jetKey, "MaxBufferSize"),
            readRegistryValue(RegistryRoot::CurrentUser, jetKey, "PageTimeout"),
            readRegistryValue(RegistryRoot::CurrentUser, jetKey, "Threads"),
            readRegistryValue(RegistryRoot::CurrentUser, jetKey, "UserCommitSync")};
    QCOMPARE(jet, (QStringList {"", "&h00000800", "&h00000005", "&h00000003", "Yes"}));

    // A successful registration also fills the lab exercise globals: the data source name, the
    // default password and the logo path inside the working folder.
    const LabExercise &lab = labExercise();
    QCOMPARE(lab.LabDataSourceName, QStringLiteral("rlab5"));
    QCOMPARE(lab.LabDataSourcePassword, QStringLiteral("Tolva92"));
    QCOMPARE(lab.LogoPicturePath, folder.filePath(QStringLiteral("simulator-logo.gif")));
}

void TestLabDataSource::secondRegistrationRewritesWithoutAccumulating()
{
    TemporaryWorkingFolder first;
    QVERIFY(!registerLabDataSource(first.path()).isError());
    // Registering the same folder twice must leave identical bytes.
    const QByteArray once = odbcFileBytes();
    QVERIFY(!registerLabDataSource(first.path()).isError());
    QCOMPARE(odbcFileBytes(), once);

    TemporaryWorkingFolder second;
    QVERIFY(!registerLabDataSource(second.path()).isError());
    // After registering a second folder, the rlab5 section still holds exactly the ten keys, with
    // Database now pointing into the second folder, and the list section still holds one entry.
    const QStringList values = odbcUserFileSection(QStringLiteral("rlab5"));
    QCOMPARE(values.size(), 10);
    QVERIFY(values.contains(QStringLiteral("Database=")
            + second.filePath(QStringLiteral("commandsbackup_vorn.mdb"))));
    QCOMPARE(odbcUserFileSection(QStringLiteral("ODBC Data Sources")).size(), 1);

    // A file made read-only after the registration takes the same values again without a write.
    QVERIFY(QFile::setPermissions(odbcFile(), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(!registerLabDataSource(second.path()).isError());
}

void TestLabDataSource::passwordComesFromTheSettingsAndStaysOutOfTheFile()
{
    // The password is set in the user-scope INI settings only for the registration and removed
    // right after, so later cases fall back to the default password.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaron"),
            QStringLiteral("vornpro"));
    settings.setValue(QStringLiteral("labs/dataSourcePassword"), QStringLiteral("Quill5"));
    settings.sync();
    TemporaryWorkingFolder folder;
    QVERIFY(!registerLabDataSource(folder.path()).isError());
    settings.remove(QStringLiteral("labs/dataSourcePassword"));
    settings.sync();

    // The settings password reaches the globals, but the file must not contain it anywhere.
    QCOMPARE(labExercise().LabDataSourcePassword, QStringLiteral("Quill5"));
    QVERIFY(!odbcFileBytes().contains("Quill5"));
}

void TestLabDataSource::registeredDataSourceReachesTheDatabase()
{
    // Registered twice in a row for two folders: the second connection reads the second file.
    TemporaryWorkingFolder other;
    QVERIFY(writeLabFixture(other.path(), QStringLiteral("lab 1: One\nsublab 3: Three\n")));
    TemporaryWorkingFolder folder;
    QVERIFY(writeLabFixture(folder.path(), QStringLiteral("lab 1: One\nsublab 4: Four\n")));
    // other is registered first and folder second. Each pass opens a fresh connection and collects
    // column 1 of the Q2 rows, so the expected name ("Three", then "Four") shows that the
    // connection follows the latest registration.
    for (const TemporaryWorkingFolder *f : {&other, &folder}) {
        QVERIFY(!registerLabDataSource(f->path()).isError());
        LabConnection connection;
        QVERIFY2(connection.isOpen(), qPrintable(connection.error().description));
        QStringList names;
        QVERIFY(!connection
                         .scan(labqueries::Q2,
                                 [&](const LabRow &row) {
                                     names << row[1].toString();
                                     return true;
                                 })
                         .isError());
        QCOMPARE(
                names, QStringList(f == &other ? QStringLiteral("Three") : QStringLiteral("Four")));
    }
}

// Only the lab data source's own sections change; every other byte of the user's file stays.
void TestLabDataSource::keepsTheUsersOtherDataSourcesByteForByte()
{
    // Uneven spacing, trailing blanks, comment lines and the blank line all belong to the user and
    // must come back unchanged.
    const QByteArray others = "# Data sources of this user\n"
                              "[reports]\n"
                              "Driver   = SQLite3   \n"
                              "Database = /srv/reports.db\n"
                              "; kept for the old tool\n"
                              "Trace=No\n"
                              "\n";
    const QByteArray listStart = "[ODBC Data Sources]\n"
                                 "reports   = SQLite3\n";
    const QByteArray listEnd = "# end\n";
    // The old rlab5 section has a comment, keys in a different order, a lower-case "database" key,
    // an extra key, and an engine subsection written as a section of its own.
    QVERIFY(writeOdbcFile(others
            + "[rlab5]\n"
              "; registered by another copy\n"
              "Driver=/old/driver.so\n"
              "DBQ=/old/commandsbackup_vorn.mdb\n"
              "database = /old/commandsbackup_vorn.mdb\n"
              "Extra = kept\n"
              "\n"
              "[rlab5\\Engines\\Jet]\n"
              "Threads=3\n"
              "\n"
            + listStart + "rlab5 = old\n" + listEnd));

    TemporaryWorkingFolder folder;
    QVERIFY(!registerLabDataSource(folder.path()).isError());
    const QString database = folder.filePath(QStringLiteral("commandsbackup_vorn.mdb"));
    // Existing keys keep their place and get the new values, written as key=value, and "database"
    // becomes "Database". Extra and the comment stay. Keys that were missing are appended in
    // registration order. The engine subsection is dropped, and the rlab5 list entry is rewritten
    // where it stood, before "# end".
    QCOMPARE(odbcFileBytes(),
            others
                    + QStringLiteral("[rlab5]\n"
                                     "; registered by another copy\n"
                                     "Driver=%2\n"
                                     "DBQ=%1\n"
                                     "Database=%1\n"
                                     "Extra = kept\n"
                                     "Description=<Desired Description>\n"
                                     "DriverID=25\n"
                                     "FIL=MS Access\n"
                                     "PWD=\n"
                                     "SafeTransactions=0\n"
                                     "UID=admin\n"
                                     "NoCreat=1\n"
                                     "\n")
                              .arg(database, sqliteDriver())
                              .toUtf8()
                    + listStart + "rlab5=MIcrosoft Access Driver (*.mdb)\n" + listEnd);
}

// A read-only file holding another copy's data source: the registration cannot take, and the
// labs must not be read from the other copy's database.
void TestLabDataSource::unwritableDataSourceFileFailsNamingIt()
{
    // A data-source file made read-only while it points at another copy's database.
    const QByteArray otherCopy = "[rlab5]\nDriver=SQLite3\nDatabase=/opt/other/"
                                 "commandsbackup_vorn.mdb\nNoCreat=1\n";
    QVERIFY(writeOdbcFile(otherCopy));
    QVERIFY(QFile::setPermissions(odbcFile(), QFile::ReadOwner | QFile::ReadGroup));
    // With the logo path cleared first, the final check shows that the failed registration left
    // the globals alone.
    labExercise().LogoPicturePath.clear();

    TemporaryWorkingFolder folder;
    const Error error = registerLabDataSource(folder.path());
    // The failure carries PermissionDenied, names the file in double quotes, says it "cannot be
    // written", and leaves the file's bytes as they were.
    QCOMPARE(error.code, ErrorCode::PermissionDenied);
    QVERIFY2(error.description.contains(QLatin1Char('"') + odbcFile() + QLatin1Char('"')),
            qPrintable(error.description));
    QVERIFY(error.description.contains(QLatin1String("cannot be written")));
    QCOMPARE(odbcFileBytes(), otherCopy);
    QVERIFY(labExercise().LogoPicturePath.isEmpty());
}

void TestLabDataSource::missingDriverIsNamedWithItsPackage_data()
{
    // Each row gives the text written as the driver list (odbcinst.ini) and the phrase the error
    // must contain.
    QTest::addColumn<QByteArray>("driverList");
    QTest::addColumn<QString>("saying");
    QTest::newRow("no driver listed")
            << QByteArray("[Other]\nDriver=/usr/lib/other.so\n") << "lists no driver \"SQLite3\"";
    QTest::newRow("listed, library gone")
            << QByteArray("[SQLite3]\nDriver=/usr/lib/gone/libsqlite3odbc.so\n")
            << "its library \"/usr/lib/gone/libsqlite3odbc.so\" is missing";
}

// The driver manager looks for its driver list once per process: the test runs itself again,
// with a driver list of its own.
void TestLabDataSource::missingDriverIsNamedWithItsPackage()
{
    QFETCH(QByteArray, driverList);
    QFETCH(QString, saying);
    // In the parent run ODBCSYSINI is unset. The parent writes this row's driver list into a
    // temporary directory, points ODBCSYSINI at it, and starts this executable for just this
    // function and data tag ("function:tag"). The child finds the variable set and runs the checks
    // below.
    if (!qEnvironmentVariableIsSet("ODBCSYSINI")) {
        QTemporaryDir system;
        QFile list(system.filePath(QStringLiteral("odbcinst.ini")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(driverList);
        list.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ODBCSYSINI"), system.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("missingDriverIsNamedWithItsPackage:")
                        + QString::fromLatin1(QTest::currentDataTag())});
        // The child gets up to 60000 ms, and its merged output is printed if it fails. The
        // parent's verdict is the child's exit code alone.
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                child.readAll().constData());
        return;
    }

    TemporaryWorkingFolder folder;
    const Error error = registerLabDataSource(folder.path());
    // The description must start with the not-installed sentence, contain the row's phrase and
    // name the package to install.
    QVERIFY2(error.description.startsWith(
                     QStringLiteral("The SQLite ODBC driver is not installed: "))
                    && error.description.contains(saying),
            qPrintable(error.description));
    QVERIFY(error.description.contains(QLatin1String("package libsqliteodbc")));
    // When the driver is missing, nothing is written, so no data-source file exists afterwards.
    QVERIFY(!QFile::exists(odbcFile()));
}

QTEST_GUILESS_MAIN(TestLabDataSource)
#include "tst_labdatasource.moc"
