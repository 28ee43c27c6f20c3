/*
 * Checks the exam scoring against sample banks that a ResultsBank builds in a fresh working
 * folder. Each test arranges marks and keys through the bank, calls scoreExam on an ExamState
 * whose ExamMode names the exam, then compares the returned ExamScore and the rows left in
 * cat_scores. Expected scores follow 1000·(73 − wrong)/73 with the fraction dropped, so 16 wrong
 * gives 57000/73 = 780.8, or 780, the pass mark. Category checks rely on the sample layout, where
 * question ID falls in category (ID − 1) % 5. In that layout categories 0 to 2 hold 15 questions
 * and categories 3 and 4 hold 14.
 */
#include "ResultsFixture.h"

#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "results/ExamScoring.h"
#include "shell/ExamState.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Returns the IDs 1 to count in order. A count of 0 gives an empty list, so answerWrongly then
// marks every question as its key.
QList<int> firstIds(int count)
{
    QList<int> ids;
    for (int id = 1; id <= count; ++id)
        ids << id;
    return ids;
}

// One cat_scores row read back from disk: positions 1 to 4 of SELECT *, kept as QVariant so that a
// column left unwritten still shows as null.
struct WrittenRow
{
    QVariant percentCorrect, total, correct, percentage;
};

// Reads cat_scores through its own named connection, in the order the rows were inserted. An
// unopenable file yields an empty list rather than a failure, so callers see it as a row count of
// 0.
QList<WrittenRow> writtenRows(const QString &bankPath)
{
    QList<WrittenRow> rows;
    const QString name = QStringLiteral("written-rows");
    {
        // The connection lives in an inner block so that db and query are destroyed before
        // removeDatabase; Qt warns, and the connection stays in use, if a QSqlDatabase copy still
        // exists when its name is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(bankPath);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT * FROM cat_scores ORDER BY rowid"), db);
            while (query.next())
                rows.append({query.value(1), query.value(2), query.value(3), query.value(4)});
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// A default ExamState with only ExamMode set. Tests then read back ExamQuestionCount and PassScore
// to see how far scoreExam went.
ExamState stateFor(qint16 mode)
{
    ExamState state;
    state.ExamMode = mode;
    return state;
}

} // namespace

class ExamScoringTest : public QObject
{
    Q_OBJECT

private slots:
    void scoreOfWrongAnswers_data();
    void scoreOfWrongAnswers();
    void onlyTheNamedExamCounts_data();
    void onlyTheNamedExamCounts();
    void onlyTheDrawnQuestionsCount_data();
    void onlyTheDrawnQuestionsCount();
    void percentage_data();
    void percentage();
    void categoryOf29CorrectOf50();
    void marksAgainstKey_data();
    void marksAgainstKey();
    void rowsWrittenAtPositions2To4();
    void catScoresEmptiedWhateverTheMode_data();
    void catScoresEmptiedWhateverTheMode();
    void categoryListReports_data();
    void categoryListReports();
    void unreadableBankReportsAndChangesNothing_data();
    void unreadableBankReportsAndChangesNothing();
    void failurePartWayLeavesCatScoresAsItWas();
};

// Wrong counts around the pass mark: 15 wrong gives 58000/73 = 794.5, or 794; 17 wrong gives
// 56000/73 = 767.1, or 767, which fails.
void ExamScoringTest::scoreOfWrongAnswers_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("passed");
    QTest::newRow("none wrong") << 0 << 1000 << true;
    QTest::newRow("one wrong") << 1 << 986 << true;
    QTest::newRow("15 wrong") << 15 << 794 << true;
    QTest::newRow("16 wrong, the pass mark") << 16 << 780 << true;
    QTest::newRow("17 wrong") << 17 << 767 << false;
    QTest::newRow("all wrong") << 73 << 0 << false;
}

void ExamScoringTest::scoreOfWrongAnswers()
{
    QFETCH(int, wrong);
    QFETCH(int, score);
    QFETCH(bool, passed);
    // Checks the pure formula first, then the same count through a real bank, so a mismatch shows
    // which of the two disagrees.
    QCOMPARE(scoreFor(wrong, 73), score);

    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, firstIds(wrong)));
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    QVERIFY2(!result.error.isError(), qPrintable(result.error.description));
    QVERIFY(result.scored);
    QCOMPARE(result.wrong, wrong);
    QCOMPARE(result.score, score);
    QCOMPARE(result.passed, passed);
    // scoreExam also records the question count and the pass score in the state it is given.
    QCOMPARE(state.ExamQuestionCount, qint16(73));
    QCOMPARE(state.PassScore, qint16(780));
}

void ExamScoringTest::onlyTheNamedExamCounts_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

// Only the named exam's marks are answered, which checks that scoreExam reads the table that
// ExamMode selects. Three wrong gives 70000/73 = 958.9, or 958.
void ExamScoringTest::onlyTheNamedExamCounts()
{
    QFETCH(int, exam);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    // The other two exams stay all wrong (no marks); the named one has 3 wrong.
    QVERIFY(bank.answerWrongly(exam, {2, 40, 73}));
    ExamState state = stateFor(qint16(exam));
    const ExamScore result = scoreExam(state);
    QCOMPARE(result.wrong, 3);
    QCOMPARE(result.score, 958);
}

void ExamScoringTest::onlyTheDrawnQuestionsCount_data()
{
    QTest::addColumn<int>("questions"); // in the exam table; 73 are drawn
    QTest::addColumn<int>("wrong"); // of the drawn questions
    QTest::addColumn<int>("score");
    // 73 questions is the case where the draw takes every question; 80 and 105 leave 7 and 32
    // questions out of the draw.
    for (int questions : {73, 80, 105}) {
        QTest::addRow("%d questions, every drawn answer right", questions)
                << questions << 0 << 1000;
        QTest::addRow("%d questions, 16 drawn answers wrong", questions) << questions << 16 << 780;
    }
}

// Questions left out of the draw were never asked: they count neither as wrong nor in any
// section, and the wrong-answer list leaves them out.
void ExamScoringTest::onlyTheDrawnQuestionsCount()
{
    QFETCH(int, questions);
    QFETCH(int, wrong);
    QFETCH(int, score);
    ResultsBank bank(5, questions);
    QVERIFY(bank.isReady());
    // The draw must come first: answerDrawnCorrectly marks only the questions the draw wrote to
    // tblRandom.
    QVERIFY(bank.draw(2));
    QVERIFY(bank.answerDrawnCorrectly(2));
    // Flipping the first key column of the first `wrong` drawn questions, by draw position sl_no,
    // makes their marks disagree with the key without touching the marks.
    QVERIFY(bank.run({QStringLiteral("UPDATE exam2 SET correctanswer1 = 1 - correctanswer1 "
                                     "WHERE ID IN (SELECT ID FROM tblRandom WHERE sl_no <= %1)")
                              .arg(wrong)}));
    // Every question left out is unmarked, and its key marks an answer.
    QCOMPARE(bank.value(QStringLiteral("SELECT count(*) FROM exam2 WHERE ID NOT IN (SELECT ID "
                                       "FROM tblRandom) AND correctanswer1 + correctanswer2 + "
                                       "correctanswer3 + correctanswer4 = 0"))
                     .toInt(),
            questions - 73);

    ExamState state = stateFor(2);
    const ExamScore result = scoreExam(state);
    QVERIFY2(!result.error.isError(), qPrintable(result.error.description));
    QCOMPARE(result.wrong, wrong);
    QCOMPARE(result.score, score);

    // Each category is recounted from tblRandom joined to exam2, with position i taken as the
    // catid. A drawn question counts as wrong when its sl_no is within the first `wrong`.
    int drawnTotal = 0;
    for (int i = 0; i < result.categories.size(); ++i) {
        const CategoryScore &category = result.categories[i];
        const QString inCategory = QStringLiteral("SELECT count(*) FROM tblRandom r JOIN exam2 e "
                                                  "ON e.ID = r.ID WHERE e.catid = %1")
                                           .arg(i);
        const int drawn = bank.value(inCategory).toInt();
        const int drawnWrong
                = bank.value(inCategory + QStringLiteral(" AND r.sl_no <= %1").arg(wrong)).toInt();
        QCOMPARE(category.total, drawn);
        QCOMPARE(category.correct, drawn - drawnWrong);
        QCOMPARE(category.percentage, percentageCorrect(drawn - drawnWrong, drawn));
        drawnTotal += category.total;
    }
    // The category totals add up to the 73 drawn questions, never to the size of the table.
    QCOMPARE(drawnTotal, 73);

    // The review list is checked against the same drawn-and-flipped IDs. It is sorted because the
    // test asserts which IDs are listed, not their order.
    QuestionBankConnection connection;
    QSqlQuery list(connection.database());
    QVERIFY(list.exec(statements::wrongAnswerReviewStatement(examTables(2))));
    QList<int> listed;
    while (list.next())
        listed << list.value(0).toInt();
    std::sort(listed.begin(), listed.end());
    QList<int> expected;
    QSqlQuery drawnWrongly(connection.database());
    QVERIFY(drawnWrongly.exec(
            QStringLiteral("SELECT ID FROM tblRandom WHERE sl_no <= %1 ORDER BY ID").arg(wrong)));
    while (drawnWrongly.next())
        expected << drawnWrongly.value(0).toInt();
    QCOMPARE(listed, expected);
}

// The expected values drop the fraction: 2 of 3 is 66.7 and is expected as 66, not 67. No question
// at all gives 0, which avoids a division by zero.
void ExamScoringTest::percentage_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percentage");
    // In floating point 29 / 50 * 100 comes out just under 58, so dropping the fraction yields 57.
    QTest::newRow("29 of 50: the product is just below 58") << 29 << 50 << 57;
    QTest::newRow("1 of 3") << 1 << 3 << 33;
    QTest::newRow("2 of 3") << 2 << 3 << 66;
    QTest::newRow("12 of 15") << 12 << 15 << 80;
    QTest::newRow("all") << 14 << 14 << 100;
    QTest::newRow("none") << 0 << 15 << 0;
    QTest::newRow("no question") << 0 << 0 << 0;
}

void ExamScoringTest::percentage()
{
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(int, percentage);
    QCOMPARE(percentageCorrect(correct, total), percentage);
}

// Two categories are set up, IDs 1 to 50 in category 0 and 51 to 73 in category 1. With IDs 30 to
// 50 wrong, category 0 holds 29 correct out of 50.
void ExamScoringTest::categoryOf29CorrectOf50()
{
    ResultsBank bank(2);
    QVERIFY(bank.isReady());
    QVERIFY(bank.run({QStringLiteral("UPDATE exam1 SET catid = CASE WHEN ID <= 50 THEN 0 ELSE 1 "
                                     "END")}));
    QList<int> wrong;
    for (int id = 30; id <= 50; ++id) // 21 wrong of the first 50: 29 correct
        wrong << id;
    QVERIFY(bank.answerWrongly(1, wrong));
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    QCOMPARE(result.categories.size(), 2);
    QCOMPARE(result.categories[0].total, 50);
    QCOMPARE(result.categories[0].correct, 29);
    QCOMPARE(result.categories[0].percentage, 57);
    QCOMPARE(result.categories[1].total, 23);
    QCOMPARE(result.categories[1].percentage, 100);
    // The written row must hold the same 57 that scoreExam returned, not a value rounded up to 58.
    QCOMPARE(writtenRows(bank.path()).value(0).percentage.toInt(), 57);
}

// Each row pairs a key with marks for a single question. A question counts as right only when its
// marks equal the key exactly, which includes the case where the key and the marks are both all
// zero.
void ExamScoringTest::marksAgainstKey_data()
{
    QTest::addColumn<Marks>("key");
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("left unmarked, key marks one")
            << Marks {0, 1, 0, 0} << Marks {0, 0, 0, 0} << true;
    QTest::newRow("left unmarked, key marks none")
            << Marks {0, 0, 0, 0} << Marks {0, 0, 0, 0} << false;
    QTest::newRow("marked, key marks none") << Marks {0, 0, 0, 0} << Marks {0, 0, 1, 0} << true;
    QTest::newRow("single answer right") << Marks {0, 1, 0, 0} << Marks {0, 1, 0, 0} << false;
    QTest::newRow("single answer with an extra mark")
            << Marks {0, 1, 0, 0} << Marks {0, 1, 1, 0} << true;
    QTest::newRow("one of two marked") << Marks {1, 0, 1, 0} << Marks {1, 0, 0, 0} << true;
    QTest::newRow("both of two marked") << Marks {1, 0, 1, 0} << Marks {1, 0, 1, 0} << false;
}

void ExamScoringTest::marksAgainstKey()
{
    QFETCH(Marks, key);
    QFETCH(Marks, marks);
    QFETCH(bool, wrong);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerAllCorrectly(1));
    // Question 9 is in category 3 (of 5), which holds 14 questions.
    QVERIFY(bank.setKey(1, 9, key));
    QVERIFY(bank.setMarks(1, 9, marks));
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    // Only question 9 can differ from its key, so the exam has either 1 or 0 wrong answers. Its
    // category 3 then has 13 or 14 correct out of 14.
    QCOMPARE(result.wrong, wrong ? 1 : 0);
    QCOMPARE(result.categories.value(3).total, 14);
    QCOMPARE(result.categories.value(3).correct, wrong ? 13 : 14);
    // Category 2 works as a control: a change to question 9 must not reach another category.
    QCOMPARE(result.categories.value(2).correct, result.categories.value(2).total);
}

// The expected rows follow from (ID − 1) % 5: category 0 loses ID 1 and has 14/15 = 93; category 1
// loses IDs 2, 7 and 12 and has 12/15 = 80; category 2 loses ID 3 and has 14/15 = 93.
void ExamScoringTest::rowsWrittenAtPositions2To4()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    // Wrong answers in categories 0, 1, 2, 1, 1 (category = (ID - 1) % 5).
    QVERIFY(bank.answerWrongly(1, {1, 2, 3, 7, 12}));
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    QCOMPARE(result.wrong, 5);

    const int totals[] = {15, 15, 15, 14, 14};
    const int correct[] = {14, 12, 14, 14, 14};
    const int percentages[] = {93, 80, 93, 100, 100};
    const QList<WrittenRow> rows = writtenRows(bank.path());
    QCOMPARE(rows.size(), 5);
    QCOMPARE(result.categoryScoreRows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(rows[i].percentCorrect.isNull()); // position 1 is not written
        QCOMPARE(rows[i].total.toInt(), totals[i]);
        QCOMPARE(rows[i].correct.toInt(), correct[i]);
        QCOMPARE(rows[i].percentage.toInt(), percentages[i]);
        QCOMPARE(result.categoryScoreRows[i].percentage, QString::number(percentages[i]));
    }
    // The category list rows number the categories from 1, so row 1 is serial "2" and shows
    // category 1's description.
    QCOMPARE(result.categoryRows.size(), 5);
    QCOMPARE(result.categoryRows[1].serialNumber, QStringLiteral("2"));
    QCOMPARE(result.categoryRows[1].description, QStringLiteral("Category 1"));

    // A second scoring replaces the rows instead of adding to them.
    scoreExam(state);
    QCOMPARE(writtenRows(bank.path()).size(), 5);
}

// Modes other than 1, 2 or 3 cover no exam, two-digit review modes and an unknown value. None of
// them may be scored.
void ExamScoringTest::catScoresEmptiedWhateverTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no exam") << 0;
    QTest::newRow("review of exam 1") << 11;
    QTest::newRow("review of exam 3") << 33;
    QTest::newRow("unknown") << 4;
}

void ExamScoringTest::catScoresEmptiedWhateverTheMode()
{
    QFETCH(int, mode);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    // Rows already in cat_scores must be gone afterwards, even though nothing is scored.
    QVERIFY(bank.run({QStringLiteral("INSERT INTO cat_scores (cat_total, cat_correct_count, "
                                     "cat_scores) VALUES (1, 1, 100), (2, 1, 50)")}));
    ExamState state = stateFor(qint16(mode));
    const ExamScore result = scoreExam(state);
    QVERIFY(!result.error.isError());
    QVERIFY(!result.scored);
    QVERIFY(result.categoryRows.isEmpty());
    QCOMPARE(writtenRows(bank.path()).size(), 0);
    // ExamQuestionCount is still set in these modes, which shows that the question count is set
    // before the mode is checked.
    QCOMPARE(state.ExamQuestionCount, qint16(73));
    QCOMPARE(state.PassScore, qint16(0)); // the computation stopped before the title step
}

// Each row changes the cat table before scoring: no categories, 12 categories when the sheet holds
// 10, or one extra category with no questions. The table also gives the number of rows expected in
// cat_scores and the note that must come first.
void ExamScoringTest::categoryListReports_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<int>("rowsWritten");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("noteCount");
    QTest::newRow("no category") << QStringList {QStringLiteral("DELETE FROM cat")} << 0
                                 << QStringLiteral("lists no categories") << 1;
    QStringList twelve;
    for (int c = 6; c <= 12; ++c)
        twelve << QStringLiteral("INSERT INTO cat (sl_no, cat_desc) VALUES (%1, 'Extra %1')")
                          .arg(c);
    QTest::newRow("12 categories") << twelve << 10
                                   << QStringLiteral("lists 12 categories; the score sheet has "
                                                     "room for 10")
                                   << 6; // and the five scored extra categories have no questions
    // Category 6 matches no question, so a sixth row is still written for it with zeros.
    QTest::newRow("a category without questions")
            << QStringList {QStringLiteral("INSERT INTO cat (sl_no, cat_desc) VALUES (6, 'Empty')")}
            << 6 << QStringLiteral("The category \"Empty\" has no questions in this exam") << 1;
}

// With IDs 1 and 2 wrong, the score is 71000/73 = 972.6, or 972, whatever the category list holds.
void ExamScoringTest::categoryListReports()
{
    QFETCH(QStringList, change);
    QFETCH(int, rowsWritten);
    QFETCH(QString, note);
    QFETCH(int, noteCount);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.run(change));
    QVERIFY(bank.answerWrongly(1, {1, 2}));
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    QVERIFY(!result.error.isError());
    QVERIFY(result.scored);
    QCOMPARE(result.score, 972); // the score does not depend on the categories
    QCOMPARE(result.notes.size(), noteCount);
    QVERIFY2(result.notes.first().contains(note), qPrintable(result.notes.first()));
    const QList<WrittenRow> rows = writtenRows(bank.path());
    QCOMPARE(rows.size(), rowsWritten);
    // The zero row for the empty category shows 0 as its percentage, matching percentageCorrect(0,
    // 0).
    if (rowsWritten == 6) {
        QCOMPARE(rows[5].total.toInt(), 0);
        QCOMPARE(rows[5].correct.toInt(), 0);
        QCOMPARE(rows[5].percentage.toInt(), 0);
    }
}

// An empty content means no file is created, which gives the missing-file case. Any other content
// is written as the file's bytes.
void ExamScoringTest::unreadableBankReportsAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << QByteArray() << ErrorCode::DatabaseFileNotFound;
    QTest::newRow("not a database") << QByteArray("just some text, not a question bank")
                                    << ErrorCode::UnrecognizedDatabaseFormat;
}

// The bank file is placed under the name vorn09.mdb in a fresh working folder, and
// scoreExam(state) is expected to fail on it with the listed code.
void ExamScoringTest::unreadableBankReportsAndChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    TemporaryWorkingFolder folder;
    const QString path = folder.filePath(QStringLiteral("vorn09.mdb"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The hashes before and after show that a failed attempt leaves the file's bytes as they were.
    const QByteArray before = fileHash(path);
    ExamState state = stateFor(1);
    const ExamScore result = scoreExam(state);
    QCOMPARE(result.error.code, code);
    QVERIFY(!result.scored);
    QCOMPARE(fileHash(path), before);
    // The attempt must not create a bank where none existed.
    QCOMPARE(QFile::exists(path), !content.isEmpty());
}

// Dropping cat after seeding one cat_scores row makes scoring fail after it has started. The old
// row must then survive, so clearing and rewriting cat_scores take effect either together or not
// at all.
void ExamScoringTest::failurePartWayLeavesCatScoresAsItWas()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.run({QStringLiteral("INSERT INTO cat_scores (cat_total, cat_correct_count, "
                                     "cat_scores) VALUES (15, 15, 100)"),
            QStringLiteral("DROP TABLE cat")}));
    const QString name = QStringLiteral("part-way");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(bank.path());
        QVERIFY(db.open());
        ExamState state = stateFor(1);
        // This overload takes a connection the test has already opened, so the failure comes from
        // the missing table and not from opening the file.
        const ExamScore result = scoreExam(db, state);
        QCOMPARE(result.error.code, ErrorCode::DatabaseError);
        QVERIFY(!result.scored);
    }
    // The connection is removed before writtenRows opens its own, once the block has destroyed
    // every copy of db.
    QSqlDatabase::removeDatabase(name);
    const QList<WrittenRow> rows = writtenRows(bank.path());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].percentage.toInt(), 100);
}

QTEST_GUILESS_MAIN(ExamScoringTest)
#include "tst_examscoring.moc"
