/*
 * Exercises DataSource, a cursor over the rows of one SELECT. refresh runs the statement and
 * places the source on the first row, and the move methods step through the rows and set the BOF
 * and EOF flags. setValue keeps edits in a copy that the writer callback stores before any move.
 * The tests show that a move first hands the current row and its edits to the writer, and that a
 * writer error stops the move. DataSource is given no path; refresh reports DatabaseFileNotFound
 * when the working folder holds no bank.
 */
#include "questionbank/DataSource.h"
#include "questionbank/Statements.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

// The data source behind the windows' bound controls: moves, flags, and the edit copy that
// is written before every move.
class TestDataSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movesSetTheEndFlagsAndReturn()
    {
        TemporaryWorkingFolder folder;
        SampleBankOptions options;
        options.questionsPerExam = 3;
        QVERIFY(createSampleQuestionBank(folder.filePath("vorn09.mdb"), options));
        DataSource source;
        // With three questions per exam, the review statement yields rows with IDs 1 to 3, and
        // refresh leaves the source on the first of them.
        QVERIFY(!source.refresh(statements::reviewKeyStatement(examTables(1))).isError());
        QCOMPARE(source.rowCount(), 3);
        QCOMPARE(source.field("ID").toInt(), 1);
        QCOMPARE(source.field(0).toInt(), 1);

        // Moving before the first row is not an error: the source is at BOF, where there is no
        // current row and fields read as invalid QVariants.
        QVERIFY(!source.movePrevious().isError());
        QVERIFY(source.isBof());
        QVERIFY(!source.hasCurrent());
        QVERIFY(!source.field("ID").isValid());
        QVERIFY(!source.moveFirst().isError());
        QVERIFY(!source.isBof());

        QVERIFY(!source.moveLast().isError());
        // Lowercase "id" still finds the ID column, so lookups by name ignore case.
        QCOMPARE(source.field("id").toInt(), 3);
        // Stepping past the last row sets EOF; movePrevious from there lands on row 3 again, not
        // on row 2.
        QVERIFY(!source.moveNext().isError());
        QVERIFY(source.isEof());
        QVERIFY(!source.movePrevious().isError());
        QCOMPARE(source.field("ID").toInt(), 3);
    }

    void editsAreWrittenBeforeTheMoveAndKept()
    {
        TemporaryWorkingFolder folder;
        SampleBankOptions options;
        options.questionsPerExam = 3;
        QVERIFY(createSampleQuestionBank(folder.filePath("vorn09.mdb"), options));
        DataSource source;
        QVERIFY(!source.refresh("SELECT * FROM exam1 ORDER BY rowid").isError());
        QList<int> written;
        // The lambda captures by reference so the test can record each row ID that is written; it
        // receives the row as loaded plus the edited fields.
        source.setWriter([&](const QSqlRecord &row, const QVariantMap &edits) {
            written << row.value("ID").toInt();
            return statements::writeMarks(source.database(), examTables(1), row.value("ID").toInt(),
                                          {edits.value("correctanswer1", 0).toBool(), false,
                                           false, false});
        });
        // setValue changes only the source's copy; the database keeps 0 until a move writes the
        // edit.
        source.setValue("correctanswer1", 1);
        QCOMPARE(source.field("correctanswer1").toInt(), 1); // the window's copy
        QCOMPARE(queryValue(folder.filePath("vorn09.mdb"),
                            "SELECT correctanswer1 FROM exam1 WHERE ID=1")
                         .toInt(),
                 0); // not yet written
        // The move hands row 1 and its edit to the writer before leaving the row, so afterwards
        // `written` holds exactly ID 1.
        QVERIFY(!source.moveNext().isError());
        QCOMPARE(written, QList<int>{1});
        QCOMPARE(queryValue(folder.filePath("vorn09.mdb"),
                            "SELECT correctanswer1 FROM exam1 WHERE ID=1")
                         .toInt(),
                 1);
        // The successful write cleared the pending edits, so this move back does not call the
        // writer again.
        QVERIFY(!source.movePrevious().isError());
        QCOMPARE(source.field("correctanswer1").toInt(), 1); // the row shows what was written
        QCOMPARE(written.size(), 1); // no edits, nothing written
    }

    void failedWriteStopsTheMove()
    {
        TemporaryWorkingFolder folder;
        QVERIFY(createSampleQuestionBank(folder.filePath("vorn09.mdb")));
        DataSource source;
        QVERIFY(!source.refresh("SELECT * FROM exam1 ORDER BY rowid").isError());
        // The writer fails on every call, standing for a database error during a move.
        source.setWriter([](const QSqlRecord &, const QVariantMap &) {
            return Error{ErrorCode::DatabaseError, "disk full"};
        });
        source.setValue("correctanswer2", 1);
        // The failed write aborts the move: the position stays at row 0 and the edit stays
        // pending, so it is not lost.
        QCOMPARE(source.moveNext().code, ErrorCode::DatabaseError);
        QCOMPARE(source.position(), 0);
        QVERIFY(source.hasEdits());
    }

    void emptyResultHasNoCurrentRow()
    {
        TemporaryWorkingFolder folder;
        QVERIFY(createQuestionBank(folder.filePath("vorn09.mdb")));
        DataSource source;
        // createQuestionBank leaves exam1 with no rows here, unlike the sample bank, so refresh
        // yields zero rows.
        QVERIFY(!source.refresh("SELECT * FROM exam1").isError());
        QCOMPARE(source.rowCount(), 0);
        // An empty result is at BOF and EOF at once, and moves on it succeed without producing a
        // current row.
        QVERIFY(source.isBof() && source.isEof());
        QVERIFY(!source.moveNext().isError());
        QVERIFY(!source.moveLast().isError());
        QVERIFY(!source.hasCurrent());
    }

    void unopenableBankGivesItsError()
    {
        TemporaryWorkingFolder folder;
        DataSource source;
        QVERIFY(!source.isOpen());
        // The fresh folder has no bank file, so refresh fails with the open error instead of
        // running the statement.
        QCOMPARE(source.refresh("SELECT 1").code, ErrorCode::DatabaseFileNotFound);
    }
};

QTEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
