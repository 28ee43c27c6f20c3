// The shipped sample question bank: built from content/, it passes every check, has the shape
// the exams promise, and carries a whole exam through the program's own statements.
#include "BankBuilder.h"
#include "BankChecker.h"
#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "results/ExamScoring.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace vornpro;
using namespace vornpro::content;

class TestShippedBank : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passesTheChecker();
    void hasTheShapeOfThreeExams_data();
    void hasTheShapeOfThreeExams();
    void exhibitsComeInEveryFormat();
    void runsAWholeExamThroughTheStatements_data();
    void runsAWholeExamThroughTheStatements();

private:
    std::unique_ptr<test::TemporaryWorkingFolder> m_folder;
    QString m_bank;
};

void TestShippedBank::initTestCase()
{
    m_folder = std::make_unique<test::TemporaryWorkingFolder>();
    m_bank = m_folder->filePath(questionBankFileName());
    Diagnostics d;
    QVERIFY2(buildBankFromFolder(QStringLiteral(VORNPRO_CONTENT_DIR), m_bank, d),
            qPrintable(d.messages().join(QLatin1Char('\n'))));
}

void TestShippedBank::passesTheChecker()
{
    QStringList texts;
    for (const BankIssue &issue : checkBank(m_bank))
        texts << issue.text();
    QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('\n'))));
}

void TestShippedBank::hasTheShapeOfThreeExams_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void TestShippedBank::hasTheShapeOfThreeExams()
{
    QFETCH(int, exam);
    const ExamTables tables = examTables(exam);
    const auto count = [&](const QString &sql) {
        return test::queryValue(m_bank, sql.arg(tables.examTable, tables.keyTable)).toInt();
    };
    // More questions than one exam draws, so that two attempts share only part of their draw.
    const int questions = count(QStringLiteral("SELECT count(*) FROM %1"));
    QVERIFY2(questions >= 100, qPrintable(QString::number(questions)));
    // At least a quarter of the questions have several correct answers.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM %2 WHERE question_type <> 'single_answer'"))
                    * 4
            >= questions);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM %1 WHERE diagram1 <> ''")) >= 10);
    QVERIFY(count(QStringLiteral("SELECT count(DISTINCT catid) FROM %1")) >= 6);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT catid) FROM %1")),
            count(QStringLiteral("SELECT count(*) FROM cat")));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE length(explanation) < 80")), 0);
}

void TestShippedBank::exhibitsComeInEveryFormat()
{
    QSet<QByteArray> formats;
    const QDir exhibits(m_folder->filePath(QStringLiteral("exhibits")));
    qint64 largest = 0;
    for (const QFileInfo &file : exhibits.entryInfoList(QDir::Files)) {
        formats.insert(QImageReader(file.filePath()).format());
        largest = std::max(largest, file.size());
    }
    QVERIFY(formats.contains("gif"));
    QVERIFY(formats.contains("jpeg"));
    QVERIFY(formats.contains("png"));
    QVERIFY2(largest < 100 * 1024, qPrintable(QString::number(largest)));
}

void TestShippedBank::runsAWholeExamThroughTheStatements_data()
{
    hasTheShapeOfThreeExams_data();
}

void TestShippedBank::runsAWholeExamThroughTheStatements()
{
    QFETCH(int, exam);
    const ExamTables tables = examTables(exam);
    QuestionBankConnection connection;
    QVERIFY2(connection.isOpen(), qPrintable(connection.error().description));
    const QSqlDatabase db = connection.database();

    // The draw: 73 of the exam's questions in a random order.
    QVERIFY(!statements::emptyRandomTable(db).isError());
    const auto range = statements::examIdRange(db, tables);
    QVERIFY(range.ok());
    const int questions = range.value().count;
    QVERIFY(questions > 73);
    auto ids = statements::examIds(db, tables);
    QVERIFY(ids.ok());
    QList<qint32> order = ids.value();
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    order.resize(73);
    for (int k = 0; k < order.size(); ++k) {
        QVERIFY(statements::examHasId(db, tables, order.at(k)).value());
        QVERIFY(!statements::randomTableHasId(db, order.at(k)).value());
        QVERIFY(!statements::appendRandomRow(db, k + 1, order.at(k)).isError());
    }
    QCOMPARE(statements::countRows(db, statements::drawnQuestionsStatement(tables)).value(), 73);

    // The candidate answers: the first 16 drawn questions wrongly (answer 1 flipped), the rest
    // as the key says: exactly the pass mark, 780 of 1000. The questions left out of the draw
    // stay unmarked and count for nothing.
    QMap<int, int> wrongPerCategory;
    for (int k = 0; k < order.size(); ++k) {
        QSqlQuery key(db);
        key.prepare(QStringLiteral("SELECT correctanswer1, correctanswer2, correctanswer3, "
                                   "correctanswer4 FROM %1 WHERE ID = ?")
                            .arg(tables.keyTable));
        key.addBindValue(order.at(k));
        QVERIFY(key.exec() && key.next());
        statements::Marks marks = {key.value(0).toBool(), key.value(1).toBool(),
                key.value(2).toBool(), key.value(3).toBool()};
        if (k < 16) {
            marks[0] = !marks[0];
            const int category = test::queryValue(m_bank,
                    QStringLiteral("SELECT catid FROM %1 "
                                   "WHERE ID = %2")
                            .arg(tables.examTable)
                            .arg(order.at(k)))
                                         .toInt();
            ++wrongPerCategory[category];
        }
        QVERIFY(!statements::writeMarks(db, tables, order.at(k), marks).isError());
    }

    // Showing an answer during the exam.
    QVERIFY(!statements::emptyShownAnswer(db).isError());
    QVERIFY(!statements::appendShownAnswer(db, order.first()).isError());
    QCOMPARE(statements::countRows(db, statements::shownAnswerKeyStatement(tables)).value(), 1);

    // The score sheet.
    QCOMPARE(statements::countWrongAnswers(db, tables).value(), 16);
    const int categories = statements::countCategories(db).value();
    QVERIFY(categories >= 6 && categories <= 10);
    QVERIFY(!statements::emptyCategoryScores(db).isError());
    int totalQuestions = 0;
    int totalCorrect = 0;
    for (int c = 0; c < categories; ++c) {
        const int total = statements::countQuestionsInCategory(db, tables, c).value();
        const int correct = statements::countCorrectInCategory(db, tables, c).value();
        // A small section may, now and then, have no question in a draw.
        QCOMPARE(total - correct, wrongPerCategory.value(c));
        QVERIFY(!statements::appendCategoryScore(
                db, total, correct, percentageCorrect(correct, total))
                         .isError());
        totalQuestions += total;
        totalCorrect += correct;
    }
    QCOMPARE(totalQuestions, 73);
    QCOMPARE(totalCorrect, 57);
    QCOMPARE(statements::countRows(db, statements::categoryScoresStatement()).value(), categories);
    QCOMPARE(statements::countRows(db, statements::wrongAnswerReviewStatement(tables)).value(), 16);
    QCOMPARE(statements::countRows(db, statements::reviewKeyStatement(tables)).value(), questions);
    QCOMPARE(statements::countRows(db, statements::testInformationStatement()).value(), 1);

    // Exit puts the bank back at rest; with nothing marked, every drawn question counts wrong,
    // since every key marks at least one answer.
    QVERIFY(!statements::resetMarks(db, tables).isError());
    QCOMPARE(statements::countWrongAnswers(db, tables).value(), 73);
    QVERIFY(checkBank(m_bank).isEmpty());
}

QTEST_MAIN(TestShippedBank)
#include "tst_shippedbank.moc"
