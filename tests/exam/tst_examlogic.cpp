/*
 * Tests the exam's logic and its question-bank session without windows. countdownTick and
 * countUpTick give the clock text, exhibitReturnWindows says which windows an exhibit returns to,
 * and ExamSession moves through a draw and writes marks. fixedDraw writes tblRandom directly, so a
 * session sees a known order. storedMarks reads one row's four correctanswer columns back as
 * "a,b,c,d". Each session test builds its own sample bank in a temporary working folder.
 */
#include "exam/ExamClock.h"
#include "exam/ExamReturn.h"
#include "exam/ExamSession.h"
#include "questionbank/QuestionBank.h"
#include "shell/ExamState.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

const QString bank = QStringLiteral("vorn09.mdb");

// A draw in a known order: sl_no k holds the ID given at k.
QStringList fixedDraw(const QList<qint32> &ids)
{
    // The old draw is removed first, so only the given IDs remain, numbered from 1 in list order.
    QStringList sql {QStringLiteral("DELETE FROM tblRandom")};
    for (int k = 0; k < ids.size(); ++k)
        sql << QStringLiteral("INSERT INTO tblRandom (ID, sl_no) VALUES (%1, %2)")
                        .arg(ids[k])
                        .arg(k + 1);
    return sql;
}

QString storedMarks(const QString &path, int exam, qint32 id)
{
    // || concatenates in the SQL, so the stored values come back as text such as "1,0,1,0".
    return queryValue(path,
            QStringLiteral("SELECT correctanswer1 || ',' || correctanswer2 || ',' "
                           "|| correctanswer3 || ',' || correctanswer4 FROM exam%1 "
                           "WHERE ID = %2")
                    .arg(exam)
                    .arg(id))
            .toString();
}

} // namespace

class ExamLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data();
    void countdown();
    void countUp_data();
    void countUp();
    void exhibitReturn_data();
    void exhibitReturn();

    void presentsTheDrawInDrawingOrder();
    void nextAndPreviousStopAtTheEnds();
    void writesMarksBeforeTheMove_data();
    void writesMarksBeforeTheMove();
    void writesEveryMarkAtTheEnd();
    void recordsTheShownAnswer();
};

void ExamLogicTest::countdown_data()
{
    QTest::addColumn<int>("elapsedBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("timeUp");

    // The countdown covers 75 minutes (4500 s) and increments elapsed before showing. So 0 becomes
    // 1 and shows 01:14:59, while 4499 becomes 4500, shows 00:00:00 and reports time up.
    QTest::newRow("first tick") << 0 << "01:14:59" << false;
    QTest::newRow("one minute") << 59 << "01:14:00" << false;
    QTest::newRow("a quarter of an hour") << 899 << "01:00:00" << false;
    QTest::newRow("under an hour left") << 900 << "00:59:59" << false;
    QTest::newRow("last second left") << 4498 << "00:00:01" << false;
    QTest::newRow("time up") << 4499 << "00:00:00" << true;
    // Beyond the end, the text stays at zero instead of going negative.
    QTest::newRow("past the end") << 4600 << "00:00:00" << true;
}

void ExamLogicTest::countdown()
{
    QFETCH(int, elapsedBefore);
    QFETCH(QString, shown);
    QFETCH(bool, timeUp);

    // ExamMinutes starts at 0 and must read 75 after the tick, whatever it held before.
    examState().ExamMinutes = 0;
    qint16 elapsed = qint16(elapsedBefore);
    const CountdownTick tick = countdownTick(elapsed);
    QCOMPARE(elapsed, qint16(elapsedBefore + 1));
    QCOMPARE(tick.text, shown);
    QCOMPARE(tick.timeUp, timeUp);
    QCOMPARE(examState().ExamMinutes, qint16(75));
}

void ExamLogicTest::countUp_data()
{
    QTest::addColumn<int>("elapsedBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("elapsedAfter");

    // The count-up shows elapsed after its increment: 3599 becomes 3600 and shows 01:00:00.
    QTest::newRow("first second") << 0 << "00:00:01" << 1;
    QTest::newRow("a minute") << 59 << "00:01:00" << 60;
    QTest::newRow("an hour") << 3599 << "01:00:00" << 3600;
    // 32767, the qint16 maximum, is 9 h 6 min 7 s; the count stops there instead of wrapping to a
    // negative value.
    QTest::newRow("largest count") << 32766 << "09:06:07" << 32767;
    QTest::newRow("stays at the largest count") << 32767 << "09:06:07" << 32767;
}

void ExamLogicTest::countUp()
{
    QFETCH(int, elapsedBefore);
    QFETCH(QString, shown);
    QFETCH(int, elapsedAfter);

    qint16 elapsed = qint16(elapsedBefore);
    QCOMPARE(countUpTick(elapsed), shown);
    QCOMPARE(int(elapsed), elapsedAfter);
}

void ExamLogicTest::exhibitReturn_data()
{
    QTest::addColumn<int>("examMode");
    QTest::addColumn<int>("wrongAnswerExam");
    QTest::addColumn<QStringList>("windows");

    // Each row lists the windows expected, in order. Mode n is the exam window Form211 and mode
    // 11·n the review window Form1n. If the wrong-answer exam equals the mode, only Form4n is
    // returned.
    for (int n = 1; n <= 3; ++n) {
        QTest::addRow("exam window of exam %d", n) << n << 0 << QStringList {"Form211"};
        QTest::addRow("review window of exam %d", n)
                << n * 11 << 0 << QStringList {QStringLiteral("Form1%1").arg(n)};
        QTest::addRow("wrong-answer window of exam %d", n)
                << n << n << QStringList {QStringLiteral("Form4%1").arg(n)};
    }
    // Mode 0 with no wrong-answer exam returns no window.
    QTest::newRow("nothing chosen") << 0 << 0 << QStringList {};
    // When mode and wrong-answer exam differ, the mode's window comes first and the wrong-answer
    // window second: 22 with 1 gives Form12 then Form41.
    QTest::newRow("review after a wrong-answer window")
            << 22 << 1 << QStringList {"Form12", "Form41"};
    QTest::newRow("exam 1 with the wrong answers of exam 3")
            << 1 << 3 << QStringList {"Form211", "Form43"};
}

void ExamLogicTest::exhibitReturn()
{
    QFETCH(int, examMode);
    QFETCH(int, wrongAnswerExam);
    QFETCH(QStringList, windows);
    QCOMPARE(exhibitReturnWindows(qint16(examMode), qint16(wrongAnswerExam)), windows);
}

void ExamLogicTest::presentsTheDrawInDrawingOrder()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    QVERIFY(runStatements(folder.filePath(bank), fixedDraw({40, 7, 73, 1})));
    // The session shows the draw in sl_no order, not ID order: 40, 7, 73, 1.
    ExamSession session(examTables(2));
    QVERIFY(!session.open().isError());
    QCOMPARE(session.questionCount(), 4);
    QStringList order;
    for (int k = 0; k < 4; ++k) {
        order << session.id();
        QCOMPARE(session.text(QStringLiteral("question")),
                QStringLiteral("Exam 2 question %1?").arg(session.id()));
        QVERIFY(!session.next().isError());
    }
    QCOMPARE(order, (QStringList {"40", "7", "73", "1"}));
}

void ExamLogicTest::nextAndPreviousStopAtTheEnds()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    QVERIFY(runStatements(folder.filePath(bank), fixedDraw({3, 2, 1})));
    ExamSession session(examTables(1));
    QVERIFY(!session.open().isError());
    ExamState &state = examState();
    // QuestionNumber lives in the shared exam state, and the session keeps it in step with the
    // position.
    state.QuestionNumber = 1;

    // Previous on the first question and Next on the last both succeed without moving or changing
    // QuestionNumber.
    QVERIFY(!session.previous().isError());
    QCOMPARE(session.id(), QStringLiteral("3"));
    QCOMPARE(state.QuestionNumber, qint16(1));
    QVERIFY(!session.next().isError());
    QVERIFY(!session.next().isError());
    QCOMPARE(session.id(), QStringLiteral("1"));
    QCOMPARE(state.QuestionNumber, qint16(3));
    QVERIFY(!session.next().isError());
    QCOMPARE(session.id(), QStringLiteral("1"));
    QCOMPARE(state.QuestionNumber, qint16(3));
    QVERIFY(!session.previous().isError());
    QCOMPARE(session.id(), QStringLiteral("2"));
    QCOMPARE(state.QuestionNumber, qint16(2));
}

void ExamLogicTest::writesMarksBeforeTheMove_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("cleared");
    QTest::addColumn<QString>("stored");

    QTest::newRow("answers 1 and 3") << QList<int> {1, 3} << QList<int> {} << "1,0,1,0";
    QTest::newRow("all four") << QList<int> {1, 2, 3, 4} << QList<int> {} << "1,1,1,1";
    QTest::newRow("ticked and cleared again") << QList<int> {2, 4} << QList<int> {2} << "0,0,0,1";
    QTest::newRow("nothing") << QList<int> {} << QList<int> {} << "0,0,0,0";
}

void ExamLogicTest::writesMarksBeforeTheMove()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, cleared);
    QFETCH(QString, stored);

    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    QVERIFY(runStatements(folder.filePath(bank), fixedDraw({4, 5})));
    ExamSession session(examTables(3));
    QVERIFY(!session.open().isError());
    // Marks are applied in order, so a tick followed by a clear ends as 0: ticking 2 and 4, then
    // clearing 2, stores 0,0,0,1.
    for (int k : ticked)
        session.setMark(k, true);
    for (int k : cleared)
        session.setMark(k, false);
    // Only the window's copy holds the marks until the move.
    QCOMPARE(storedMarks(folder.filePath(bank), 3, 4), QStringLiteral("0,0,0,0"));
    // The move writes the marks of the question being left; going back reads them from the bank
    // into the session again.
    QVERIFY(!session.next().isError());
    QCOMPARE(storedMarks(folder.filePath(bank), 3, 4), stored);
    QVERIFY(!session.previous().isError());
    QCOMPARE(QStringLiteral("%1,%2,%3,%4")
                     .arg(int(session.mark(1)))
                     .arg(int(session.mark(2)))
                     .arg(int(session.mark(3)))
                     .arg(int(session.mark(4))),
            stored);
}

void ExamLogicTest::writesEveryMarkAtTheEnd()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    QVERIFY(runStatements(folder.filePath(bank), fixedDraw({10, 20, 30})));
    ExamSession session(examTables(1));
    QVERIFY(!session.open().isError());
    // Mark 2 on ID 10 is written by the move away; mark 4 on ID 30 has no move after it, so only
    // writeEveryMark can store it.
    session.setMark(2, true);
    QVERIFY(!session.next().isError());
    QVERIFY(!session.next().isError());
    session.setMark(4, true); // the last question, directly followed by the end
    QVERIFY(!session.writeEveryMark().isError());
    QCOMPARE(storedMarks(folder.filePath(bank), 1, 10), QStringLiteral("0,1,0,0"));
    QCOMPARE(storedMarks(folder.filePath(bank), 1, 30), QStringLiteral("0,0,0,1"));
}

void ExamLogicTest::recordsTheShownAnswer()
{
    TemporaryWorkingFolder folder;
    QVERIFY(createSampleQuestionBank(folder.filePath(bank)));
    QVERIFY(runStatements(folder.filePath(bank),
            fixedDraw({12, 13}) << QStringLiteral("INSERT INTO showans (id) VALUES (99), (98)")));
    ExamSession session(examTables(1));
    QVERIFY(!session.open().isError());
    // After Next the session is on ID 13; showans held 99 and 98, and afterwards it must hold only
    // 13.
    QVERIFY(!session.next().isError());
    QVERIFY(!session.recordShownAnswer().isError());
    QCOMPARE(queryValue(folder.filePath(bank), QStringLiteral("SELECT count(*) FROM showans")),
            QVariant(1));
    QCOMPARE(queryValue(folder.filePath(bank), QStringLiteral("SELECT id FROM showans")),
            QVariant(13));
}

QTEST_MAIN(ExamLogicTest)
#include "tst_examlogic.moc"
