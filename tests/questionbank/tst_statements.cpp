/*
 * Runs the Statements catalogue against an eight-question, three-category sample bank. init builds
 * a fresh bank for each test and cleanup removes it. Tests first prepare data, then open a
 * QuestionBankConnection and call statements:: functions on its database. count and setMarks reach
 * the file by path through separate helpers, so they see, and make, changes outside that
 * connection. Candidate marks live in exam1 to exam3, and the keys in exam11, exam22 and exam33.
 */
#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

// Every statement of the catalogue, run against a small bank, checked by its effect.
class TestStatements : public QObject
{
    Q_OBJECT

private:
    // Valid only between init and cleanup, while m_folder holds a folder.
    QString bank() const { return m_folder->filePath(QStringLiteral("vorn09.mdb")); }
    // Reads one value through queryValue on the bank file and converts it to int.
    int count(const QString &sql) const { return queryValue(bank(), sql).toInt(); }
    // After .arg(table) fills %1, the following args fill %2 to %6 in turn: id, then the four
    // marks. For example, setMarks("exam1", 2, 0, 1, 0, 1) marks answers 2 and 4 of ID 2. A
    // rejected update records a test failure through QVERIFY.
    void setMarks(const QString &table, int id, int a, int b, int c, int d)
    {
        QVERIFY(runStatements(bank(),
                {QStringLiteral("UPDATE %1 SET correctanswer1=%3, "
                                "correctanswer2=%4, correctanswer3=%5, "
                                "correctanswer4=%6 WHERE ID=%2")
                                .arg(table)
                                .arg(id)
                                .arg(a)
                                .arg(b)
                                .arg(c)
                                .arg(d)}));
    }

    // Replaced by init before each test function, so no test sees another's bank; cleanup's reset
    // deletes it.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TemporaryWorkingFolder>();
        SampleBankOptions options;
        options.questionsPerExam = 8;
        options.categories = 3;
        QVERIFY(createSampleQuestionBank(bank(), options));
    }
    void cleanup() { m_folder.reset(); }

    // Exams 1 to 3 map to examN and the key table examNN. Exams 0 and 11 lie outside that range
    // and give empty names and an invalid ExamTables.
    void examTablesFollowTheExamNumber_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<QString>("examTable");
        QTest::addColumn<QString>("keyTable");
        QTest::newRow("1") << 1 << "exam1"
                           << "exam11";
        QTest::newRow("2") << 2 << "exam2"
                           << "exam22";
        QTest::newRow("3") << 3 << "exam3"
                           << "exam33";
        QTest::newRow("0") << 0 << ""
                           << "";
        QTest::newRow("11") << 11 << ""
                            << "";
    }
    void examTablesFollowTheExamNumber()
    {
        QFETCH(int, exam);
        QFETCH(QString, examTable);
        QFETCH(QString, keyTable);
        const ExamTables tables = examTables(exam);
        QCOMPARE(tables.examTable, examTable);
        QCOMPARE(tables.keyTable, keyTable);
        QCOMPARE(tables.isValid(), !examTable.isEmpty());
        if (tables.isValid()) {
            // The wrong-answer statement must name the key table's ID column. For exams 2 and 3,
            // the review statement must mention neither exam1 nor exam11.
            QVERIFY(statements::wrongAnswersStatement(tables).contains(keyTable + ".ID"));
            if (exam != 1)
                QVERIFY(!statements::wrongAnswerReviewStatement(tables).contains("exam1"));
        }
    }

    void drawStatementsFillAndEmptyTheRandomTable()
    {
        QuestionBankConnection conn;
        QVERIFY2(conn.isOpen(), qPrintable(conn.error().description));
        const QSqlDatabase db = conn.database();
        const ExamTables exam2 = examTables(2);

        // With eight questions, the first ID, last ID and count come out as 1, 8 and 8.
        const auto range = statements::examIdRange(db, exam2);
        QVERIFY(range.ok());
        QCOMPARE(range.value().first, 1);
        QCOMPARE(range.value().last, 8);
        QCOMPARE(range.value().count, 8);
        QCOMPARE(statements::examHasId(db, exam2, 5).value(), true);
        QCOMPARE(statements::examHasId(db, exam2, 9).value(), false);
        QCOMPARE(statements::examIds(db, exam2).value(), (QList<qint32> {1, 2, 3, 4, 5, 6, 7, 8}));

        // appendRandomRow takes the draw position first and the question ID second; the sl_no
        // lookup for ID 3 returning 2 shows this.
        QVERIFY(!statements::appendRandomRow(db, 1, 7).isError());
        QVERIFY(!statements::appendRandomRow(db, 2, 3).isError());
        QCOMPARE(statements::randomTableHasId(db, 7).value(), true);
        QCOMPARE(statements::randomTableHasId(db, 4).value(), false);
        QCOMPARE(count("SELECT sl_no FROM tblRandom WHERE ID = 3"), 2);

        QVERIFY(!statements::emptyRandomTable(db).isError());
        QCOMPARE(count("SELECT count(*) FROM tblRandom"), 0);
    }

    void drawnQuestionsComeInDrawingOrderAndTakeMarks()
    {
        QuestionBankConnection conn;
        const QSqlDatabase db = conn.database();
        const ExamTables exam3 = examTables(3);
        // The drawing order 6, 2, 8 differs from ID order, so the result must follow sl_no to
        // match.
        for (auto [sl, id] : {std::pair {1, 6}, {2, 2}, {3, 8}})
            QVERIFY(!statements::appendRandomRow(db, sl, id).isError());

        QSqlQuery query(db);
        QVERIFY(query.exec(statements::drawnQuestionsStatement(exam3)));
        QList<int> ids;
        while (query.next()) {
            ids << query.value(0).toInt();
            // Sample question text embeds its ID, as in "Exam 3 question 6?".
            QCOMPARE(query.record().value("question").toString(),
                    QStringLiteral("Exam 3 question %1?").arg(ids.last()));
        }
        QCOMPARE(ids, (QList<int> {6, 2, 8}));

        // The four booleans map to correctanswer1 to 4, and the check packs them as decimal
        // digits, so true, false, true, false reads 1010.
        QVERIFY(!statements::writeMarks(db, exam3, 2, {true, false, true, false}).isError());
        QCOMPARE(count("SELECT correctanswer1*1000+correctanswer2*100+correctanswer3*10"
                       "+correctanswer4 FROM exam3 WHERE ID=2"),
                1010);
        // Only exam3 changes: exam1 gains no marks, and the key row of ID 2 in exam33 stays as it
        // was.
        QCOMPARE(count("SELECT count(*) FROM exam1 WHERE correctanswer1=1 OR correctanswer3=1"), 0);
        QCOMPARE(count("SELECT count(*) FROM exam33 WHERE ID=2 AND correctanswer1=0 "
                       "AND correctanswer3=0"),
                1);
    }

    void shownAnswerStatementsSelectTheKeyRow()
    {
        QuestionBankConnection conn;
        const QSqlDatabase db = conn.database();
        // Emptying showans after one append leaves zero rows, so the next append gives a single
        // row with ID 4.
        QVERIFY(!statements::appendShownAnswer(db, 3).isError());
        QVERIFY(!statements::emptyShownAnswer(db).isError());
        QCOMPARE(count("SELECT count(*) FROM showans"), 0);
        QVERIFY(!statements::appendShownAnswer(db, 4).isError());
        QCOMPARE(count("SELECT count(*) FROM showans"), 1);

        QSqlQuery query(db);
        // Run for exam 1, the statement returns the key row whose ID is in showans, here ID 4.
        QVERIFY(query.exec(statements::shownAnswerKeyStatement(examTables(1))));
        QVERIFY(query.next());
        QCOMPARE(query.record().value("ID").toInt(), 4);
        // Question 4 (i = 3) is the multiple-answer one: key 1 and 3.
        QCOMPARE(query.record().value("correctanswer1").toInt(), 1);
        QCOMPARE(query.record().value("correctanswer3").toInt(), 1);
        QVERIFY(!query.next());
    }

    void informationAndReviewKeepStoredOrder()
    {
        // exam22 is refilled with IDs out of order (30, 10, 20), so stored order can be told apart
        // from ID order.
        QVERIFY(runStatements(bank(),
                {"DELETE FROM exam22", "INSERT INTO exam22 (ID, question) VALUES (30, 'c')",
                        "INSERT INTO exam22 (ID, question) VALUES (10, 'a')",
                        "INSERT INTO exam22 (ID, question) VALUES (20, 'b')"}));
        QuestionBankConnection conn;
        QSqlQuery query(conn.database());
        QVERIFY(query.exec(statements::reviewKeyStatement(examTables(2))));
        QStringList order;
        while (query.next())
            order << query.record().value("question").toString();
        // Rows come back in insertion order c, a, b, not sorted by ID.
        QCOMPARE(order, (QStringList {"c", "a", "b"}));

        QVERIFY(query.exec(statements::testInformationStatement()));
        QVERIFY(query.next());
        QCOMPARE(query.record().value("test_name").toString(),
                QStringLiteral("VORN 771-304 Sample"));
    }

    // Statements 11 and 17: a question is wrong when any one of its four marks differs.
    // Statement 14: right when all four equal the key, in the category asked. Statements 11,
    // 13, 14 and 17 count the drawn questions only.
    void wrongAndCorrectCounts()
    {
        // Keys of the sample: ID 1 -> answer 1, ID 2 -> answer 2, ID 3 -> answer 3,
        // ID 4 -> answers 1 and 3. Unmarked questions with a key are wrong.
        const ExamTables exam1 = examTables(1);
        setMarks("exam1", 1, 1, 0, 0, 0); // right
        setMarks("exam1", 2, 0, 1, 0, 1); // one extra mark: wrong
        setMarks("exam1", 4, 1, 0, 0, 0); // one of two: wrong
        // The key of question 5 is cleared, so leaving it unmarked counts as right. IDs 1 to 7 are
        // then drawn at sl_no 8 - ID, that is 7 down to 1, so question 8 falls out of every drawn
        // count.
        QVERIFY(runStatements(bank(),
                {"UPDATE exam11 SET correctanswer1=0, correctanswer2=0, "
                 "correctanswer3=0, correctanswer4=0 WHERE ID=5"}));
        // Question 8 (unmarked, so it would be wrong) was not drawn.
        QVERIFY(runStatements(bank(),
                {"INSERT INTO tblRandom (ID, sl_no) SELECT ID, 8 - ID "
                 "FROM exam1 WHERE ID < 8"}));
        // Right: 1 (marked), 5 (empty key, unmarked). Wrong: 2, 3, 4, 6, 7.
        QuestionBankConnection conn;
        const QSqlDatabase db = conn.database();
        // Five are wrong. Question 2 has an extra mark, question 4 has one of its two marks, and
        // 3, 6 and 7 are unmarked against a key.
        QCOMPARE(statements::countWrongAnswers(db, exam1).value(), 5);
        // The review statement yields one row per wrong drawn question, the same 5.
        QCOMPARE(statements::countRows(db, statements::wrongAnswerReviewStatement(exam1)).value(),
                5);
        // Nothing in exam2 is marked and every key there is set, so all seven drawn questions
        // count as wrong.
        QCOMPARE(statements::countWrongAnswers(db, examTables(2)).value(), 7);

        // Categories are i % 3: IDs 1,4,7 -> 0; 2,5,(8) -> 1; 3,6 -> 2.
        QCOMPARE(statements::countCategories(db).value(), 3);
        // Drawn questions by category: IDs 1, 4 and 7 in category 0; 2 and 5 in category 1; 3 and
        // 6 in category 2. Category 7 has none.
        QCOMPARE(statements::countQuestionsInCategory(db, exam1, 0).value(), 3);
        QCOMPARE(statements::countQuestionsInCategory(db, exam1, 1).value(), 2);
        QCOMPARE(statements::countQuestionsInCategory(db, exam1, 2).value(), 2);
        QCOMPARE(statements::countQuestionsInCategory(db, exam1, 7).value(), 0);
        // Right answers per category: question 1 in category 0, question 5 in category 1, none in
        // category 2.
        QCOMPARE(statements::countCorrectInCategory(db, exam1, 0).value(), 1);
        QCOMPARE(statements::countCorrectInCategory(db, exam1, 1).value(), 1);
        QCOMPARE(statements::countCorrectInCategory(db, exam1, 2).value(), 0);

        // The wrong-answer review puts the key before the candidate's marks.
        QSqlQuery query(db);
        QVERIFY(query.exec(statements::wrongAnswerReviewStatement(exam1)));
        bool sawTwo = false;
        while (query.next()) {
            // Only ID 2's row is inspected. Its candidate's fourth mark (column 15) is 1 against a
            // key of 0 (column 4), which is why it is wrong.
            if (query.value(0).toInt() != 2)
                continue;
            sawTwo = true;
            QCOMPARE(query.value(2).toInt(), 1); // exam11.correctanswer2
            QCOMPARE(query.value(4).toInt(), 0); // exam11.correctanswer4
            QCOMPARE(query.value(15).toInt(), 1); // exam1.correctanswer4
            QCOMPARE(query.value(11).toString(), QString()); // diagram1 of ID 2
            QCOMPARE(query.value(16).toString(), QStringLiteral("Category 1"));
        }
        QVERIFY(sawTwo);
    }

    void categoryScoresGoToPositionsTwoToFour()
    {
        QuestionBankConnection conn;
        const QSqlDatabase db = conn.database();
        // The three numbers of each call land in columns 2 to 4 of cat_scores; the last column has
        // the same name as its table.
        QVERIFY(!statements::appendCategoryScore(db, 50, 29, 57).isError());
        QVERIFY(!statements::appendCategoryScore(db, 3, 3, 100).isError());
        QSqlQuery query(db);
        QVERIFY(query.exec(statements::categoryScoresStatement()));
        QVERIFY(query.next());
        QVERIFY(!query.value(0).isNull()); // automatic key
        QVERIFY(query.value(1).isNull()); // Cat_correct stays unwritten
        QCOMPARE(query.value(2).toInt(), 50);
        QCOMPARE(query.value(3).toInt(), 29);
        QCOMPARE(query.value(4).toInt(), 57);
        QCOMPARE(query.record().fieldName(4), QStringLiteral("cat_scores"));
        QVERIFY(query.next());
        QCOMPARE(query.value(4).toInt(), 100);
        // finish releases the result set before emptyCategoryScores runs on the same connection.
        query.finish();

        QVERIFY(!statements::emptyCategoryScores(db).isError());
        QCOMPARE(count("SELECT count(*) FROM cat_scores"), 0);
    }

    void resetClearsOnlyTheExamTaken()
    {
        // Each exam gets one marked row, and only exam2's must be cleared.
        setMarks("exam1", 1, 1, 1, 1, 1);
        setMarks("exam2", 2, 0, 1, 0, 0);
        setMarks("exam3", 3, 1, 0, 0, 1);
        QuestionBankConnection conn;
        QVERIFY(!statements::resetMarks(conn.database(), examTables(2)).isError());
        const QString marked = QStringLiteral(
                "SELECT count(*) FROM %1 WHERE correctanswer1+correctanswer2+correctanswer3"
                "+correctanswer4 > 0");
        QCOMPARE(count(marked.arg("exam1")), 1);
        QCOMPARE(count(marked.arg("exam2")), 0);
        QCOMPARE(count(marked.arg("exam3")), 1);
        // All eight key rows of exam22 keep at least one mark.
        QCOMPARE(count(marked.arg("exam22")), 8); // the key is untouched
    }

    void yesNoColumnsRejectOtherValues()
    {
        // Mark columns accept only 0 and 1, in exam tables and key tables alike, so these updates
        // make runStatements fail.
        QVERIFY(!runStatements(bank(), {"UPDATE exam1 SET correctanswer1 = 2 WHERE ID = 1"}));
        QVERIFY(!runStatements(bank(), {"UPDATE exam11 SET correctanswer4 = -1 WHERE ID = 1"}));
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
