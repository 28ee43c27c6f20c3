/*
 * Tests the Leitner box intervals and how right, wrong and missed-in-exam events move a card. It
 * also checks which questions a practice round picks, the score series, section chart and
 * weakest-section ranking a ProgressReport derives, buildAttempt turning an ExamScore and drawn
 * questions into an AttemptRecord, and the CSV export with its quoting. The last two tests drive a
 * PracticeSession over a generated sample bank and a real HistoryStore. They check marking,
 * checking and the countdown, and that moved cards are still there when the history file is opened
 * again. All dates count from one fixed day, so due days compare as offsets.
 */
#include "progress/AttemptRecorder.h"
#include "progress/HistoryExport.h"
#include "progress/HistoryStore.h"
#include "progress/LeitnerSchedule.h"
#include "progress/PracticeSelection.h"
#include "progress/PracticeSession.h"
#include "progress/ProgressReport.h"
#include "results/ExamScoring.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace vornpro;
using namespace vornpro::progress;
using namespace vornpro::test;

namespace {

// Day 0 of every sequence and schedule below; due days in the data rows are offsets from it.
const QDate dayZero(2026, 3, 2);

// Builds an attempt that ended at the given time after exactly 3000 seconds and passed when the
// score is at least 780, with no candidate and no question results.
AttemptRecord attemptWith(
        int exam, int score, const QDateTime &ended, const QList<SectionResult> &sections = {})
{
    AttemptRecord a;
    a.exam = exam;
    a.score = score;
    a.passed = score >= 780;
    a.started = ended.addSecs(-3000);
    a.ended = ended;
    a.secondsUsed = 3000;
    a.sections = sections;
    return a;
}

} // namespace

// The rules of progress without windows: the spaced schedule, which questions a round asks,
// what the report shows, the attempt built from the score sheet, and the CSV files.
class TestProgressLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxesComeDueAfterTheirIntervals()
    {
        // Box n waits 2^(n-1) days: 1, 2, 4, 8 and 16 for boxes 1 to 5.
        const int expected[] = {1, 2, 4, 8, 16};
        for (int box = 1; box <= 5; ++box)
            QCOMPARE(LeitnerSchedule::intervalDays(box), expected[box - 1]);
    }

    // Each sequence starts with a question missed in an exam on day 0; then every symbol is
    // one event on the day the card is due (or, once retired, the day of the last event):
    // + a right practice answer, - a wrong one, x missed again in an exam.
    void answerSequencesGiveBoxesAndDueDays_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("dueDay"); // -1: none (retired)
        QTest::addColumn<bool>("retired");
        QTest::newRow("missed in an exam") << "" << 1 << 0 << false;
        // Traced: the exam miss gives box 1 due day 0, a right answer that day gives box 2 due 0 +
        // 2 = 2, the next gives box 3 due 2 + 4 = 6, then box 4 at 14 and box 5 at 30.
        QTest::newRow("right once") << "+" << 2 << 2 << false;
        QTest::newRow("right twice") << "++" << 3 << 6 << false;
        QTest::newRow("right three times") << "+++" << 4 << 14 << false;
        QTest::newRow("right four times") << "++++" << 5 << 30 << false;
        // A right answer in box 5 retires the card, which keeps box 5 and loses its due date.
        QTest::newRow("right in box 5 retires") << "+++++" << 5 << -1 << true;
        // A wrong answer drops the card to box 1 with its one-day interval: from day 0 to day 1,
        // or in "++-" from day 6 to day 7.
        QTest::newRow("wrong at once") << "-" << 1 << 1 << false;
        QTest::newRow("wrong in box 3") << "++-" << 1 << 7 << false;
        QTest::newRow("back up after wrong") << "++-+" << 2 << 9 << false;
        QTest::newRow("wrong in box 5") << "++++-" << 1 << 31 << false;
        // A miss in an exam resets the card to box 1 due the same day, not a day later: the
        // retired card's last event was on day 30, and "+++x" resets on day 14.
        QTest::newRow("retired, missed again") << "+++++x" << 1 << 30 << false;
        QTest::newRow("missed again in box 4") << "+++x" << 1 << 14 << false;
    }
    void answerSequencesGiveBoxesAndDueDays()
    {
        QFETCH(QString, sequence);
        QFETCH(int, box);
        QFETCH(int, dueDay);
        QFETCH(bool, retired);
        const QuestionRef question {1, 7};
        ScheduleCard card = LeitnerSchedule::missedInExam(question, dayZero);
        QDate day = dayZero;
        // Each event happens on the day the card is due; a retired card has an invalid due date,
        // so the day stays at the last event.
        for (const QChar event : sequence) {
            if (card.due.isValid())
                day = card.due;
            // Guards the data rows: every event must fall on a due day unless the card is retired.
            QVERIFY(LeitnerSchedule::isDue(card, day) || card.retired);
            if (event == QLatin1Char('x'))
                card = LeitnerSchedule::missedInExam(question, day);
            else
                card = LeitnerSchedule::answered(card, event == QLatin1Char('+'), day);
        }
        QCOMPARE(card.question, question);
        QCOMPARE(card.box, box);
        QCOMPARE(card.retired, retired);
        // A negative dueDay stands for the invalid date a retired card carries.
        QCOMPARE(card.due, dueDay < 0 ? QDate() : dayZero.addDays(dueDay));
    }

    void dueQuestionsComeOldestFirst()
    {
        const QList<ScheduleCard> cards
                = {{{1, 10}, 2, dayZero, false}, {{2, 3}, 1, dayZero.addDays(-2), false},
                        {{1, 4}, 1, dayZero, false}, {{3, 9}, 3, dayZero.addDays(1), false},
                        {{1, 2}, 5, QDate(), true}, {{2, 1}, 1, dayZero, false}};
        // Four cards are due by day zero; the card due on day +1 and the retired card are left
        // out. The one overdue since day -2 comes first, and of those due on day zero the box-2
        // card follows the two box-1 cards.
        const QList<QuestionRef> due = PracticeSelection::dueQuestions(cards, dayZero);
        const QList<QuestionRef> expected = {{2, 3}, {1, 4}, {2, 1}, {1, 10}};
        QCOMPARE(due, expected);
    }

    void sectionRoundsAskTheLongestUnseenAndMostMissedFirst()
    {
        // Section 0 holds 1-1, 1-2, 2-1, 2-2 and 3-1; 1-3 is in section 1 and 2-3 in section 2.
        const QList<SectionQuestion> bank = {{{1, 1}, 0}, {{1, 2}, 0}, {{1, 3}, 1}, {{2, 1}, 0},
                {{2, 2}, 0}, {{2, 3}, 2}, {{3, 1}, 0}};
        QHash<QuestionRef, QuestionHistory> seen;
        seen[{1, 1}] = {QDateTime(dayZero.addDays(-1), QTime(9, 0)), 2, 0};
        seen[{1, 2}] = {QDateTime(dayZero.addDays(-5), QTime(9, 0)), 1, 1};
        seen[{2, 1}] = {QDateTime(dayZero.addDays(-5), QTime(18, 0)), 4, 3};
        seen[{3, 1}] = {QDateTime(dayZero.addDays(-1), QTime(8, 0)), 3, 2};
        // 2-2 was never seen; 1-3 and 2-3 are in other sections.
        const QList<QuestionRef> expected = {{2, 2}, {2, 1}, {1, 2}, {3, 1}, {1, 1}};
        // Never-seen 2-2 leads. 2-1 and 1-2 were both last seen on day -5, and 2-1 comes first
        // although it was seen later that day; it has the larger history counts. The day -1 pair
        // follows, 3-1 before 1-1.
        QCOMPARE(PracticeSelection::sectionQuestions(bank, {0}, seen, 10), expected);
        // The last argument caps the list without changing its order.
        QCOMPARE(PracticeSelection::sectionQuestions(bank, {0}, seen, 2), expected.mid(0, 2));
        // With sections 1 and 2, both questions are unseen and come back in bank order.
        QCOMPARE(PracticeSelection::sectionQuestions(bank, {1, 2}, seen, 10),
                (QList<QuestionRef> {{1, 3}, {2, 3}}));
    }

    void reportSeriesFollowTheAttempts()
    {
        QList<AttemptRecord> attempts;
        const QDateTime start(dayZero, QTime(10, 0));
        // Twelve attempts: OSPF climbs from 40 % to 95 %, BGP falls from 90 % to 60 %, IPv6 stays.
        for (int n = 0; n < 12; ++n) {
            const int ospf = n < 6 ? 40 : 95;
            const int bgp = n < 6 ? 90 : 60;
            // Exams cycle 1, 2, 3, so each exam gets four attempts; scores rise by 10 each time.
            // Correct counts are the percentage / 5 of 20 questions for OSPF and the percentage /
            // 10 of 10 for BGP.
            attempts << attemptWith(n % 3 + 1, 700 + n * 10, start.addDays(n),
                    {{0, QStringLiteral("OSPF"), 20, ospf / 5, ospf},
                            {1, QStringLiteral("BGP"), 10, bgp / 10, bgp},
                            {2, QStringLiteral("IPv6"), 10, 5, 50}});
        }
        const ProgressReport report(attempts, {});
        QVERIFY(!report.isEmpty());
        for (int exam = 1; exam <= 3; ++exam) {
            // Exam e's points are attempts e-1, e+2, e+5 and e+8 in order, each with its end time
            // and score.
            const QList<ScorePoint> points = report.scores(exam);
            QCOMPARE(points.size(), 4);
            for (int i = 0; i < 4; ++i) {
                const AttemptRecord &a = attempts[i * 3 + exam - 1];
                QCOMPARE(points[i].when, a.ended);
                QCOMPARE(points[i].score, a.score);
            }
        }
        const SectionChart chart = report.sectionChart();
        QCOMPARE(chart.sections, (QStringList {"OSPF", "BGP", "IPv6"}));
        // The chart covers only the last five attempts, numbered from 1, so 8 to 12 of twelve.
        QCOMPARE(chart.attempts, (QList<int> {8, 9, 10, 11, 12}));
        QCOMPARE(chart.dates.last(), attempts.last().ended);
        // The first column is attempt 8, after the change, so OSPF 95, BGP 60, IPv6 50.
        QCOMPARE(chart.percentages.first(), (QList<int> {95, 60, 50}));
        // A section that only an older attempt scored comes last, at 0 where it is missing.
        const SectionChart renamed = ProgressReport(
                {attemptWith(1, 800, start, {{0, "Old", 4, 2, 50}, {1, "BGP", 4, 1, 25}}),
                        attemptWith(1, 820, start.addDays(1), {{0, "BGP", 4, 3, 75}})},
                {})
                                             .sectionChart();
        // Rows are per attempt, older first: BGP 25 and Old 50, then 75 and 0.
        QCOMPARE(renamed.sections, (QStringList {"BGP", "Old"}));
        QCOMPARE(renamed.percentages, (QList<QList<int>> {{25, 50}, {75, 0}}));

        // Over attempts 3 to 12: OSPF 4 x 40 + 6 x 95, BGP 4 x 90 + 6 x 60, IPv6 50.
        const QList<SectionStanding> weakest = report.weakestSections(3);
        QCOMPARE(weakest.size(), 3);
        // Ranked lowest percentage first: IPv6 at 50, BGP at (360 + 360) / 10 = 72, OSPF at (160 +
        // 570) / 10 = 73; IPv6 never changes, so it is steady.
        QCOMPARE(weakest[0].name, QStringLiteral("IPv6"));
        QCOMPARE(weakest[0].trend, Trend::Steady);
        QCOMPARE(weakest[1].name, QStringLiteral("BGP"));
        QCOMPARE(weakest[1].percentage, 72);
        QCOMPARE(weakest[1].trend, Trend::Falling);
        QCOMPARE(weakest[1].change, -24); // newer five 60, older five 4 x 90 + 60
        QCOMPARE(weakest[2].name, QStringLiteral("OSPF"));
        QCOMPARE(weakest[2].percentage, 73);
        // OSPF's newer five average 95 against (4 x 40 + 95) / 5 = 51 for the older five, a rise.
        QCOMPARE(weakest[2].trend, Trend::Rising);
        QCOMPARE(ProgressReport::trendText(weakest[1]), QStringLiteral("falling, down 24 points"));

        // One attempt with an unnamed first section: the name shows as "Section 1", and with
        // nothing to compare the trend is New.
        const ProgressReport single({attemptWith(1, 800, start, {{0, {}, 4, 1, 25}})}, {});
        QCOMPARE(single.weakestSections().size(), 1);
        QCOMPARE(single.weakestSections()[0].name, QStringLiteral("Section 1"));
        QCOMPARE(single.weakestSections()[0].trend, Trend::New);
        // A default-constructed report has no attempts and counts as empty.
        QVERIFY(ProgressReport().isEmpty());
    }

    void theAttemptIsTheScoreSheetsResultWithEveryDrawnQuestion()
    {
        ExamScore score;
        score.scored = true;
        score.score = 986;
        score.passed = true;
        // Each category gives question count, correct count and percentage; its name comes from
        // the matching categoryRows entry.
        score.categories = {{40, 39, 97}, {33, 33, 100}};
        score.categoryRows = {{"1", "OSPF"}, {"2", "BGP"}};
        // Each drawn question lists position, ID, category, marked answers and then keyed answers,
        // as the correctness checks below bear out.
        const QList<DrawnQuestion> drawn
                = {{1, 12, 0, {false, true, false, false}, {false, true, false, false}},
                        {2, 3, 1, {true, false, false, false}, {true, false, true, false}},
                        {3, 40, 0, {false, false, false, false}, {false, false, false, false}}};
        ExamObservations seen;
        seen.started = QDateTime(dayZero, QTime(9, 0));
        seen.ended = QDateTime(dayZero, QTime(10, 0));
        seen.secondsUsed = 3500;
        // Seconds and shown answers are keyed by question ID; ID 40 has no entry and records 0
        // seconds.
        seen.secondsPerQuestion = {{12, 30}, {3, 70}};
        seen.answersShown = {3};
        const AttemptRecord a = buildAttempt(2, QStringLiteral("Robin"), score, drawn, seen);
        QCOMPARE(a.exam, 2);
        QCOMPARE(a.candidate, QStringLiteral("Robin"));
        QCOMPARE(a.score, 986);
        QVERIFY(a.passed);
        QCOMPARE(a.secondsUsed, 3500);
        QCOMPARE(a.sections.size(), 2);
        QCOMPARE(a.sections[1].name, QStringLiteral("BGP"));
        QCOMPARE(a.sections[1].total, 33);
        QCOMPARE(a.sections[0].percentage, 97);
        QCOMPARE(a.questions.size(), 3);
        QVERIFY(a.questions[0].correct);
        QVERIFY(!a.questions[1].correct); // one of two keyed answers marked
        QVERIFY(a.questions[2].correct); // nothing keyed, nothing marked
        QCOMPARE(a.questions[0].seconds, 30);
        QCOMPARE(a.questions[1].seconds, 70);
        QCOMPARE(a.questions[2].seconds, 0);
        QVERIFY(a.questions[1].answerShown);
        QVERIFY(!a.questions[0].answerShown);
        QCOMPARE(a.questions[1].position, 2);
        QCOMPARE(a.questions[1].category, 1);
    }

    void csvFieldsAreQuotedOnlyWhereNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Robin"
                               << "Robin";
        // A comma, a double quote or a line break makes the field quoted, and any quotes inside
        // are doubled; other text, empty included, is written as is.
        QTest::newRow("comma") << "Doe, Robin"
                               << "\"Doe, Robin\"";
        QTest::newRow("quote") << "Robin \"R\""
                               << "\"Robin \"\"R\"\"\"";
        QTest::newRow("line break") << "a\r\nb"
                                    << "\"a\r\nb\"";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvFieldsAreQuotedOnlyWhereNeeded()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(HistoryExport::csvField(text), field);
    }

    void csvFilesHoldEveryAttemptAndQuestion()
    {
        // Ended at 10:05:30 after 3000 seconds, so the started column reads 09:15:30.
        AttemptRecord a = attemptWith(1, 794, QDateTime(dayZero, QTime(10, 5, 30)),
                {{0, QStringLiteral("OSPF"), 2, 1, 50}});
        a.id = 7;
        a.candidate = QStringLiteral("Doe, Robin");
        a.questions = {{1, 12, 0, {true, false, true, false}, false, 42, true}};
        AttemptRecord b = attemptWith(
                2, 1000, QDateTime(dayZero, QTime(11, 0)), {{1, QStringLiteral("BGP"), 3, 3, 100}});
        b.id = 8;
        const QByteArray attempts = HistoryExport::attemptsCsv({a, b});
        // The file opens with the UTF-8 byte order mark, which mid(3) skips before splitting on CR
        // LF.
        QVERIFY(attempts.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(attempts.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4); // header, two rows, and the empty text after the last CR LF
        // Three columns per section, OSPF from the first attempt and then BGP from the second.
        QCOMPARE(lines[0],
                QStringLiteral("attempt,exam,candidate,started,ended,seconds used,score,"
                               "passed (1/0),OSPF: questions,OSPF: correct,OSPF: %,"
                               "BGP: questions,BGP: correct,BGP: %"));
        // A section the attempt lacks leaves its three cells empty; the passed flag is written as
        // 1 or 0.
        QCOMPARE(lines[1],
                QStringLiteral("7,1,\"Doe, Robin\",2026-03-02 09:15:30,2026-03-02 "
                               "10:05:30,3000,794,1,2,1,50,,,"));
        // Attempt b has no candidate, so that field is empty.
        QCOMPARE(lines[2],
                QStringLiteral("8,2,,2026-03-02 10:10:00,2026-03-02 11:00:00,3000,1000,"
                               "1,,,,3,3,100"));
        QCOMPARE(lines[3], QString());

        const QStringList questions = QString::fromUtf8(HistoryExport::questionsCsv({a, b}).mid(3))
                                              .split(QStringLiteral("\r\n"));
        // Header plus one row, since only attempt a has question results.
        QCOMPARE(questions.size(), 3);
        // Marks A and C show as AC, and category 0 is named OSPF from attempt a's section; then
        // come correct 0, 42 seconds and answer shown 1.
        QCOMPARE(questions[1], QStringLiteral("7,1,2026-03-02 10:05:30,1,12,0,OSPF,AC,0,42,1"));

        QTemporaryDir dir;
        QVERIFY(!HistoryExport::writeFiles({a, b}, dir.path()).isError());
        // The attempts file written to disk is the same size as the bytes attemptsCsv returned.
        QCOMPARE(QFile(dir.filePath(HistoryExport::attemptsFileName())).size(), attempts.size());
        QVERIFY(QFile::exists(dir.filePath(HistoryExport::questionsFileName())));
        // Writing into a folder that does not exist fails with an error that mentions the path.
        const Error e
                = HistoryExport::writeFiles({a}, dir.filePath(QStringLiteral("missing/folder")));
        QVERIFY(e.isError());
        QVERIFY(e.description.contains(QStringLiteral("missing")));
    }

    // A round of missed questions over a small bank: marks, checks, and a schedule that is the
    // same when the history is opened again, as after a restart of the program.
    void aPracticeRoundMovesCardsThatSurviveARestart()
    {
        TemporaryWorkingFolder folder;
        QVERIFY(createSampleQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb"))));
        const QString historyFile = folder.filePath(QStringLiteral("history.sqlite"));
        // Sample key: question ID 2 is single-answer with answer B; ID 4 needs A and C.
        QDateTime now(dayZero, QTime(8, 0));
        {
            HistoryStore store(historyFile);
            QVERIFY(!store.open(dayZero).isError());
            // Both questions are missed in an exam an hour before now, giving two box-1 cards due
            // on day zero.
            AttemptRecord missed = attemptWith(1, 986, now.addSecs(-3600));
            missed.questions = {{1, 2, 1, {}, false, 10, false}, {2, 4, 3, {}, false, 10, false}};
            const Error recorded = store.recordAttempt(missed);
            QVERIFY2(!recorded.isError(), qPrintable(recorded.description));
            // The bank file was made in the temporary working folder first; BankReader gets no
            // path and must report itself open.
            const BankReader bank;
            QVERIFY(bank.isOpen());
            const QList<ScheduleCard> cards = store.scheduleCards().value();
            // The clock lambda captures now by reference, so the session always reads its current
            // value.
            PracticeSession round(
                    store, bank, [&now] { return now; }, PracticeKind::Missed,
                    PracticeSelection::dueQuestions(cards, dayZero), cards);
            round.start();
            QCOMPARE(round.count(), 2);
            QCOMPARE(round.current().ref, (QuestionRef {1, 2}));
            QVERIFY(round.current().isSingleAnswer());
            // toggle counts answers from 1, so 1 is A and 2 is B.
            round.toggle(1);
            round.toggle(2); // a single answer keeps only the last chosen
            QVERIFY((round.marks() == AnswerMarks {false, true, false, false}));
            // B is the key for ID 2, so the card moves to box 2, due two days later.
            round.check();
            QVERIFY(round.lastRight());
            QCOMPARE(round.card()->box, 2);
            round.toggle(3); // no more marking once checked
            QVERIFY((round.marks() == AnswerMarks {false, true, false, false}));
            round.next();
            QCOMPARE(round.current().ref, (QuestionRef {1, 4}));
            round.toggle(1);
            round.toggle(3);
            round.toggle(3); // a multiple answer ticks and clears
            QVERIFY((round.marks() == AnswerMarks {true, false, false, false}));
            // A alone does not cover the A and C key, so the card stays in box 1 and is due the
            // next day.
            round.check();
            QVERIFY(!round.lastRight());
            // Saving both answers to the store raised no error.
            QVERIFY(!round.saveError().isError());
            round.next();
            QCOMPARE(round.state(), PracticeSession::State::Finished);
            QCOMPARE(round.answered(), 2);
            QCOMPARE(round.right(), 1);
        }
        // A new store on the same file, opened after the first went out of scope, as after a
        // restart.
        HistoryStore reopened(historyFile);
        QVERIFY(!reopened.open(dayZero).isError());
        const QList<ScheduleCard> cards = reopened.scheduleCards().value();
        QCOMPARE(cards.size(), 2);
        QHash<QuestionRef, ScheduleCard> byQuestion;
        for (const ScheduleCard &c : cards)
            byQuestion.insert(c.question, c);
        QCOMPARE(byQuestion.value({1, 2}).box, 2);
        QCOMPARE(byQuestion.value({1, 2}).due, dayZero.addDays(2));
        QCOMPARE(byQuestion.value({1, 4}).box, 1);
        QCOMPARE(byQuestion.value({1, 4}).due, dayZero.addDays(1));
        // Nothing is due on day zero any more; by day 2 both cards are.
        QVERIFY(PracticeSelection::dueQuestions(cards, dayZero).isEmpty());
        QCOMPARE(PracticeSelection::dueQuestions(cards, dayZero.addDays(2)).size(), 2);
    }

    void aTimedRoundEndsWhenTheTimeIsUp()
    {
        TemporaryWorkingFolder folder;
        QVERIFY(createSampleQuestionBank(folder.filePath(QStringLiteral("vorn09.mdb"))));
        HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(!store.open(dayZero).isError());
        const BankReader bank;
        // The last argument gives a three-second limit; the questions are IDs 1, 2 and 3 of exam
        // 1.
        PracticeSession round(
                store, bank, [] { return QDateTime(dayZero, QTime(8, 0)); }, PracticeKind::Section,
                {{1, 1}, {1, 2}, {1, 3}}, {}, 3);
        round.start();
        QVERIFY(round.isTimed());
        // Each tick takes off one second; tick returns true only on the tick that uses up the
        // time.
        QVERIFY(!round.tick());
        QVERIFY(!round.tick());
        QCOMPARE(round.secondsLeft(), 1);
        QVERIFY(round.tick());
        QCOMPARE(round.state(), PracticeSession::State::Finished);
        QCOMPARE(round.answered(), 0);
        // Once the round is finished, further ticks return false.
        QVERIFY(!round.tick());
    }
};

// Builds main without a GUI application object; moc output for the Q_OBJECT class is included at
// the end.
QTEST_GUILESS_MAIN(TestProgressLogic)
#include "tst_progresslogic.moc"
