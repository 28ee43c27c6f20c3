/*
 * Tests DrawQuestions and its helpers against a sample question bank made in a temporary working
 * folder. A draw must fill tblRandom with distinct IDs numbered by sl_no from 1. It must also
 * refuse a table that is too small, report a missing or locked bank through scripted dialogs,
 * clear marks only in the drawn exam and seed afresh each time. pickQuestionIds is checked for
 * uniform ordered picks by chi-square, and expectedRejectionAttempts against rejectionAttemptLimit
 * for choosing the way of drawing.
 */
#include "exam/DrawQuestions.h"
#include "platform/Dialogs.h"
#include "questionbank/QuestionBank.h"
#include "shell/ExamState.h"
#include "support/TestSupport.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace vornpro;
using namespace vornpro::test;

namespace {

const QString bank = QStringLiteral("vorn09.mdb");

struct DrawnRow
{
    qint32 id;
    int slNo;
};

// Reads the draw back sorted by sl_no, so index k should hold sl_no k + 1; each helper opens its
// own connection for a single query.
QList<DrawnRow> drawnRows()
{
    QList<DrawnRow> rows;
    QuestionBankConnection connection;
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("SELECT ID, sl_no FROM tblRandom ORDER BY sl_no"));
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt()});
    return rows;
}

// Every ID of table exam<exam>, used to check that a full draw took each question exactly once.
QSet<qint32> examIdSet(int exam)
{
    QSet<qint32> ids;
    QuestionBankConnection connection;
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("SELECT ID FROM exam%1").arg(exam));
    while (query.next())
        ids.insert(query.value(0).toInt());
    return ids;
}

QList<qint32> drawnOrder()
{
    QList<qint32> order;
    for (const DrawnRow &row : drawnRows())
        order.append(row.id);
    return order;
}

} // namespace

class DrawQuestionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Dialogs are scripted once for the run; init empties the record of shown messages so each
    // test counts only its own boxes.
    void initTestCase() { scriptDialogs(); }
    void init() { Dialogs::clearShown(); }

    void drawsEveryQuestionOnce_data();
    void drawsEveryQuestionOnce();
    void refusesTooFewQuestions();
    void reportsMissingQuestionBank();
    void lockedQuestionBankOffersRetry();
    void clearsMarksOfTheDrawnExamOnly();
    void seedsAfreshAtEveryDraw();
    void drawsUniformly_data();
    void drawsUniformly();
    void choosesTheWayOfDrawing_data();
    void choosesTheWayOfDrawing();
};

void DrawQuestionsTest::drawsEveryQuestionOnce_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<int>("questions");
    QTest::addColumn<qint32>("firstId");
    QTest::addColumn<qint32>("idStep");
    QTest::addColumn<QList<qint32>>("missing");

    // Each row sets how the sample bank's IDs are laid out, and the draw always asks for 73.
    QTest::newRow("73 of 73") << 1 << 73 << 1 << 1 << QList<qint32> {};
    QTest::newRow("exam 3") << 3 << 73 << 1 << 1 << QList<qint32> {};
    // Exam 2 gets IDs 1..80 and loses seven, both ends included, leaving exactly 73 to draw.
    QTest::newRow("1..80 with 7 missing")
            << 2 << 80 << 1 << 1 << QList<qint32> {1, 9, 33, 34, 35, 61, 80};
    // 1 + 72 × 27777777 = 1999999945, and 2147483647 − 72 × 29000000 = 59483647 rising to exactly
    // the largest qint32, so the draw must handle a huge span and the top of the range.
    QTest::newRow("spread over 1..2,000,000,000") << 1 << 73 << 1 << 27777777 << QList<qint32> {};
    QTest::newRow("ending at the largest ID")
            << 1 << 73 << 2147483647 - 72 * 29000000 << 29000000 << QList<qint32> {};
}

void DrawQuestionsTest::drawsEveryQuestionOnce()
{
    QFETCH(int, exam);
    QFETCH(int, questions);
    QFETCH(qint32, firstId);
    QFETCH(qint32, idStep);
    QFETCH(QList<qint32>, missing);

    TemporaryWorkingFolder folder;
    SampleBankOptions options;
    options.questionsPerExam = questions;
    options.firstId = firstId;
    options.idStep = idStep;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank), options));
    QStringList gaps;
    for (qint32 id : missing)
        gaps << QStringLiteral("DELETE FROM exam%1 WHERE ID = %2").arg(exam).arg(id);
    QVERIFY(runStatements(folder.filePath(bank), gaps));

    examState().ExamMode = qint16(exam);
    // Asking for 73 where exactly 73 exist means every question is drawn, which makes the set
    // comparison below exact.
    QCOMPARE(DrawQuestions(73), DrawOutcome::Drawn);

    const QList<DrawnRow> rows = drawnRows();
    QCOMPARE(rows.size(), 73);
    QSet<qint32> drawn;
    for (int k = 0; k < rows.size(); ++k) {
        // sl_no must run 1..73 without gaps in the order read back.
        QCOMPARE(rows[k].slNo, k + 1);
        drawn.insert(rows[k].id);
    }
    QCOMPARE(drawn, examIdSet(exam)); // every question, none twice, no missing number
    for (qint32 id : missing)
        QVERIFY(!drawn.contains(id));
    QVERIFY(Dialogs::shown().isEmpty());
}

void DrawQuestionsTest::refusesTooFewQuestions()
{
    TemporaryWorkingFolder folder;
    SampleBankOptions options;
    options.questionsPerExam = 72;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank), options));
    // Rows left in tblRandom by an earlier draw; the refused draw must still empty the table, as
    // the count of 0 below checks.
    QVERIFY(runStatements(folder.filePath(bank),
            {QStringLiteral("INSERT INTO tblRandom (ID, sl_no) VALUES (5, 1), (6, 2)")}));

    examState().ExamMode = 1;
    // 73 asked from 72 is refused with one box that offers only OK.
    QCOMPARE(DrawQuestions(73), DrawOutcome::Refused);

    QCOMPARE(Dialogs::shown().size(), 1);
    const ShownMessage &box = Dialogs::shown().first();
    QCOMPARE(box.text, QStringLiteral("Request is greated than the total number of records."));
    QCOMPARE(box.title, QStringLiteral("Tessaron"));
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(queryValue(folder.filePath(bank), QStringLiteral("SELECT count(*) FROM tblRandom")),
            QVariant(0));
    // Asking for exactly what the table holds is allowed.
    Dialogs::clearShown();
    QCOMPARE(DrawQuestions(72), DrawOutcome::Drawn);
    QVERIFY(Dialogs::shown().isEmpty());
}

void DrawQuestionsTest::reportsMissingQuestionBank()
{
    TemporaryWorkingFolder folder;
    examState().ExamMode = 1;
    // No bank exists in the folder: the draw fails with one message naming the file, and the
    // attempt does not create it.
    QCOMPARE(DrawQuestions(73), DrawOutcome::Failed);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(QStringLiteral("vorn09.mdb")));
    QVERIFY(!QFile::exists(folder.filePath(bank)));
}

void DrawQuestionsTest::lockedQuestionBankOffersRetry()
{
    TemporaryWorkingFolder folder;
    const QString path = folder.filePath(bank);
    QVERIFY(createSampleQuestionBank(path));
    examState().ExamMode = 3;
    // A first successful draw gives a known order to compare with after the locked attempt.
    QCOMPARE(DrawQuestions(73), DrawOutcome::Drawn);
    const QList<qint32> before = drawnOrder();
    {
        OtherProgramLock lock(path);
        QVERIFY(lock.held());
        // Retry is answered first and Cancel second; the lock is held throughout, so both prompts
        // appear and the draw ends as Failed.
        Dialogs::queueAnswer(MessageAnswer::Retry);
        Dialogs::queueAnswer(MessageAnswer::Cancel);
        QCOMPARE(DrawQuestions(73), DrawOutcome::Failed);
        QVERIFY(lock.release());
    }
    QCOMPARE(Dialogs::shown().size(), 2);
    for (const ShownMessage &box : Dialogs::shown()) {
        QCOMPARE(box.buttons, MessageButtons::RetryCancel);
        QVERIFY2(box.text.contains(QStringLiteral("is locked by another program")),
                qPrintable(box.text));
    }
    // The failed draw leaves the previous draw in tblRandom as it was.
    QCOMPARE(drawnOrder(), before);
}

void DrawQuestionsTest::clearsMarksOfTheDrawnExamOnly()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    // Marks left by a run that was stopped mid-exam.
    QVERIFY(runStatements(folder.filePath(bank),
            {QStringLiteral("UPDATE exam2 SET correctanswer1 = 1, correctanswer3 = 1 "
                            "WHERE ID <= 10"),
                    QStringLiteral("UPDATE exam1 SET correctanswer2 = 1 WHERE ID <= 5")}));

    // Exam 2 is drawn: its 10 marked rows must be cleared, while the 5 marked rows of exam 1 stay.
    examState().ExamMode = 2;
    QCOMPARE(DrawQuestions(73), DrawOutcome::Drawn);

    // A row counts as marked when any of its four correctanswer columns is non-zero.
    const QString marked = QStringLiteral(
            "SELECT count(*) FROM exam%1 WHERE correctanswer1 + correctanswer2 + correctanswer3 "
            "+ correctanswer4 > 0");
    QCOMPARE(queryValue(folder.filePath(bank), marked.arg(2)), QVariant(0));
    QCOMPARE(queryValue(folder.filePath(bank), marked.arg(1)), QVariant(5));
}

void DrawQuestionsTest::seedsAfreshAtEveryDraw()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    examState().ExamMode = 1;
    QCOMPARE(DrawQuestions(73), DrawOutcome::Drawn);
    const QList<qint32> first = drawnOrder();
    QCOMPARE(DrawQuestions(73), DrawOutcome::Drawn);
    // Two equal orders of 73 questions would take a repeated seed.
    QVERIFY(drawnOrder() != first);
    // A repeated draw still holds all 73 questions.
    QCOMPARE(drawnOrder().size(), 73);
}

void DrawQuestionsTest::drawsUniformly_data()
{
    QTest::addColumn<QList<qint32>>("ids");
    QTest::addColumn<int>("count");

    // Both rows hold five IDs and pick three, giving 5 × 4 × 3 = 60 ordered outcomes; the first
    // packs them into 2..9, the second spreads them up to 2,000,000,000.
    QTest::newRow("by rejection, with gaps") << QList<qint32> {2, 3, 5, 8, 9} << 3;
    QTest::newRow("among the IDs, sparse")
            << QList<qint32> {1, 400000000, 900000001, 1500000000, 2000000000} << 3;
}

// Every ordered choice of distinct IDs must be equally likely: a chi-square over the 60 ordered
// triples of 5 IDs (59 degrees of freedom), and over each position alone (4 degrees).
void DrawQuestionsTest::drawsUniformly()
{
    QFETCH(QList<qint32>, ids);
    QFETCH(int, count);

    const int draws = 30000;
    QHash<QList<qint32>, int> orders;
    QList<QHash<qint32, int>> positions(count);
    for (int n = 0; n < draws; ++n) {
        // A fixed, different seed for each draw keeps the run repeatable while giving every draw
        // its own generator state.
        std::mt19937_64 random(0x5eed0000u + n * 7919u);
        const QList<qint32> picked = pickQuestionIds(ids, count, random);
        QCOMPARE(picked.size(), count);
        // A repeated ID within one pick would make the set smaller than count.
        QCOMPARE(QSet<qint32>(picked.cbegin(), picked.cend()).size(), count);
        ++orders[picked];
        for (int p = 0; p < count; ++p) {
            QVERIFY(ids.contains(picked[p]));
            ++positions[p][picked[p]];
        }
    }
    // All 60 ordered triples must turn up at least once in 30000 draws.
    QCOMPARE(orders.size(), 5 * 4 * 3);
    // 30000 / 60 = 500 expected per order; the sum of (observed − 500)² / 500 must stay under the
    // 59-degree bound.
    const double perOrder = double(draws) / orders.size();
    double chiSquare = 0;
    for (int observed : std::as_const(orders))
        chiSquare += std::pow(observed - perOrder, 2) / perOrder;
    QVERIFY2(chiSquare < 98.3, qPrintable(QString::number(chiSquare))); // p = 0.001
    for (const QHash<qint32, int> &position : std::as_const(positions)) {
        // Per position, each of the 5 IDs is expected 30000 / 5 = 6000 times; 18.47 is the
        // 4-degree bound at the same 0.001 level.
        const double perId = double(draws) / ids.size();
        double positionChi = 0;
        for (int observed : position)
            positionChi += std::pow(observed - perId, 2) / perId;
        QVERIFY2(positionChi < 18.47, qPrintable(QString::number(positionChi)));
    }
}

void DrawQuestionsTest::choosesTheWayOfDrawing_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("byRejection");

    // span is the width of the ID range and available the IDs in it. With 73 wanted, rejection is
    // expected only while its expected attempts stay within rejectionAttemptLimit: so for 73 of 73
    // in a span of 73, but not for 73 over 2e9.
    QTest::newRow("73 of 73") << 73.0 << 73 << true;
    QTest::newRow("73 over 1..80") << 80.0 << 73 << true;
    QTest::newRow("73 over 1..1000") << 1000.0 << 73 << true;
    QTest::newRow("73 over 1..2,000,000,000") << 2e9 << 73 << false;
    QTest::newRow("200 over 1..1,000,000") << 1e6 << 200 << false;
}

void DrawQuestionsTest::choosesTheWayOfDrawing()
{
    QFETCH(double, span);
    QFETCH(int, available);
    QFETCH(bool, byRejection);
    QCOMPARE(expectedRejectionAttempts(span, available, 73) <= rejectionAttemptLimit, byRejection);
}

QTEST_MAIN(DrawQuestionsTest)
#include "tst_drawquestions.moc"
