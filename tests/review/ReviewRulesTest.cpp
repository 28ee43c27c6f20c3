// The review window's rules without its controls: the clock reading and the question counter.

#include "review/ElapsedClock.h"
#include "review/ReviewSession.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

class ReviewRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void clockReading_data();
    void clockReading();
    void clockKeepsCountingPastSixteenBits();

    void pagingStopsAtBothEnds();
    void rowsComeInStoredOrder();
    void emptyKeyTableKeepsCounterAtOne();
    void missingQuestionBankIsReported();
};

// Hours are neither wrapped nor capped: 86400 s reads 24:00:00 and 360000 s reads 100:00:00.
// Worked: 32767 = 9 × 3600 + 6 × 60 + 7, which gives 09:06:07, and one more second gives 09:06:08
// because the count is a 64-bit value.
void ReviewRulesTest::clockReading_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("reading");
    QTest::newRow("at creation") << qint64(0) << "00:00:00";
    QTest::newRow("first tick") << qint64(1) << "00:00:01";
    QTest::newRow("last second of a minute") << qint64(59) << "00:00:59";
    QTest::newRow("one minute") << qint64(60) << "00:01:00";
    QTest::newRow("last second of an hour") << qint64(3599) << "00:59:59";
    QTest::newRow("3725 s") << qint64(3725) << "01:02:05";
    QTest::newRow("largest 16-bit count") << qint64(32767) << "09:06:07";
    QTest::newRow("one past 16 bits") << qint64(32768) << "09:06:08";
    QTest::newRow("a whole day") << qint64(86400) << "24:00:00";
    QTest::newRow("hundred hours") << qint64(360000) << "100:00:00";
}

void ReviewRulesTest::clockReading()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, reading);
    QCOMPARE(ElapsedClock::format(seconds), reading);
}

// Each tick adds one second and returns the new reading, so the first tick gives 00:00:01 and
// 32767 ticks leave text at 09:06:07. The 32768th tick must read 09:06:08 and seconds must report
// 32768.
void ReviewRulesTest::clockKeepsCountingPastSixteenBits()
{
    ElapsedClock clock;
    QCOMPARE(clock.tick(), QStringLiteral("00:00:01"));
    for (int s = 2; s <= 32767; ++s)
        clock.tick();
    QCOMPARE(clock.text(), QStringLiteral("09:06:07"));
    QCOMPARE(clock.tick(), QStringLiteral("09:06:08"));
    QCOMPARE(clock.seconds(), qint64(32768));
}

// Three questions with IDs starting at 100 and stepping by 7 give 100, 107 and 114. The first
// carries an exhibit; the third has key answer 3 and none.
void ReviewRulesTest::pagingStopsAtBothEnds()
{
    TemporaryWorkingFolder folder;
    SampleBankOptions options;
    options.questionsPerExam = 3;
    options.firstId = 100;
    options.idStep = 7;
    QVERIFY(createSampleQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb")), options));

    ReviewSession session(examTables(2));
    // The counter is 0 before load and becomes 1 once rows are read.
    QCOMPARE(session.counter(), 0);
    QVERIFY(!session.load().isError());
    QCOMPARE(session.counter(), 1);
    QCOMPARE(session.questionCount(), 3);
    QCOMPARE(session.current().id, QStringLiteral("100"));
    QCOMPARE(session.current().question, QStringLiteral("Exam 2 question 100?"));
    QCOMPARE(session.current().exhibit, QStringLiteral("exhibits/exam2-100.png"));

    // Previous on the first row and Next on the last leave both the counter and the row unchanged;
    // first() goes back to counter 1.
    session.previous();
    QCOMPARE(session.counter(), 1);
    QCOMPARE(session.current().id, QStringLiteral("100"));

    session.next();
    session.next();
    QCOMPARE(session.counter(), 3);
    QCOMPARE(session.current().id, QStringLiteral("114"));
    session.next();
    QCOMPARE(session.counter(), 3);
    QCOMPARE(session.current().id, QStringLiteral("114"));
    QCOMPARE(session.current().questionType, QStringLiteral("single_answer"));
    QCOMPARE(session.current().correct, (std::array<bool, 4> {false, false, true, false}));
    QCOMPARE(session.current().answers[3], QStringLiteral("Answer D of 114"));
    QCOMPARE(session.current().explanation, QStringLiteral("Because of 114."));
    QVERIFY(session.current().exhibit.isEmpty());

    session.previous();
    QCOMPARE(session.counter(), 2);
    QCOMPARE(session.current().id, QStringLiteral("107"));
    session.first();
    QCOMPARE(session.counter(), 1);
    QCOMPARE(session.current().id, QStringLiteral("100"));
}

// Rows come back in insertion order, not sorted by ID. IDs 30, 10 and 20 are inserted in that
// order and must be read in that order.
void ReviewRulesTest::rowsComeInStoredOrder()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb")),
            {QStringLiteral("INSERT INTO exam33 (ID, question) VALUES (30, 'third id first')"),
                    QStringLiteral(
                            "INSERT INTO exam33 (ID, question) VALUES (10, 'first id second')"),
                    QStringLiteral(
                            "INSERT INTO exam33 (ID, question) VALUES (20, 'second id last')")}));
    ReviewSession session(examTables(3));
    QVERIFY(!session.load().isError());
    QStringList ids {session.current().id};
    for (int k = 0; k < 2; ++k) {
        session.next();
        ids << session.current().id;
    }
    QCOMPARE(ids, (QStringList {"30", "10", "20"}));
    // A missing type counts as a multiple-answer question; missing texts read as empty.
    QVERIFY(session.current().questionType.isEmpty());
    QVERIFY(session.current().exhibit.isEmpty());
}

// A bank whose exam table has no rows still loads without error. hasQuestion stays false, Next and
// Previous leave the counter at 1, and current() has an empty ID.
void ReviewRulesTest::emptyKeyTableKeepsCounterAtOne()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb"))));
    ReviewSession session(examTables(1));
    QVERIFY(!session.load().isError());
    QVERIFY(!session.hasQuestion());
    session.next();
    QCOMPARE(session.counter(), 1);
    session.previous();
    QCOMPARE(session.counter(), 1);
    QVERIFY(!session.hasQuestion());
    QVERIFY(session.current().id.isEmpty());
}

// With no bank file in the folder, load returns an error whose description names vorn09.mdb,
// leaves no question loaded and does not create the file.
void ReviewRulesTest::missingQuestionBankIsReported()
{
    TemporaryWorkingFolder folder;
    ReviewSession session(examTables(1));
    const Error error = session.load();
    QVERIFY(error.isError());
    QVERIFY2(error.description.contains(QStringLiteral("vorn09.mdb")),
            qPrintable(error.description));
    QVERIFY(!session.hasQuestion());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("vorn09.mdb"))));
}

// No widgets are built here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ReviewRulesTest)
#include "ReviewRulesTest.moc"
