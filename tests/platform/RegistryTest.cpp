// The registry layer: the five calls over the ini stores and the ODBC user data-source file,
// and readRegistryValue.

#include "platform/Registry.h"
#include "platform/OdbcSetup.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

// Lets RegistryRoot be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(vornpro::RegistryRoot)

namespace {

const QString someKey = QStringLiteral("SOFTWARE\\Tessaron Test\\Values");

// Creates or opens the key, sets the value and closes the handle. It returns the first nonzero
// status, where zero counts as success. The handle is closed even when setting the value fails.
long writeText(RegistryRoot root, const QString &key, const QString &name, const QString &value)
{
    RegistryKey handle;
    if (const long status = Registry::createKey(root, key, &handle); status)
        return status;
    const long status = Registry::setTextValue(handle, name, value);
    Registry::closeKey(&handle);
    return status;
}

// Same path as writeText, but stores a 32-bit number through setNumberValue.
long writeNumber(RegistryRoot root, const QString &key, const QString &name, quint32 value)
{
    RegistryKey handle;
    if (const long status = Registry::createKey(root, key, &handle); status)
        return status;
    const long status = Registry::setNumberValue(handle, name, value);
    Registry::closeKey(&handle);
    return status;
}

} // namespace

// Each test runs against its own pair of store files in a fresh folder. init and cleanup build and
// tear down that folder around every test function.
class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesReadBack_data();
    void valuesReadBack();
    void numbersAreFourBytes();
    void namesIgnoreCaseAndTrailingBackslash();
    void missingKeyOrValueIsUnreadable();
    void keyReadableOnlyIsUnreadable();
    void bufferHolds1024Bytes_data();
    void bufferHolds1024Bytes();
    void closedOrReadOnlyHandlesAreRefused();
    void dataSourceKeysGoToTheOdbcUserFile();
    void odbcFileEditsKeepEveryOtherByte_data();
    void odbcFileEditsKeepEveryOtherByte();

private:
    // Recreated in init and destroyed in cleanup, so no test sees another test's stores.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
};

void RegistryTest::init()
{
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    Registry::setStoreFile(RegistryRoot::CurrentUser, m_folder->filePath(QStringLiteral("cu.ini")));
    // The local-machine store sits in a subfolder that does not exist yet.
    // missingKeyOrValueIsUnreadable relies on this to check that a failed read creates no file.
    Registry::setStoreFile(
            RegistryRoot::LocalMachine, m_folder->filePath(QStringLiteral("machine/lm.ini")));
}

void RegistryTest::cleanup()
{
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        // Gives back the owner write permission that keyReadableOnlyIsUnreadable removes, so the
        // folder and its files can be deleted. The empty path then detaches the root from the
        // folder before the folder goes away.
        QFile::setPermissions(Registry::storeFile(root), QFile::ReadOwner | QFile::WriteOwner);
        Registry::setStoreFile(root, QString());
    }
    m_folder.reset();
}

void RegistryTest::valuesReadBack_data()
{
    QTest::addColumn<RegistryRoot>("root");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("reading");

    // Every case is added once per root, so both stores are checked with the same values.
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        const char *r = root == RegistryRoot::CurrentUser ? "current user" : "local machine";
        QTest::addRow("%s: text", r)
                << root << false << "/opt/tools/info" << 0u << "/opt/tools/info";
        QTest::addRow("%s: text with backslashes and =", r)
                << root << false << "C:\\Program Files\\a=b" << 0u << "C:\\Program Files\\a=b";
        QTest::addRow("%s: text of two lines", r)
                << root << false << "first\r\nsecond" << 0u << "first\r\nsecond";
        QTest::addRow("%s: text beyond ASCII", r) << root << false << "Größe ✓" << 0u << "Größe ✓";
        // readRegistryValue renders a number as "&h" followed by eight upper-case hex digits. For
        // example, 5 becomes &h00000005 rather than &h5.
        QTest::addRow("%s: number", r) << root << true << "" << 0x12ab34cdu << "&h12AB34CD";
        QTest::addRow("%s: small number keeps its zero bytes", r)
                << root << true << "" << 5u << "&h00000005";
        QTest::addRow("%s: zero", r) << root << true << "" << 0u << "&h00000000";
        QTest::addRow("%s: largest number", r) << root << true << "" << 0xffffffffu << "&hFFFFFFFF";
    }
}

void RegistryTest::valuesReadBack()
{
    QFETCH(RegistryRoot, root);
    QFETCH(bool, number);
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QFETCH(QString, reading);

    const long status = number ? writeNumber(root, someKey, QStringLiteral("Entry"), value)
                               : writeText(root, someKey, QStringLiteral("Entry"), text);
    QCOMPARE(status, RegistryStatus::Success);
    QCOMPARE(readRegistryValue(root, someKey, QStringLiteral("Entry")), reading);
    // The other root holds nothing of it.
    const RegistryRoot other = root == RegistryRoot::CurrentUser ? RegistryRoot::LocalMachine
                                                                 : RegistryRoot::CurrentUser;
    // The two roots use separate store files, so a write under one never shows under the other.
    QVERIFY(readRegistryValue(other, someKey, QStringLiteral("Entry")).isEmpty());
}

void RegistryTest::numbersAreFourBytes()
{
    QCOMPARE(writeNumber(RegistryRoot::LocalMachine, someKey, QStringLiteral("N"), 0x01020304u),
            RegistryStatus::Success);
    RegistryKey key;
    QCOMPARE(Registry::openKey(RegistryRoot::LocalMachine, someKey, false, &key),
            RegistryStatus::Success);
    RegistryValue value;
    QCOMPARE(Registry::queryValue(key, QStringLiteral("N"), &value), RegistryStatus::Success);
    QCOMPARE(value.type, RegistryValueType::Number);
    // The four bytes are stored low byte first: 0x01020304 becomes 04 03 02 01.
    QCOMPARE(value.data, QByteArray("\x04\x03\x02\x01", 4));
    // A limit of 3 bytes is smaller than the 4-byte number, so the query reports MoreData instead
    // of cutting the value short.
    QCOMPARE(Registry::queryValue(key, QStringLiteral("N"), &value, 3), RegistryStatus::MoreData);
    QCOMPARE(Registry::closeKey(&key), RegistryStatus::Success);
}

void RegistryTest::namesIgnoreCaseAndTrailingBackslash()
{
    QCOMPARE(writeText(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Shared\\Tool"),
                     QStringLiteral("Path"), QStringLiteral("/bin/true")),
            RegistryStatus::Success);
    // Key path and value name are matched without regard to case, and a trailing backslash on the
    // key is ignored.
    QCOMPARE(readRegistryValue(RegistryRoot::LocalMachine,
                     QStringLiteral("software\\shared\\TOOL\\"), QStringLiteral("PATH")),
            QStringLiteral("/bin/true"));
    // A second value in the same key, written under another spelling, keeps the first.
    QCOMPARE(writeText(RegistryRoot::LocalMachine, QStringLiteral("Software\\Shared\\Tool"),
                     QStringLiteral("Other"), QStringLiteral("x")),
            RegistryStatus::Success);
    // Finding Path again shows the second spelling reached the same key and did not start a new
    // one that would hide the first value.
    QCOMPARE(readRegistryValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Shared\\Tool"),
                     QStringLiteral("path")),
            QStringLiteral("/bin/true"));
}

void RegistryTest::missingKeyOrValueIsUnreadable()
{
    RegistryKey key;
    // Opening without creating fails for a missing key and leaves the handle closed.
    QCOMPARE(Registry::openKey(RegistryRoot::LocalMachine, someKey, false, &key),
            RegistryStatus::FileNotFound);
    QVERIFY(!key.open);
    QVERIFY(readRegistryValue(RegistryRoot::LocalMachine, someKey, QStringLiteral("Entry"))
                    .isEmpty());
    // Neither the failed open nor the failed read may create the store file.
    QVERIFY(!QFile::exists(Registry::storeFile(RegistryRoot::LocalMachine)));

    QCOMPARE(writeText(RegistryRoot::LocalMachine, someKey, QStringLiteral("Entry"),
                     QStringLiteral("here")),
            RegistryStatus::Success);
    // Both a missing value in an existing key and a missing sub-key give an empty string, not an
    // error.
    QVERIFY(readRegistryValue(RegistryRoot::LocalMachine, someKey, QStringLiteral("Other"))
                    .isEmpty());
    QVERIFY(readRegistryValue(RegistryRoot::LocalMachine, someKey + QStringLiteral("\\Deeper"),
            QStringLiteral("Entry"))
                    .isEmpty());
}

// The store file made read-only, as for a user who may only read the key: reading with read
// access works, reading as readRegistryValue does (read and write access) does not.
void RegistryTest::keyReadableOnlyIsUnreadable()
{
    QCOMPARE(writeText(RegistryRoot::LocalMachine, someKey, QStringLiteral("Entry"),
                     QStringLiteral("here")),
            RegistryStatus::Success);
    const QString store = Registry::storeFile(RegistryRoot::LocalMachine);
    // Removing every write bit makes the store file read-only.
    QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    RegistryKey key;
    // With its third argument true, openKey asks for write access, which the read-only file
    // refuses. With false, it opens for reading and succeeds.
    QCOMPARE(Registry::openKey(RegistryRoot::LocalMachine, someKey, true, &key),
            RegistryStatus::AccessDenied);
    QCOMPARE(Registry::openKey(RegistryRoot::LocalMachine, someKey, false, &key),
            RegistryStatus::Success);
    RegistryValue value;
    QCOMPARE(Registry::queryValue(key, QStringLiteral("Entry"), &value), RegistryStatus::Success);
    QCOMPARE(value.data, QByteArray("here"));
    Registry::closeKey(&key);

    // The failure shows up only as an empty string. The caller cannot tell it apart from a missing
    // value.
    QVERIFY(readRegistryValue(RegistryRoot::LocalMachine, someKey, QStringLiteral("Entry"))
                    .isEmpty());
    // Creating a key also needs write access, even though the key already exists.
    QCOMPARE(Registry::createKey(RegistryRoot::LocalMachine, someKey, &key),
            RegistryStatus::AccessDenied);
}

void RegistryTest::bufferHolds1024Bytes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("readable");
    // The read buffer is 1024 bytes, including the terminating zero. 1023 characters fill it
    // exactly, while 1024 characters would need 1025 bytes.
    QTest::newRow("1023 characters and the zero byte") << 1023 << true;
    QTest::newRow("1024 characters") << 1024 << false;
    QTest::newRow("2000 characters") << 2000 << false;
}

void RegistryTest::bufferHolds1024Bytes()
{
    QFETCH(int, length);
    QFETCH(bool, readable);
    const QString text(length, QLatin1Char('x'));
    QCOMPARE(writeText(RegistryRoot::LocalMachine, someKey, QStringLiteral("Long"), text),
            RegistryStatus::Success);
    // A value too long for the buffer reads as an empty string, never as a truncated one.
    QCOMPARE(readRegistryValue(RegistryRoot::LocalMachine, someKey, QStringLiteral("Long")),
            readable ? text : QString());
}

void RegistryTest::closedOrReadOnlyHandlesAreRefused()
{
    QCOMPARE(writeText(RegistryRoot::CurrentUser, someKey, QStringLiteral("Entry"),
                     QStringLiteral("here")),
            RegistryStatus::Success);
    RegistryKey key;
    QCOMPARE(Registry::openKey(RegistryRoot::CurrentUser, someKey, false, &key),
            RegistryStatus::Success);
    // The handle was opened without write access, so the write is refused with InvalidHandle
    // rather than AccessDenied.
    QCOMPARE(Registry::setTextValue(key, QStringLiteral("Entry"), QStringLiteral("changed")),
            RegistryStatus::InvalidHandle);
    QCOMPARE(Registry::closeKey(&key), RegistryStatus::Success);
    // Closing marks the handle closed. A second close, or a query through it, reports
    // InvalidHandle.
    QCOMPARE(Registry::closeKey(&key), RegistryStatus::InvalidHandle);
    RegistryValue value;
    QCOMPARE(Registry::queryValue(key, QStringLiteral("Entry"), &value),
            RegistryStatus::InvalidHandle);
    // The refused write left the stored text unchanged.
    QCOMPARE(readRegistryValue(RegistryRoot::CurrentUser, someKey, QStringLiteral("Entry")),
            QStringLiteral("here"));
}

// A data source's key under the current user's ODBC.INI makes a data source the driver manager
// can use; its sub-keys are no data sources and stay in the registry's own store.
void RegistryTest::dataSourceKeysGoToTheOdbcUserFile()
{
    // ODBCINI names the user data-source file that the driver manager reads. The test needs it
    // pointing at a private file.
    const QString odbcIni = QString::fromLocal8Bit(qgetenv("ODBCINI"));
    QVERIFY2(!odbcIni.isEmpty(), "the test runs with a private ODBC user file");
    const QString dsn = QStringLiteral("tessaron_registry_test");
    // Left there by an earlier version: the sub-key as a section of the data-source file.
    {
        QFile old(odbcIni);
        // The check further down that the file holds no "Engines" requires that this seeded
        // section is gone once the registry writes below have run.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QStringLiteral("[%1\\Engines\\Jet]\nThreads=3\n").arg(dsn).toUtf8());
    }
    // The space in the name checks that a database path with a space survives the trip through the
    // data-source file.
    const QString database = m_folder->filePath(QStringLiteral("lab test.db"));
    QVERIFY(runStatements(database,
            {QStringLiteral("CREATE TABLE labs (name TEXT)"),
                    QStringLiteral("INSERT INTO labs VALUES ('first lab')")}));

    const QString dsnKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + dsn;
    RegistryKey key;
    QCOMPARE(Registry::createKey(RegistryRoot::CurrentUser, dsnKey, &key), RegistryStatus::Success);
    QCOMPARE(Registry::setTextValue(key, QStringLiteral("Driver"), QStringLiteral("SQLite3")),
            RegistryStatus::Success);
    QCOMPARE(Registry::setTextValue(key, QStringLiteral("Database"), database),
            RegistryStatus::Success);
    // In the data-source file this number is stored as plain decimal text. Below it reads back as
    // "1", not in the "&h" form used for the registry's own stores.
    QCOMPARE(Registry::setNumberValue(key, QStringLiteral("NoCreat"), 1), RegistryStatus::Success);
    Registry::closeKey(&key);
    QCOMPARE(writeText(RegistryRoot::CurrentUser, dsnKey + QStringLiteral("\\Engines\\Jet"),
                     QStringLiteral("ImplicitCommitSync"), QStringLiteral("Yes")),
            RegistryStatus::Success);

    // keyFile shows which file holds a key: the data source's own key goes to the ODBC user file,
    // and its sub-key goes to the registry's store.
    QCOMPARE(Registry::keyFile(RegistryRoot::CurrentUser, dsnKey), odbcIni);
    QCOMPARE(
            Registry::keyFile(RegistryRoot::CurrentUser, dsnKey + QStringLiteral("\\Engines\\Jet")),
            Registry::storeFile(RegistryRoot::CurrentUser));
    QCOMPARE(readRegistryValue(RegistryRoot::CurrentUser, dsnKey + QStringLiteral("\\Engines\\Jet"),
                     QStringLiteral("ImplicitCommitSync")),
            QStringLiteral("Yes"));
    // QSettings reads the data source's values from the section named after it.
    const QSettings file(odbcIni, QSettings::IniFormat);
    QCOMPARE(file.value(dsn + QStringLiteral("/Database")).toString(), database);
    QCOMPARE(file.value(dsn + QStringLiteral("/Driver")).toString(), QStringLiteral("SQLite3"));
    QCOMPARE(file.value(dsn + QStringLiteral("/NoCreat")).toString(), QStringLiteral("1"));
    QFile raw(odbcIni);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("Engines"));

    QCOMPARE(readRegistryValue(RegistryRoot::CurrentUser, dsnKey, QStringLiteral("Database")),
            database);
    QCOMPARE(readRegistryValue(RegistryRoot::CurrentUser, dsnKey, QStringLiteral("NoCreat")),
            QStringLiteral("1"));
    // A missing value in the data source's section, and a section that does not exist, both read
    // as empty.
    QVERIFY(readRegistryValue(RegistryRoot::CurrentUser, dsnKey, QStringLiteral("Missing"))
                    .isEmpty());
    QVERIFY(readRegistryValue(RegistryRoot::CurrentUser,
            QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\no_such_source"), QStringLiteral("Database"))
                    .isEmpty());

    {
        // The block ends the database and query objects before removeDatabase, because Qt warns
        // when a connection name is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("dsn"));
        db.setDatabaseName(dsn);
        // Opening by data-source name succeeds only if the driver manager finds the section
        // written above and reaches the SQLite file through it.
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM labs")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("first lab"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dsn"));
}

void RegistryTest::odbcFileEditsKeepEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // An empty file gets the new section and its value with no blank line before it.
    QTest::newRow("empty file") << QByteArray() << QByteArray("[dsn]\nName=v\n");
    // The missing line break is added first, then one blank line separates the new section.
    QTest::newRow("no line break at the end")
            << QByteArray("[a]\nx=1") << QByteArray("[a]\nx=1\n\n[dsn]\nName=v\n");
    // The name matches without regard to case or surrounding spaces. The whole line, trailing ";
    // note" included, is rewritten with the spelling passed to setValue.
    QTest::newRow("value replaced in place, name in other case") << QByteArray(
            "[dsn]\n  NAME =  old ; note\nz=2\n") << QByteArray("[dsn]\nName=v\nz=2\n");
    // The new line goes after the section's last non-blank line, so the blank lines that separate
    // it from [b] stay after it.
    QTest::newRow("added after the section's last line, before its blank lines") << QByteArray(
            "[dsn]\nz=2\n\n\n[b]\ny=1\n") << QByteArray("[dsn]\nz=2\nName=v\n\n\n[b]\ny=1\n");
    QTest::newRow("last section without a line break at the end")
            << QByteArray("[dsn]\nz=2") << QByteArray("[dsn]\nz=2\nName=v\n");
    // The replaced line keeps the CR LF ending used in the rest of the file.
    QTest::newRow("CR LF lines keep CR LF")
            << QByteArray("[b]\r\ny = 1\r\n[dsn]\r\nName=old\r\nz=2\r\n")
            << QByteArray("[b]\r\ny = 1\r\n[dsn]\r\nName=v\r\nz=2\r\n");
    // A line starting with ';' is a comment, so the value is added rather than uncommented.
    QTest::newRow("a commented-out value is no value")
            << QByteArray("[dsn]\n;Name=old\n") << QByteArray("[dsn]\n;Name=old\nName=v\n");
}

void RegistryTest::odbcFileEditsKeepEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    namespace ini = odbcsetup::inifile;
    QCOMPARE(ini::setValue(
                     before, QStringLiteral("dsn"), QStringLiteral("Name"), QStringLiteral("v")),
            after);
    // Lookup ignores case in both the section name and the value name.
    QCOMPARE(ini::value(after, QStringLiteral("DSN"), QStringLiteral("name")), QStringLiteral("v"));
    // setValue appends "[gone]" after a blank line. removeSection then drops only that section's
    // own lines, so the blank line before it stays, and the result ends in "k=1\n\n".
    QCOMPARE(ini::removeSection(ini::setValue(before + "\n[tail]\nk=1\n", QStringLiteral("gone"),
                                        QStringLiteral("a"), QStringLiteral("b")),
                     QStringLiteral("gone")),
            before + "\n[tail]\nk=1\n\n");
}

// Runs the tests with a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(RegistryTest)
#include "RegistryTest.moc"
