/*
 * Checks that QuestionBankConnection opens only a usable bank in the working folder. When it
 * cannot, it must report an Error whose code and description name the file, and it must not create
 * or change that file. Bad files are either written from raw bytes or made from a sample bank
 * damaged by SQL. A hash taken before opening is compared with one taken after the connection is
 * destroyed. Later write failures are driven through DataSource, whose writer calls writeMarks
 * after the file has been locked by another program or deleted.
 */
#include "platform/Error.h"
#include "questionbank/DataSource.h"
#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <optional>

using namespace vornpro;
using namespace vornpro::test;

// A question bank the program cannot use is reported, named, and left exactly as it was.
class TestOpenQuestionBank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAGoodBank()
    {
        TemporaryWorkingFolder folder;
        QVERIFY(createSampleQuestionBank(folder.filePath("vorn09.mdb")));
        QuestionBankConnection conn;
        QVERIFY2(conn.isOpen(), qPrintable(conn.error().description));
        QSqlQuery query(conn.database());
        QVERIFY(query.exec("SELECT count(*) FROM exam1") && query.next());
        // The default sample bank holds 73 questions in exam1.
        QCOMPARE(query.value(0).toInt(), 73);
    }

    void missingFileIsReportedAndNotCreated()
    {
        TemporaryWorkingFolder folder;
        {
            // The connection lives in its own scope so it is closed before the check that no file
            // was created.
            QuestionBankConnection conn;
            QVERIFY(!conn.isOpen());
            QCOMPARE(conn.error().code, ErrorCode::DatabaseFileNotFound);
            QVERIFY(conn.error().description.contains("vorn09.mdb"));
        }
        QVERIFY(!QFile::exists(folder.filePath("vorn09.mdb")));
    }

    void unusableFilesAreReportedAndUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");

        // Two 2048-byte zero buffers carry a format signature text at offset 4. They must be
        // reported with their own wording ("converted", "Access-format") rather than "not a
        // database".
        QByteArray jet(2048, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QByteArray ace(2048, '\0');
        ace.replace(4, 15, "Standard ACE DB");
        QTest::newRow("text file") << QByteArray("ID;question\n1;What?\n") << QStringList()
                                   << ErrorCode::UnrecognizedDatabaseFormat << "not a database";
        QTest::newRow("empty file") << QByteArray() << QStringList()
                                    << ErrorCode::UnrecognizedDatabaseFormat << "not a database";
        QTest::newRow("Jet file") << jet << QStringList() << ErrorCode::UnrecognizedDatabaseFormat
                                  << "converted";
        QTest::newRow("ACE file") << ace << QStringList() << ErrorCode::UnrecognizedDatabaseFormat
                                  << "Access-format";
        // Rows with SQL damage start from a valid sample bank and run that SQL on it; their
        // content column is not used.
        QTest::newRow("missing table") << QByteArray() << QStringList {"DROP TABLE exam22"}
                                       << ErrorCode::TableNotFound << "exam22";
        QTest::newRow("missing column")
                << QByteArray() << QStringList {"ALTER TABLE exam3 DROP COLUMN cat_desc"}
                << ErrorCode::ItemNotFound << "cat_desc";
        QTest::newRow("missing information table")
                << QByteArray() << QStringList {"DROP TABLE \"Test Information\""}
                << ErrorCode::TableNotFound << "Test Information";
    }
    void unusableFilesAreReportedAndUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, damage);
        QFETCH(int, code);
        QFETCH(QString, words);

        TemporaryWorkingFolder folder;
        const QString path = folder.filePath("vorn09.mdb");
        // An empty damage list means the file is written byte for byte from content, so the "empty
        // file" row leaves a zero-length file.
        if (damage.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else {
            QVERIFY(createSampleQuestionBank(path));
            QVERIFY(runStatements(path, damage));
        }
        // The hash is taken before opening, so comparing it after the connection's scope proves
        // the failed open changed nothing.
        const QByteArray before = fileHash(path);
        {
            QuestionBankConnection conn;
            QVERIFY(!conn.isOpen());
            QCOMPARE(conn.error().code, code);
            QVERIFY2(
                    conn.error().description.contains(words), qPrintable(conn.error().description));
            QVERIFY(conn.error().description.contains("vorn09.mdb"));
        }
        QCOMPARE(fileHash(path), before);
        // No "-journal" file may be left beside the bank after the failed open.
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    void lockedFileIsReported()
    {
        TemporaryWorkingFolder folder;
        const QString path = folder.filePath("vorn09.mdb");
        QVERIFY(createSampleQuestionBank(path));
        const QByteArray before = fileHash(path);
        {
            // The exclusive lock is held for the whole life of the connection and released before
            // the hash check.
            OtherProgramLock lock(path, OtherProgramLock::Exclusive);
            QVERIFY(lock.held());
            {
                QuestionBankConnection conn;
                QVERIFY(!conn.isOpen());
                QCOMPARE(conn.error().code, ErrorCode::DatabaseInUse);
                QVERIFY(conn.error().description.contains("locked"));
            }
            QVERIFY(lock.release());
        }
        QCOMPARE(fileHash(path), before);
    }

    // A write through a connection opened earlier names the file when another program has
    // locked it meanwhile, or when it has gone (in write-ahead-log mode SQLite itself would
    // write on into the log of the deleted file).
    void laterFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        // Each failure runs under both the rollback-journal ("delete") mode and the
        // write-ahead-log mode, giving four rows.
        for (const char *journal : {"delete", "wal"}) {
            QTest::addRow("locked, %s", journal) << journal << false << ErrorCode::DatabaseInUse
                                                 << "is locked by another program";
            QTest::addRow("deleted, %s", journal)
                    << journal << true << ErrorCode::DatabaseFileNotFound << "is gone";
        }
    }
    void laterFailuresNameTheFile()
    {
        QFETCH(QString, journal);
        QFETCH(bool, deleted);
        QFETCH(int, code);
        QFETCH(QString, words);

        TemporaryWorkingFolder folder;
        const QString path = folder.filePath("vorn09.mdb");
        QVERIFY(createSampleQuestionBank(path));
        QCOMPARE(queryValue(path, "PRAGMA journal_mode = " + journal).toString(), journal);
        {
            DataSource source;
            QVERIFY(!source.refresh(statements::drawnQuestionsStatement(examTables(1))).isError());
            // The first refresh opens the bank before the file is locked or deleted. tblRandom
            // then gets question 7 at draw position 1, and the second refresh makes it the current
            // row.
            QVERIFY(!statements::appendRandomRow(source.database(), 1, 7).isError());
            QVERIFY(!source.refresh(statements::drawnQuestionsStatement(examTables(1))).isError());
            // The writer takes the question ID from column 0 of the drawn row and marks answer 1.
            source.setWriter([&source](const QSqlRecord &row, const QVariantMap &) {
                return statements::writeMarks(source.database(), examTables(1),
                        row.value(0).toInt(), {true, false, false, false});
            });
            // The optional defers the lock, so it is taken only in the locked case, without the
            // Exclusive argument, and released when the scope ends.
            std::optional<OtherProgramLock> lock;
            if (deleted) {
                QVERIFY(QFile::remove(path));
            } else {
                lock.emplace(path);
                QVERIFY(lock->held());
            }

            source.setValue("correctanswer1", 1);
            // The move first writes the pending edit, and that write's failure must come back as
            // the move's result.
            const Error failure = source.moveNext();
            QCOMPARE(failure.code, code);
            // The description must quote the path with native separators followed by the words, as
            // in "<path>" is gone.
            QVERIFY2(
                    failure.description.contains(
                            QStringLiteral("\"%1\" %2").arg(QDir::toNativeSeparators(path), words)),
                    qPrintable(failure.description));
            // The failed write keeps the source on its first row.
            QCOMPARE(source.position(), 0);
        }
        // A deleted file must not be recreated by closing the source. A locked one must still hold
        // 0 in question 7's first mark.
        QCOMPARE(QFile::exists(path), !deleted);
        if (!deleted)
            QCOMPARE(queryValue(path, "SELECT correctanswer1 FROM exam1 WHERE ID = 7").toInt(), 0);
    }

    void readOnlyFileIsReported()
    {
        TemporaryWorkingFolder folder;
        const QString path = folder.filePath("vorn09.mdb");
        QVERIFY(createSampleQuestionBank(path));
        // Leaves only read permission for owner, group and others.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Some accounts can write despite the permissions; in that case the test is skipped rather
        // than failed.
        if (QFileInfo(path).isWritable())
            QSKIP("running with rights that ignore file permissions");
        QuestionBankConnection conn;
        QVERIFY(!conn.isOpen());
        QCOMPARE(conn.error().code, ErrorCode::DatabaseReadOnly);
    }
};

QTEST_GUILESS_MAIN(TestOpenQuestionBank)
#include "tst_open.moc"
