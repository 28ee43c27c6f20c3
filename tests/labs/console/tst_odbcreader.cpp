// The lab connection's reader over a real SQLite database through the ODBC driver manager.

#include "LabFixture.h"

#include "labs/catalogue/LabConnection.h"
#include "labs/exercise/LabExercise.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

// Exercises LabConnection::scan against a SQLite table reached through an ODBC data source. Every
// test selects its source through the shared labExercise() object, so each one sets
// LabDataSourceName before it builds a connection.
class OdbcReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Builds the table and the data sources once for all tests: 600 rows, a 2000-character note in
    // the row with index 300, NULLs in the row with index 2, and a second source whose database
    // file is never created.
    void initTestCase();
    void readsValuesByType();
    void readsManyRowsInOrderAndStopsEarly();
    void failures_data();
    void failures();

private:
    // stopAfter of -1 reads every row. A positive value ends the scan once that many rows are
    // collected.
    QList<LabRow> readAll(const QString &sql, int stopAfter = -1, Error *error = nullptr);

    // The temporary directory lives as long as the test object, so the database file survives from
    // initTestCase to the last test.
    QTemporaryDir m_dir;
    QString m_database;
};

void OdbcReaderTest::initTestCase()
{
    m_database = m_dir.filePath(QStringLiteral("lab.mdb"));
    QStringList sql {QStringLiteral("CREATE TABLE t ([index] INTEGER PRIMARY KEY, name TEXT, "
                                    "note TEXT, amount INTEGER)")};
    // amount is three times the index, so row 1 holds 3 and row 600 holds 1800.
    for (int i = 1; i <= 600; ++i)
        sql << QStringLiteral("INSERT INTO t VALUES (%1, 'row %1', 'n', %2)").arg(i).arg(i * 3);
    // A value far longer than a bound buffer, with letters beyond ASCII, between short ones.
    sql << QStringLiteral("UPDATE t SET note = '%1' WHERE [index] = 300")
                    .arg(QString(2000, QChar(0x00FC)) + QStringLiteral("end"));
    // The row with index 2 is rows.at(1) in the ordered reads, which is where readsValuesByType
    // looks for the NULLs.
    sql << QStringLiteral("UPDATE t SET note = NULL, amount = NULL WHERE [index] = 2");
    QVERIFY(runStatements(m_database, sql));
    QVERIFY(registerSqliteDataSource(QStringLiteral("readertest"), m_database));
    // none.mdb is never written, so this source names a file that does not exist.
    QVERIFY(registerSqliteDataSource(
            QStringLiteral("readermissing"), m_dir.filePath(QStringLiteral("none.mdb"))));
    // failures checks that no error description contains this value.
    labExercise().LabDataSourcePassword = QStringLiteral("Tolva92");
}

QList<LabRow> OdbcReaderTest::readAll(const QString &sql, int stopAfter, Error *error)
{
    // The source name is set on each call because failures may leave another name in the shared
    // exercise object.
    labExercise().LabDataSourceName = QStringLiteral("readertest");
    LabConnection connection;
    QList<LabRow> rows;
    const Error e = connection.scan(sql, [&](const LabRow &row) {
        rows << row;
        // The visitor returns true to ask for more rows. With stopAfter 3, the third row makes
        // rows.size() equal 3, the visitor returns false, and the scan ends.
        return stopAfter < 0 || rows.size() < stopAfter;
    });
    if (error)
        *error = e;
    return rows;
}

void OdbcReaderTest::readsValuesByType()
{
    Error error;
    const QList<LabRow> rows
            = readAll(QStringLiteral("select * from t ORDER BY index"), -1, &error);
    QVERIFY2(!error.isError(), qPrintable(error.description));
    QCOMPARE(rows.size(), 600);
    QCOMPARE(rows.at(0).size(), 4);
    // Integer columns come back as qlonglong variants, not as int.
    QCOMPARE(rows.at(0).at(0).typeId(), QMetaType::LongLong);
    QCOMPARE(rows.at(0).at(0).toLongLong(), 1);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("row 1"));
    QCOMPARE(rows.at(0).at(3).toLongLong(), 3);
    QVERIFY(rows.at(1).at(2).isNull());
    QVERIFY(rows.at(1).at(3).isNull());
    // Row 300 sits at position 299. It must come back whole, with its non-ASCII letters intact,
    // although it is longer than a bound buffer.
    QCOMPARE(rows.at(299).at(2).toString(), QString(2000, QChar(0x00FC)) + QStringLiteral("end"));
    // The short value right after the long one shows the reader recovers for the next row.
    QCOMPARE(rows.at(300).at(2).toString(), QStringLiteral("n"));
}

void OdbcReaderTest::readsManyRowsInOrderAndStopsEarly()
{
    const QList<LabRow> rows = readAll(QStringLiteral("select * from t ORDER BY index"));
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).at(0).toLongLong(), i + 1);
    const QList<LabRow> first = readAll(QStringLiteral("select * from t ORDER BY index"), 3);
    QCOMPARE(first.size(), 3);
    // Stopping at 302 passes the long row at 300 first, so the last row collected must still be
    // index 302.
    const QList<LabRow> pastLong = readAll(QStringLiteral("select * from t ORDER BY index"), 302);
    QCOMPARE(pastLong.size(), 302);
    QCOMPARE(pastLong.constLast().at(0).toLongLong(), 302);
}

void OdbcReaderTest::failures_data()
{
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<QString>("sql");
    // The ErrorCode enumerators go into this int column and are compared with error.code as ints.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("start");
    QTest::newRow("missing database file")
            << "readermissing"
            << "select * from t" << ErrorCode::DatabaseFileNotFound << "The lab database \"";
    // nosuchsource was never registered by initTestCase.
    QTest::newRow("unknown data source")
            << "nosuchsource"
            << "select * from t" << ErrorCode::DataSourceFailed << "ODBC--call failed.";
    QTest::newRow("missing column")
            << "readertest"
            << "select nosuch from t" << ErrorCode::DataSourceFailed << "ODBC--call failed.";
}

void OdbcReaderTest::failures()
{
    QFETCH(QString, dataSource);
    QFETCH(QString, sql);
    QFETCH(int, code);
    QFETCH(QString, start);
    labExercise().LabDataSourceName = dataSource;
    LabConnection connection;
    bool visited = false;
    // The visitor records any call and asks for more. On each of these failures no row may reach
    // it.
    const Error error = connection.scan(sql, [&](const LabRow &) { return visited = true; });
    QCOMPARE(error.code, code);
    QVERIFY2(error.description.startsWith(start), qPrintable(error.description));
    QVERIFY(!error.description.contains(QStringLiteral("Tolva92")));
    QVERIFY(!visited);
}

QTEST_MAIN(OdbcReaderTest)
#include "tst_odbcreader.moc"
