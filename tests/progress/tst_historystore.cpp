/*
 * Runs HistoryStore against real SQLite files, each test in a fresh temporary folder. It covers
 * opening new, empty, old-layout, newer-layout and foreign files, recording attempts and practice
 * answers, and reading back attempts, schedule cards, question times and question histories. Each
 * test builds a store on a path and calls open with a day before reading, then compares what comes
 * back with what went in. withDatabase and runStatements prepare files the store did not write
 * itself, and fileHash shows that a refused file keeps its bytes. A plain file blocking a folder
 * and OtherProgramLock force the failure paths, whose errors must name the file.
 */
#include "progress/HistorySchema.h"
#include "progress/HistoryStore.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::progress;
using namespace vornpro::test;

namespace {

// Fixed day passed to open and used for attempt times, so due dates on schedule cards can be
// compared exactly.
const QDate today(2026, 3, 2);

// An attempt of exam 2 with three drawn questions; the second is wrong and had its answer shown.
AttemptRecord sampleAttempt(const QDateTime &ended, int score = 986)
{
    AttemptRecord a;
    a.exam = 2;
    a.candidate = QStringLiteral("Robin");
    a.started = ended.addSecs(-600);
    a.ended = ended;
    a.secondsUsed = 590;
    a.score = score;
    // The pass flag follows the score with 780 as the threshold, so a lower score argument gives a
    // failed attempt.
    a.passed = score >= 780;
    // After the first field come name, question count, correct count and percentage, in the order
    // the round-trip test reads them back.
    a.sections = {{0, QStringLiteral("OSPF"), 2, 1, 50}, {1, QStringLiteral("BGP"), 1, 1, 100}};
    // Fields run position, question ID, category, marks A to D, correct, seconds, answer shown;
    // only question 5 is wrong, so only it should reach the schedule.
    a.questions = {{1, 17, 0, {false, true, false, false}, true, 40, false},
            {2, 5, 0, {true, false, false, false}, false, 75, true},
            {3, 30, 1, {true, false, true, false}, true, 12, false}};
    return a;
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT

private:
    // Every test uses this one file name inside its own temporary folder.
    QString path() const { return m_dir->filePath(QStringLiteral("history.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Runs before each test function, so each starts in a new empty folder; replacing the
    // unique_ptr deletes the previous QTemporaryDir, which removes its folder.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void defaultFileLivesInTheUsersDataFolder()
    {
        // The run environment must set this variable; the default path has to lie under it and end
        // in the history file name.
        const QString expected = qEnvironmentVariable("XDG_DATA_HOME");
        QVERIFY(!expected.isEmpty());
        QVERIFY(HistoryStore::defaultFilePath().startsWith(expected));
        QVERIFY(HistoryStore::defaultFilePath().endsWith(QLatin1String("/history.sqlite")));
    }

    // Two starting points: a path whose parent folders do not exist yet, and a zero-byte file
    // already at the path.
    void aNewOrEmptyFileGetsTheCurrentLayout_data()
    {
        QTest::addColumn<bool>("emptyFileFirst");
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("no file, no folder") << false << QStringLiteral("new/folder");
        QTest::newRow("empty file") << true << QString();
    }
    void aNewOrEmptyFileGetsTheCurrentLayout()
    {
        QFETCH(bool, emptyFileFirst);
        QFETCH(QString, subfolder);
        const QString file = subfolder.isEmpty()
                ? path()
                : m_dir->filePath(subfolder + QStringLiteral("/history.sqlite"));
        // Opening for writing creates the zero-byte file; QFile closes it on leaving the block,
        // before the store opens it.
        if (emptyFileFirst) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        HistoryStore store(file);
        const Error e = store.open(today);
        QVERIFY2(!e.isError(), qPrintable(e.description));
        // Both cases must end at the current schema version with no attempts and no cards.
        QCOMPARE(HistorySchema::version(store.database()).value(), HistorySchema::currentVersion);
        QCOMPARE(store.attempts().value().size(), 0);
        QCOMPARE(store.scheduleCards().value().size(), 0);
    }

    void versionOneMovesItsMissedQuestionsOntoTheSchedule()
    {
        // Builds a version-1 database by hand: migrate stops at version 1, then rows are inserted
        // as attempt, section and question tuples in that layout.
        QVERIFY(withDatabase(path(), [](QSqlDatabase &db) {
            QVERIFY(!HistorySchema::migrate(db, 1, today).isError());
            QCOMPARE(HistorySchema::version(db).value(), 1);
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO attempts VALUES (1, 3, 'Kim', '2026-02-01T09:00:00.000Z', "
                           "'2026-02-01T10:00:00.000Z', 3600, 794, 1)"));
            QVERIFY(q.exec("INSERT INTO attempt_sections VALUES (1, 0, 'OSPF', 10, 9, 90)"));
            // Question rows for exam 3: ID 41 right in 20 s, ID 42 wrong in 30 s with its answer
            // shown, ID 43 wrong in 5 s.
            QVERIFY(q.exec(
                    "INSERT INTO attempt_questions VALUES (1, 1, 41, 0, 1, 0, 0, 0, 1, 20, 0), "
                    "(1, 2, 42, 0, 0, 1, 0, 0, 0, 30, 1), (1, 3, 43, 0, 0, 0, 0, 0, 0, 5, 0)"));
        }));

        HistoryStore store(path());
        // A day other than today shows that cards made during migration take the day passed to
        // open.
        const QDate migrationDay(2026, 3, 10);
        QVERIFY(!store.open(migrationDay).isError());
        QCOMPARE(HistorySchema::version(store.database()).value(), 2);
        const QList<AttemptRecord> attempts = store.attempts(true).value();
        QCOMPARE(attempts.size(), 1);
        QCOMPARE(attempts[0].candidate, QStringLiteral("Kim"));
        QCOMPARE(attempts[0].score, 794);
        // The stored text ends in Z and must read back as a UTC date-time.
        QCOMPARE(attempts[0].ended, QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(attempts[0].questions.size(), 3);
        QCOMPARE(attempts[0].questions[1].answerShown, true);

        const QList<ScheduleCard> cards = store.scheduleCards().value();
        // Only the two wrong answers, 42 and 43, become cards, each in box 1 and due on the
        // migration day.
        QCOMPARE(cards.size(), 2);
        for (const ScheduleCard &card : cards) {
            QCOMPARE(card.question.exam, 3);
            QCOMPARE(card.box, 1);
            QCOMPARE(card.due, migrationDay);
            QVERIFY(!card.retired);
        }
        // Card order is not checked, so the IDs are compared as a set.
        QCOMPARE((QSet<qint32> {cards[0].question.id, cards[1].question.id}),
                (QSet<qint32> {42, 43}));

        // The questions' totals are worked out from the attempts already there.
        const QuestionTimes times = store.questionTimes(1).value();
        // 20 + 30 + 5 = 55 seconds over three timed questions; the 30-second question 42 is the
        // one listed as slowest.
        QCOMPARE(times.questionsTimed, 3);
        QCOMPARE(times.averageSeconds, 55 / 3.0);
        QCOMPARE(times.slowest.size(), 1);
        QCOMPARE(times.slowest[0].question, (QuestionRef {3, 42}));
        const QHash<QuestionRef, QuestionHistory> seen = store.questionHistories().value();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.value({3, 41}).timesMissed, 0);
        QCOMPARE(seen.value({3, 42}).timesMissed, 1);
        QCOMPARE(seen.value({3, 42}).timesSeen, 1);
        QCOMPARE(seen.value({3, 42}).lastSeen, attempts[0].ended);
    }

    void aFileItCannotUseIsLeftUntouched_data()
    {
        // Rows: a valid SQLite file marked one version newer than the code knows, and 4096 bytes
        // of text that is not SQLite at all.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("userVersion");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer layout") << QByteArray() << HistorySchema::currentVersion + 1
                                      << QStringLiteral("newer version");
        QTest::newRow("not a database")
                << QByteArray(4096, 'x') << 0 << QStringLiteral("not a history file");
    }
    void aFileItCannotUseIsLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, userVersion);
        QFETCH(QString, message);
        // A positive version means a real database with that user_version; zero means the raw
        // content is written instead.
        if (userVersion > 0) {
            QVERIFY(runStatements(
                    path(), {QStringLiteral("PRAGMA user_version = %1").arg(userVersion)}));
        } else {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The hash from before open must match afterwards, so a refused file is neither migrated
        // nor overwritten.
        const QByteArray before = fileHash(path());
        HistoryStore store(path());
        const Error e = store.open(today);
        QVERIFY(e.isError());
        QVERIFY2(e.description.contains(message), qPrintable(e.description));
        QVERIFY2(e.description.contains(path()), qPrintable(e.description));
        // After a refusal the store stays closed and its error names both the reason and the path.
        QVERIFY(!store.isOpen());
        QCOMPARE(fileHash(path()), before);
    }

    void anAttemptComesBackAsStoredAndSchedulesItsMisses()
    {
        HistoryStore store(path());
        QVERIFY(!store.open(today).isError());
        AttemptRecord attempt = sampleAttempt(QDateTime(today, QTime(14, 30)));
        const Error e = store.recordAttempt(attempt);
        QVERIFY2(!e.isError(), qPrintable(e.description));
        // recordAttempt writes the new row ID back into the record passed in, which is why attempt
        // is not const.
        QVERIFY(attempt.id > 0);

        const QList<AttemptRecord> read = store.attempts(true).value();
        QCOMPARE(read.size(), 1);
        const AttemptRecord &r = read[0];
        QCOMPARE(r.id, attempt.id);
        QCOMPARE(r.exam, 2);
        QCOMPARE(r.candidate, attempt.candidate);
        QCOMPARE(r.started, attempt.started);
        QCOMPARE(r.ended, attempt.ended);
        QCOMPARE(r.secondsUsed, 590);
        QCOMPARE(r.score, 986);
        QVERIFY(r.passed);
        QCOMPARE(r.sections.size(), 2);
        QCOMPARE(r.sections[0].name, QStringLiteral("OSPF"));
        QCOMPARE(r.sections[0].total, 2);
        QCOMPARE(r.sections[0].correct, 1);
        QCOMPARE(r.sections[0].percentage, 50);
        QCOMPARE(r.questions.size(), 3);
        // Every stored field of each question result, the four marks included, must survive the
        // round trip in order.
        for (int i = 0; i < 3; ++i) {
            const QuestionResult &want = attempt.questions[i];
            const QuestionResult &got = r.questions[i];
            QCOMPARE(got.position, want.position);
            QCOMPARE(got.questionId, want.questionId);
            QCOMPARE(got.category, want.category);
            QVERIFY(got.marks == want.marks);
            QCOMPARE(got.correct, want.correct);
            QCOMPARE(got.seconds, want.seconds);
            QCOMPARE(got.answerShown, want.answerShown);
        }
        // A cancelled name prompt leaves no name, which is kept as empty text.
        AttemptRecord nameless = sampleAttempt(QDateTime(today, QTime(15, 0)));
        nameless.candidate = QString();
        QVERIFY(!store.recordAttempt(nameless).isError());
        // The attempt that ended later comes last in the list.
        QCOMPARE(store.attempts().value().last().candidate, QStringLiteral(""));
        // Without the question results asked for, none are read.
        QVERIFY(store.attempts().value()[0].questions.isEmpty());

        // Only question 5 was wrong in either attempt, so both recordings leave a single card, in
        // box 1 and due today.
        const QList<ScheduleCard> cards = store.scheduleCards().value();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].question, (QuestionRef {2, 5}));
        QCOMPARE(cards[0].box, 1);
        QCOMPARE(cards[0].due, today);
    }

    // The store is opened before the lock is taken, so only the write runs into the exclusive lock
    // held through OtherProgramLock.
    void aFailedWriteLeavesNothingHalfDoneAndDoesNotWait()
    {
        HistoryStore store(path());
        QVERIFY(!store.open(today).isError());
        AttemptRecord attempt = sampleAttempt(QDateTime(today, QTime(9, 0)));
        {
            OtherProgramLock lock(path(), OtherProgramLock::Exclusive);
            QVERIFY(lock.held());
            QElapsedTimer timer;
            timer.start();
            const Error e = store.recordAttempt(attempt);
            QVERIFY(e.isError());
            QVERIFY2(e.description.contains(path()), qPrintable(e.description));
            // A lock held elsewhere is reported at once, not waited for.
            QVERIFY(timer.elapsed() < 1000);
            QVERIFY(lock.release());
        }
        // A failed write leaves the record's ID at zero and adds no attempt rows or cards; once
        // the lock is released the same record is written normally.
        QCOMPARE(attempt.id, 0);
        QCOMPARE(store.attempts().value().size(), 0);
        QCOMPARE(store.scheduleCards().value().size(), 0);
        QVERIFY(!store.recordAttempt(attempt).isError());
        QCOMPARE(store.attempts().value().size(), 1);
    }

    void aFolderThatCannotBeMadeNamesTheFile()
    {
        // A file where the folder should be stops root too, unlike file permissions.
        QFile blocker(m_dir->filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path runs through the plain file, so the vornpro folder cannot be created.
        const QString file = m_dir->filePath(QStringLiteral("blocked/vornpro/history.sqlite"));
        // open is never called here; recordAttempt on an unopened store still has to return an
        // error that names the file.
        HistoryStore store(file);
        AttemptRecord attempt = sampleAttempt(QDateTime(today, QTime(9, 0)));
        const Error e = store.recordAttempt(attempt);
        QVERIFY(e.isError());
        QVERIFY2(e.description.contains(file), qPrintable(e.description));
    }

    void timesAndHistoriesCoverExamsAndPractice()
    {
        HistoryStore store(path());
        QVERIFY(!store.open(today).isError());
        // Two attempts give six timed answers: question 17 at 40 s then 100 s averages 70,
        // question 5 at 75 s twice averages 75, and question 30 at 12 s is not among the slowest.
        AttemptRecord first = sampleAttempt(QDateTime(today.addDays(-3), QTime(9, 0)));
        AttemptRecord second = sampleAttempt(QDateTime(today.addDays(-1), QTime(9, 0)));
        second.questions[0].seconds = 100; // question 17: 40 s, then 100 s
        QVERIFY(!store.recordAttempt(first).isError());
        QVERIFY(!store.recordAttempt(second).isError());

        const QuestionTimes times = store.questionTimes(2).value();
        QCOMPARE(times.questionsTimed, 6);
        QCOMPARE(times.averageSeconds, (40 + 75 + 12 + 100 + 75 + 12) / 6.0);
        QCOMPARE(times.slowest.size(), 2);
        QCOMPARE(times.slowest[0].question, (QuestionRef {2, 5}));
        QCOMPARE(times.slowest[0].averageSeconds, 75.0);
        QCOMPARE(times.slowest[1].question, (QuestionRef {2, 17}));
        QCOMPARE(times.slowest[1].averageSeconds, 70.0);
        QCOMPARE(times.slowest[1].timesSeen, 2);

        // The practice comes after both exams, so it becomes question 5's last-seen time.
        const QDateTime practised(today, QTime(8, 0));
        // The card to store for question 5 after a right answer: box 2, due two days on.
        const ScheduleCard moved {{2, 5}, 2, today.addDays(2), false};
        QVERIFY(!store.recordPracticeAnswer({2, 5}, true, practised, PracticeKind::Missed, &moved)
                         .isError());
        // A wrong section answer with no card adds to the history but creates no schedule card.
        QVERIFY(!store.recordPracticeAnswer(
                              {1, 8}, false, practised, PracticeKind::Section, nullptr)
                         .isError());
        const QHash<QuestionRef, QuestionHistory> h = store.questionHistories().value();
        // Question 5: two exam misses plus one right practice answer give three seen and two
        // missed.
        QCOMPARE(h.value({2, 5}).timesSeen, 3);
        QCOMPARE(h.value({2, 5}).timesMissed, 2);
        QCOMPARE(h.value({2, 5}).lastSeen, practised);
        QCOMPARE(h.value({2, 17}).timesSeen, 2);
        QCOMPARE(h.value({2, 17}).timesMissed, 0);
        QCOMPARE(h.value({2, 17}).lastSeen, second.ended);
        QCOMPARE(h.value({1, 8}).timesMissed, 1);

        const QList<ScheduleCard> cards = store.scheduleCards().value();
        // Question 5 was missed in both exams yet has one card, now the box-2 card passed in with
        // the practice answer.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].box, 2);
        QCOMPARE(cards[0].due, today.addDays(2));
    }
};

// Builds main without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
