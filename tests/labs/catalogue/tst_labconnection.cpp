/*
 * Tests LabConnection against a lab database built from orderFixture and registered as the data
 * source once for the whole test case. They cover the row order and columns of each catalogue
 * query, the literal query texts, the bracketing done by forSending, early stopping of scan, and
 * open-connection counting. They also cover the failures for a wrong data source name, a missing
 * database file, a password carrying extra attributes and a renamed column, plus the 16-bit range
 * of labKey. Tests that point the data source or labExercise() settings elsewhere restore them
 * before their checks, so a failing check leaves later tests on the fixture.
 */
#include "LabFixture.h"
#include "labs/catalogue/LabConnection.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/catalogue/OdbcReader.h"
#include "labs/exercise/LabExercise.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

// Needed so LabQuery can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(vornpro::LabQuery)

namespace {

// Stored out of key order everywhere, so that each query's order shows: labs 2, 1; sublabs 20,
// 10; instructions 5, 7, 2; commands 9, 3, 8, 1.
const char *const orderFixture = R"(lab 2: Lab Two
sublab 20: Beta
description: Second
diagram: nets/beta.png
card heading: Beta card
card: Beta text
instruction 5 on R2: Beta first
command 9: show run
prompt: #
next prompt: #
lab 1: Lab One
sublab 10: Alpha
description: First
instruction 7 on R1: Alpha second
command 3: conf t
prompt: #
next prompt: (config)#
instruction 2 on S1: Alpha first
command 8: hostname X
prompt: (config)#
response: ok
next prompt: (config)#
command 1: enable
prompt: >
next prompt: #
)";

} // namespace

class TestLabConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queriesReturnRowsInOrder_data();
    void queriesReturnRowsInOrder();
    void queryTextsKeepTheirBlanks();
    void forSendingRewritesOnlyTheIndexColumn_data();
    void forSendingRewritesOnlyTheIndexColumn();
    void scanStopsWhenTheVisitorSaysSo();
    void nothingStaysOpenAfterAnOperation();
    void unknownDataSourceFails();
    void missingDatabaseIsNamedAndNotCreated_data();
    void missingDatabaseIsNamedAndNotCreated();
    void passwordCannotAddConnectionAttributes();
    void wrongColumnFailsTheQuery();
    void labKeyIsSixteenBit_data();
    void labKeyIsSixteenBit();

private:
    // Holds the fixture database from initTestCase until cleanupTestCase. Tests that register
    // another folder register this path again afterwards.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
};

void TestLabConnection::initTestCase()
{
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    QVERIFY(writeLabFixture(m_folder->path(), QString::fromUtf8(orderFixture)));
    // The result is not checked here; a registration problem shows up as the first connection
    // failing to open.
    registerLabDataSource(m_folder->path());
}

void TestLabConnection::cleanupTestCase()
{
    m_folder.reset();
}

// Each row names the columns to take from every result row, by position, joined with '|'. Q1 with
// positions 0 to 3 gives "1|Lab One|10|Alpha". When anyOrder is set, the rows are sorted before
// comparing, because Q6 gives no order.
void TestLabConnection::queriesReturnRowsInOrder_data()
{
    QTest::addColumn<LabQuery>("query");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("anyOrder");

    // Lab 1 comes first even though lab 2 is stored first, so Q1 orders by key.
    QTest::newRow("Q1 lab menus") << LabQuery(labqueries::Q1) << QList<int> {0, 1, 2, 3}
                                  << QStringList {"1|Lab One|10|Alpha", "2|Lab Two|20|Beta"}
                                  << false;
    // Unlike Q1, Q2 keeps stored order: 20 and then 10. Sublab 10 has no diagram or card, so it
    // reads the "nill" marker.
    QTest::newRow("Q2 sublabs, stored order")
            << LabQuery(labqueries::Q2) << QList<int> {0, 1, 2, 4, 5}
            << QStringList {"20|Beta|nets/beta.png|Beta text|Beta card", "10|Alpha|nill|nill|nill"}
            << false;
    QTest::newRow("Q3 instructions")
            << LabQuery(labqueries::Q3) << QList<int> {1, 2, 4, 5}
            << QStringList {"Alpha|Alpha first|S1|First", "Beta|Beta first|R2|Second",
                       "Alpha|Alpha second|R1|First"}
            << false;
    QTest::newRow("Q4 instruction indexes")
            << LabQuery(labqueries::Q4) << QList<int> {1, 3}
            << QStringList {"Alpha|2", "Beta|5", "Alpha|7"} << false;
    // Pairs of command key and instruction key, ordered by command key: 1, 3, 8, 9.
    QTest::newRow("Q5 commands of instructions")
            << LabQuery(labqueries::Q5) << QList<int> {1, 2}
            << QStringList {"1|2", "3|7", "8|2", "9|5"} << false;
    QTest::newRow("Q6 commands of sublabs, unordered")
            << LabQuery(labqueries::Q6) << QList<int> {0, 6}
            << QStringList {"10|1", "10|3", "10|8", "20|9"} << true;
    // The sublab key is bound to Q7's parameter. Rows follow command keys 1, 3, 8, and each
    // carries its instruction's index and device.
    QTest::newRow("Q7 command matching, sublab 10")
            << LabQuery(labqueries::Q7, {10}, {}) << QList<int> {0, 2, 3, 4, 5, 6, 7, 8}
            << QStringList {"10|enable|nill|>|#|1|2|S1", "10|conf t|nill|#|(config)#|3|7|R1",
                       "10|hostname X|ok|(config)#|(config)#|8|2|S1"}
            << false;
    QTest::newRow("Q7 command matching, sublab 20")
            << LabQuery(labqueries::Q7, {20}, {}) << QList<int> {0, 2, 6, 7}
            << QStringList {"20|show run|9|5"} << false;
    // The third argument pairs a column position with a key. Position 0 must hold 10 and position
    // 7 (the instruction's index) must hold 2, which leaves commands 1 and 8 of the three.
    QTest::newRow("Q7, rows of instruction 2 only")
            << LabQuery(labqueries::Q7, {10}, {{0, 10}, {7, 2}}) << QList<int> {2, 6}
            << QStringList {"enable|1", "hostname X|8"} << false;
    // Ordered by command key, so instruction 2 appears twice: with command 1 (prompt ">") and with
    // command 8 (prompt "(config)#"). Instruction 7 comes between them.
    QTest::newRow("Q8 next instruction, sublab 10")
            << LabQuery(labqueries::Q8, {10}, {}) << QList<int> {2, 3, 4, 5}
            << QStringList {"2|Alpha first|S1|>", "7|Alpha second|R1|#",
                       "2|Alpha first|S1|(config)#"}
            << false;
    // Position 2 is comrestble.ref1. Only command 3 refers to instruction 7, so one row remains.
    QTest::newRow("Q8, rows of instruction 7 only")
            << LabQuery(labqueries::Q8, {10}, {{2, 7}}) << QList<int> {2, 3}
            << QStringList {"7|Alpha second"} << false;
    QTest::newRow("Q8 next instruction, sublab 20")
            << LabQuery(labqueries::Q8, {20}, {}) << QList<int> {2, 3, 4, 5}
            << QStringList {"5|Beta first|R2|#"} << false;
    // Position 1 holds sublab names, so the key 5 filters nothing and both sublabs come back in
    // stored order.
    QTest::newRow("a key on a text column leaves the rows to the reader")
            << LabQuery(labqueries::Q2, {}, {{1, 5}}) << QList<int> {1}
            << QStringList {"Beta", "Alpha"} << false;
    QTest::newRow("Q9 instructions, stored order")
            << LabQuery(labqueries::Q9) << QList<int> {0, 2, 5}
            << QStringList {"5|20|R2", "7|10|R1", "2|10|S1"} << false;
    QTest::newRow("Q10 commands by index")
            << LabQuery(labqueries::Q10) << QList<int> {1, 3, 6}
            << QStringList {"enable|>|2", "conf t|#|7", "hostname X|(config)#|2", "show run|#|5"}
            << false;
}

// Opens a connection, collects the chosen columns of every row that scan passes to the visitor,
// and compares them in order. The visitor returns true so that scanning goes on to the last row.
void TestLabConnection::queriesReturnRowsInOrder()
{
    QFETCH(LabQuery, query);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, expected);
    QFETCH(bool, anyOrder);

    LabConnection connection;
    QVERIFY2(connection.isOpen(), qPrintable(connection.error().description));
    QStringList rows;
    const Error error = connection.scan(query, [&](const LabRow &row) {
        QStringList fields;
        for (int p : positions)
            fields << row.value(p).toString();
        rows << fields.join(QLatin1Char('|'));
        return true;
    });
    QVERIFY2(!error.isError(), qPrintable(error.description));
    if (anyOrder)
        rows.sort();
    QCOMPARE(rows, expected);
}

// The query texts are compared word for word, including their leading and trailing blanks. Q7 and
// Q8 are compared with their WHERE clause removed.
void TestLabConnection::queryTextsKeepTheirBlanks()
{
    for (const QString &q : {labqueries::Q3, labqueries::Q4})
        QVERIFY(q.startsWith(QLatin1String(" SELECT")) && q.endsWith(QLatin1String("index ")));
    QVERIFY(labqueries::Q5.startsWith(QLatin1String(" SELECT")));
    QVERIFY(labqueries::Q7.endsWith(QLatin1String("comrestble.index ")));
    // Q7 and Q8 carry the sublab's index before their ORDER BY; every other word stays.
    QCOMPARE(QString(labqueries::Q7).replace(QLatin1String(" WHERE sublab.index = ?"), QString()),
            QStringLiteral("SELECT sublab.index, sublab.sublabnane, comrestble.command, "
                           "comrestble.response, comrestble.comprompt, comrestble.resprompt, "
                           "comrestble.index, instructions.index, instructions.device FROM "
                           "(sublab INNER JOIN instructions ON sublab.index = instructions.ref) "
                           "INNER JOIN comrestble ON instructions.index = comrestble.ref1 order "
                           "by comrestble.index "));
    QCOMPARE(QString(labqueries::Q8)
                     .replace(QLatin1String(" WHERE instructions.ref = ?"), QString()),
            QStringLiteral("SELECT instructions.index,comrestble.index, comrestble.ref1,"
                           "instructions.instruction,instructions.device,comrestble.comprompt "
                           "FROM instructions INNER JOIN comrestble ON instructions.index = "
                           "comrestble.ref1 order by comrestble.index"));
    QCOMPARE(labqueries::Q10, QStringLiteral("select * from comrestble ORDER BY index"));
}

// Only a column named exactly "index", bare or after a table name, is put in brackets. Words that
// merely contain it, such as "indexes" or "reindex", are left as they are.
void TestLabConnection::forSendingRewritesOnlyTheIndexColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("qualified") << "SELECT labs.index, sublab.index FROM labs"
                               << "SELECT labs.[index], sublab.[index] FROM labs";
    QTest::newRow("order by column") << "select * from comrestble ORDER BY index"
                                     << "select * from comrestble ORDER BY [index]";
    QTest::newRow("order by qualified, trailing blank") << " x order by instructions.index "
                                                        << " x order by instructions.[index] ";
    QTest::newRow("other names untouched") << "select a.indexes, reindex from t"
                                           << "select a.indexes, reindex from t";
}

void TestLabConnection::forSendingRewritesOnlyTheIndexColumn()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(labqueries::forSending(text), sent);
}

// Q10 has four rows. The visitor returns true after the first row and false after the second
// (++visited reaches 2), so exactly two rows are visited and stopping is not an error.
void TestLabConnection::scanStopsWhenTheVisitorSaysSo()
{
    LabConnection connection;
    int visited = 0;
    QVERIFY(!connection.scan(labqueries::Q10, [&](const LabRow &) { return ++visited < 2; })
                     .isError());
    QCOMPARE(visited, 2);
}

// Each LabConnection counts as one open connection while it lives. Two held at once add two, and
// leaving the scope brings the count back to where it was.
void TestLabConnection::nothingStaysOpenAfterAnOperation()
{
    const int before = OdbcReader::openConnections();
    {
        LabConnection outer;
        LabConnection inner; // the console's matching holds two at once
        QVERIFY(outer.isOpen() && inner.isOpen());
        QCOMPARE(OdbcReader::openConnections(), before + 2);
    }
    QCOMPARE(OdbcReader::openConnections(), before);
}

// The name is swapped only around construction and restored before any check, so a failing check
// cannot leave later tests on the wrong source. The error must not show the password. A scan on
// the unopened connection returns the same code.
void TestLabConnection::unknownDataSourceFails()
{
    const QString name = labExercise().LabDataSourceName;
    labExercise().LabDataSourceName = QStringLiteral("nosuchsource");
    LabConnection connection;
    labExercise().LabDataSourceName = name;
    QVERIFY(!connection.isOpen());
    QCOMPARE(connection.error().code, ErrorCode::DataSourceFailed);
    QVERIFY(!connection.error().description.contains(labExercise().LabDataSourcePassword));
    QCOMPARE(connection.scan(labqueries::Q1, [](const LabRow &) { return true; }).code,
            ErrorCode::DataSourceFailed);
}

void TestLabConnection::missingDatabaseIsNamedAndNotCreated_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::addColumn<QString>("saying");
    QTest::newRow("no file") << false << "is missing";
    QTest::newRow("a folder of its name") << true << "is a folder, not a file";
}

// The driver only says that it cannot connect; the report names the file and what is wrong
// with it, and nothing is created in its place.
void TestLabConnection::missingDatabaseIsNamedAndNotCreated()
{
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, saying);
    // A fresh folder with no database. In the second row, a directory takes the database file's
    // name.
    TemporaryWorkingFolder empty;
    const QString database = empty.filePath(labDatabaseFileName());
    if (folderInItsPlace)
        QVERIFY(QDir().mkdir(database));
    // Lists every entry below the folder, hidden ones and subfolders included, so the test can
    // show that the connection attempt created nothing.
    const auto contents = [&] {
        QStringList names;
        QDirIterator it(empty.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        return names;
    };
    const QStringList before = contents();
    QVERIFY(!registerLabDataSource(empty.path()).isError());
    Error error;
    {
        LabConnection connection;
        // The failure may come when opening or on the first scan; either is accepted. The inner
        // scope closes the connection before the data source is switched back.
        error = connection.isOpen()
                ? connection.scan(labqueries::Q1, [](const LabRow &) { return true; })
                : connection.error();
    }
    // Registered back to the fixture before the checks, so later tests still find it if a check
    // fails.
    QVERIFY(!registerLabDataSource(m_folder->path()).isError());
    QCOMPARE(error.code, ErrorCode::DatabaseFileNotFound);
    QCOMPARE(error.description,
            QStringLiteral("The lab database \"%1\" of the data source \"rlab5\" %2")
                    .arg(database, saying));
    QCOMPARE(contents(), before);
}

// A password holding ";Database=...;NoCreat=0" must not reach the connection as extra attributes.
// The connection fails, the message leaves the text out, and other.mdb is never created.
void TestLabConnection::passwordCannotAddConnectionAttributes()
{
    TemporaryWorkingFolder other;
    const QString otherFile = other.filePath(QStringLiteral("other.mdb"));
    const QString password = labExercise().LabDataSourcePassword;
    labExercise().LabDataSourcePassword = QStringLiteral("x;Database=%1;NoCreat=0").arg(otherFile);
    Error error;
    {
        LabConnection connection;
        error = connection.error();
    }
    labExercise().LabDataSourcePassword = password;
    QCOMPARE(error.code, ErrorCode::DataSourceFailed);
    QVERIFY(!error.description.contains(QLatin1String("NoCreat")));
    QVERIFY(!QFile::exists(otherFile));
}

// A private copy of the fixture with sublabnane renamed. Q1 reads that column, so the scan fails
// and the message names the missing column.
void TestLabConnection::wrongColumnFailsTheQuery()
{
    TemporaryWorkingFolder folder;
    QVERIFY(writeLabFixture(folder.path(), QString::fromUtf8(orderFixture)));
    QVERIFY(runStatements(folder.filePath(labDatabaseFileName()),
            {QStringLiteral("ALTER TABLE sublab RENAME COLUMN sublabnane TO name")}));
    // The data source is switched to the altered copy only for this test, then back to the fixture
    // below.
    registerLabDataSource(folder.path());
    Error error;
    {
        LabConnection connection;
        error = connection.scan(labqueries::Q1, [](const LabRow &) { return true; });
    }
    registerLabDataSource(m_folder->path());
    QCOMPARE(error.code, ErrorCode::DataSourceFailed);
    QVERIFY2(
            error.description.contains(QLatin1String("sublabnane")), qPrintable(error.description));
}

// labKey accepts -32768 to 32767. One step beyond either end gives Overflow. Numeric text such as
// "12" converts, text that is not a number gives TypeMismatch, and a null value gives key 0 with
// no error.
void TestLabConnection::labKeyIsSixteenBit_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("key");
    QTest::newRow("1") << QVariant(1) << ErrorCode::None << 1;
    QTest::newRow("32767") << QVariant(32767) << ErrorCode::None << 32767;
    QTest::newRow("32768") << QVariant(32768) << ErrorCode::Overflow << 0;
    QTest::newRow("-32768") << QVariant(-32768) << ErrorCode::None << -32768;
    QTest::newRow("-32769") << QVariant(-32769) << ErrorCode::Overflow << 0;
    QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << ErrorCode::None << 12;
    QTest::newRow("text abc") << QVariant(QStringLiteral("abc")) << ErrorCode::TypeMismatch << 0;
    QTest::newRow("null") << QVariant() << ErrorCode::None << 0;
}

void TestLabConnection::labKeyIsSixteenBit()
{
    QFETCH(QVariant, value);
    QFETCH(int, code);
    QFETCH(int, key);
    const Result<qint16> result = labKey(value);
    // A successful result maps to ErrorCode::None, so one column covers both outcomes.
    QCOMPARE(result.ok() ? ErrorCode::None : result.error().code, code);
    if (result.ok())
        QCOMPARE(int(result.value()), key);
}

QTEST_GUILESS_MAIN(TestLabConnection)
#include "tst_labconnection.moc"
