#include "progress/HistoryStore.h"

#include "progress/HistorySchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>

namespace vornpro::progress {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The text must be one of the two values that the practice_answers CHECK allows.
QString kindText(PracticeKind kind)
{
    return kind == PracticeKind::Missed ? QStringLiteral("missed") : QStringLiteral("section");
}

// A null string binds as NULL; empty text is what the file keeps for "no name".
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The queries prepared here read their rows, if any, once from first to last, so forward-only
// results are enough.
bool prepare(QSqlQuery &query, const QString &sql)
{
    query.setForwardOnly(true);
    return query.prepare(sql);
}

// Rolls back unless committed, so that every early return leaves the file as it was.
class Transaction
{
public:
    // If transaction() fails, begun() stays false, and callers return at once instead of writing
    // outside a transaction.
    explicit Transaction(QSqlDatabase db)
        : m_db(std::move(db))
    {
        m_begun = m_db.transaction();
    }
    ~Transaction()
    {
        if (m_begun && !m_committed)
            m_db.rollback();
    }
    bool begun() const { return m_begun; }
    // m_committed records whether the commit succeeded, so after a failed commit the destructor
    // still rolls back.
    bool commit() { return m_committed = m_db.commit(); }

private:
    QSqlDatabase m_db;
    bool m_begun = false;
    bool m_committed = false;
};

} // namespace

QString HistoryStore::defaultFilePath()
{
    // The user's own data lies beside the working folder the launcher prepares.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("tessaron/vornpro/history.sqlite"));
}

// Each store gets its own connection name from a counter shared by all instances, such as
// history-1 or history-2. Two stores, even on the same file, therefore do not share a Qt
// connection.
HistoryStore::HistoryStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    static std::atomic<int> counter = 0;
    m_connectionName = QStringLiteral("history-%1").arg(++counter);
}

// The handle taken in the inner block is released before removeDatabase, which expects no
// QSqlDatabase copy of the connection to remain.
HistoryStore::~HistoryStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase HistoryStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Error HistoryStore::failure(const QString &what, const QString &detail) const
{
    return {ErrorCode::DatabaseError,
            QStringLiteral("%1 \"%2\": %3").arg(what, shown(m_filePath), detail)};
}

Error HistoryStore::open(const QDate &today)
{
    if (m_open)
        return {};
    const QFileInfo file(m_filePath);
    if (!QDir().mkpath(file.absolutePath()))
        return {ErrorCode::PathFileAccessError,
                QStringLiteral("The history file \"%1\" cannot be created: its folder cannot be "
                               "made.")
                        .arg(shown(m_filePath))};
    if (file.exists() && !file.isFile())
        return {ErrorCode::PathFileAccessError,
                QStringLiteral("The history file \"%1\" is not a file.").arg(shown(m_filePath))};

    // The connection is reused when an earlier failed open of this store already added it, rather
    // than a second one being added under the same name.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
            ? QSqlDatabase::database(m_connectionName, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // A file locked by another program must not hold up the window that records or reads.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open())
        return failure(
                QStringLiteral("The history file cannot be opened"), db.lastError().databaseText());
    QSqlQuery query(db);
    // Opening does not itself read the file. This first query is what finds a file that is damaged
    // or is not a database at all.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString native = query.lastError().nativeErrorCode();
        // These two native codes are reported as a damaged or foreign file that is left untouched;
        // any other code is a plain read failure.
        if (native == QLatin1String("26") || native == QLatin1String("11"))
            return {ErrorCode::UnrecognizedDatabaseFormat,
                    QStringLiteral("The history file \"%1\" is damaged or is not a history file; "
                                   "it is left as it is.")
                            .arg(shown(m_filePath))};
        return failure(QStringLiteral("The history file cannot be read"),
                query.lastError().databaseText());
    }
    query.finish();
    // A file of a newer layout is refused before anything, the journal mode included, is set.
    if (Error e = HistorySchema::checkVersion(db); e.isError())
        return {e.code, QStringLiteral("\"%1\": %2").arg(shown(m_filePath), e.description)};
    // Attempts are small and written at the score sheet: the write-ahead log makes a commit
    // return without waiting for the disk, and a crash still leaves the file whole.
    query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // SQLite leaves foreign keys off unless each connection turns them on, and the cascading
    // deletes of sections and questions depend on it.
    query.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    query.finish();
    // Schema errors keep their code and get the file path put in front of their text.
    if (Error e = HistorySchema::migrate(db, HistorySchema::currentVersion, today); e.isError())
        return {e.code, QStringLiteral("\"%1\": %2").arg(shown(m_filePath), e.description)};
    m_open = true;
    return {};
}

// Stored as UTC text with milliseconds and a trailing Z, so text order matches time order. Sorting
// on ended_at and max() on last_seen depend on this.
QString HistoryStore::timestamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Empty or unparsable text gives an invalid QDateTime.
QDateTime HistoryStore::fromTimestamp(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
}

// Inserts the attempt, its sections and questions, updates each question's totals and schedules
// the missed questions, all in one transaction. A failure at any step returns the error, and the
// Transaction rolls everything back. attempt.id is set only after the commit, so on failure it
// keeps its earlier value.
Error HistoryStore::recordAttempt(AttemptRecord &attempt)
{
    if (!m_open) {
        if (Error e = open(attempt.ended.date()); e.isError())
            return e;
    }
    const QString what = QStringLiteral("The attempt could not be saved to the history file");
    QSqlDatabase db = database();
    Transaction transaction(db);
    if (!transaction.begun())
        return failure(what, db.lastError().databaseText());

    QSqlQuery query(db);
    prepare(query,
            QStringLiteral("INSERT INTO attempts (exam, candidate, started_at, ended_at, "
                           "seconds_used, score, passed) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound in the order of the column list above.
    for (const QVariant &v :
            {QVariant(attempt.exam), text(attempt.candidate), QVariant(timestamp(attempt.started)),
                    QVariant(timestamp(attempt.ended)), QVariant(attempt.secondsUsed),
                    QVariant(attempt.score), QVariant(int(attempt.passed))})
        query.addBindValue(v);
    if (!query.exec())
        return failure(what, query.lastError().databaseText());
    // id is an INTEGER PRIMARY KEY, so the last insert id is the new attempt's id, used below as
    // attempt_id.
    const qint64 id = query.lastInsertId().toLongLong();

    QSqlQuery sections(db);
    prepare(sections,
            QStringLiteral("INSERT INTO attempt_sections (attempt_id, category, name, total, "
                           "correct, percentage) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const SectionResult &s : std::as_const(attempt.sections)) {
        for (const QVariant &v : {QVariant(id), QVariant(s.category), text(s.name),
                     QVariant(s.total), QVariant(s.correct), QVariant(s.percentage)})
            sections.addBindValue(v);
        if (!sections.exec())
            return failure(what, sections.lastError().databaseText());
    }

    QSqlQuery questions(db);
    prepare(questions,
            QStringLiteral("INSERT INTO attempt_questions (attempt_id, position, question_id, "
                           "category, mark1, mark2, mark3, mark4, correct, seconds, answer_shown) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The first exam draw of a question inserts a row with one draw and one sighting; after that
    // the counts grow. Example: a row at times_drawn 2, seconds 40 and times_missed 1, answered
    // wrong in 12 seconds, becomes 3, 52 and 2. coalesce stops max() returning NULL when last_seen
    // is NULL, so the later timestamp is kept.
    QSqlQuery totals(db);
    prepare(totals,
            QStringLiteral("INSERT INTO question_totals (exam, question_id, times_drawn, seconds, "
                           "times_seen, times_missed, last_seen) VALUES (?, ?, 1, ?, 1, ?, ?) "
                           "ON CONFLICT (exam, question_id) DO UPDATE SET "
                           "times_drawn = times_drawn + 1, seconds = seconds + excluded.seconds, "
                           "times_seen = times_seen + 1, "
                           "times_missed = times_missed + excluded.times_missed, "
                           "last_seen = max(coalesce(last_seen, ''), excluded.last_seen)"));
    const QString ended = timestamp(attempt.ended);
    // The local date the attempt ended serves as today for the missed questions' cards and for a
    // migration triggered above.
    const QDate today = attempt.ended.date();
    for (const QuestionResult &q : std::as_const(attempt.questions)) {
        for (const QVariant &v : {QVariant(id), QVariant(q.position), QVariant(q.questionId),
                     QVariant(q.category), QVariant(int(q.marks[0])), QVariant(int(q.marks[1])),
                     QVariant(int(q.marks[2])), QVariant(int(q.marks[3])), QVariant(int(q.correct)),
                     QVariant(q.seconds), QVariant(int(q.answerShown))})
            questions.addBindValue(v);
        if (!questions.exec())
            return failure(what, questions.lastError().databaseText());
        for (const QVariant &v : {QVariant(attempt.exam), QVariant(q.questionId),
                     QVariant(q.seconds), QVariant(int(!q.correct)), QVariant(ended)})
            totals.addBindValue(v);
        if (!totals.exec())
            return failure(what, totals.lastError().databaseText());
        // Each missed question's card from LeitnerSchedule::missedInExam replaces any card it had;
        // right answers leave the schedule as it is.
        if (!q.correct) {
            if (Error e
                    = writeCard(LeitnerSchedule::missedInExam({attempt.exam, q.questionId}, today));
                    e.isError())
                return e;
        }
    }
    if (!transaction.commit())
        return failure(what, db.lastError().databaseText());
    attempt.id = id;
    return {};
}

// Writes or replaces the card for its question. It starts no transaction, so inside recordAttempt
// or recordPracticeAnswer it is committed or rolled back with the rest. An invalid due date is
// stored as NULL.
Error HistoryStore::writeCard(const ScheduleCard &card)
{
    QSqlQuery query(database());
    prepare(query,
            QStringLiteral("INSERT OR REPLACE INTO schedule_cards (exam, question_id, box, due_on, "
                           "retired) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(card.question.exam);
    query.addBindValue(card.question.id);
    query.addBindValue(card.box);
    query.addBindValue(card.due.isValid() ? card.due.toString(Qt::ISODate) : QString());
    query.addBindValue(int(card.retired));
    if (!query.exec())
        return failure(
                QStringLiteral("The practice schedule could not be saved to the history file"),
                query.lastError().databaseText());
    return {};
}

// Loads every attempt in order of end time, with id breaking ties. It then fills in the sections
// and, if asked, the questions with one query each. Rows whose attempt is not in the list are
// skipped.
Result<QList<AttemptRecord>> HistoryStore::attempts(bool withQuestions) const
{
    const QString what = QStringLiteral("The history file cannot be read");
    if (!m_open)
        return Error {ErrorCode::DatabaseError,
                QStringLiteral("%1 \"%2\".").arg(what, shown(m_filePath))};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, exam, candidate, started_at, ended_at, "
                                   "seconds_used, score, passed FROM attempts "
                                   "ORDER BY ended_at, id")))
        return failure(what, query.lastError().databaseText());
    QList<AttemptRecord> list;
    // Maps each attempt id to its position in list, so a section or question row finds its attempt
    // without a search.
    QHash<qint64, qsizetype> index;
    while (query.next()) {
        AttemptRecord a;
        a.id = query.value(0).toLongLong();
        a.exam = query.value(1).toInt();
        a.candidate = query.value(2).toString();
        a.started = fromTimestamp(query.value(3).toString());
        a.ended = fromTimestamp(query.value(4).toString());
        a.secondsUsed = query.value(5).toInt();
        a.score = query.value(6).toInt();
        a.passed = query.value(7).toBool();
        index.insert(a.id, list.size());
        list.append(a);
    }
    if (!query.exec(QStringLiteral("SELECT attempt_id, category, name, total, correct, percentage "
                                   "FROM attempt_sections ORDER BY attempt_id, category")))
        return failure(what, query.lastError().databaseText());
    while (query.next()) {
        const auto at = index.constFind(query.value(0).toLongLong());
        if (at == index.cend())
            continue;
        list[*at].sections.append({query.value(1).toInt(), query.value(2).toString(),
                query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt()});
    }
    if (!withQuestions)
        return list;
    if (!query.exec(QStringLiteral("SELECT attempt_id, position, question_id, category, mark1, "
                                   "mark2, mark3, mark4, correct, seconds, answer_shown "
                                   "FROM attempt_questions ORDER BY attempt_id, position")))
        return failure(what, query.lastError().databaseText());
    while (query.next()) {
        const auto at = index.constFind(query.value(0).toLongLong());
        if (at == index.cend())
            continue;
        QuestionResult q;
        q.position = query.value(1).toInt();
        q.questionId = query.value(2).toInt();
        q.category = query.value(3).toInt();
        for (int k = 0; k < 4; ++k)
            q.marks[k] = query.value(4 + k).toBool();
        q.correct = query.value(8).toBool();
        q.seconds = query.value(9).toInt();
        q.answerShown = query.value(10).toBool();
        list[*at].questions.append(q);
    }
    return list;
}

// The overall average divides the seconds summed over all exam draws by the number of draws. The
// slowest list divides each question's seconds by its own draws: 3 draws taking 45 seconds give
// 15.0, and the * 1.0 avoids SQLite integer division. Questions seen only in practice have no
// draws and are left out, which also avoids dividing by zero.
Result<QuestionTimes> HistoryStore::questionTimes(int slowestCount) const
{
    const QString what = QStringLiteral("The history file cannot be read");
    QSqlQuery query(database());
    query.setForwardOnly(true);
    QuestionTimes times;
    if (!query.exec(QStringLiteral("SELECT sum(times_drawn), sum(seconds) FROM question_totals")))
        return failure(what, query.lastError().databaseText());
    // On an empty table both sums are NULL and read as 0, so averageSeconds is not set.
    if (query.next()) {
        times.questionsTimed = query.value(0).toInt();
        if (times.questionsTimed > 0)
            times.averageSeconds = query.value(1).toDouble() / times.questionsTimed;
    }
    // Ties in average are broken by exam and question id, so the same rows come back each time.
    prepare(query,
            QStringLiteral("SELECT exam, question_id, seconds * 1.0 / times_drawn AS average, "
                           "times_drawn FROM question_totals WHERE times_drawn > 0 "
                           "ORDER BY average DESC, exam, question_id LIMIT ?"));
    query.addBindValue(slowestCount);
    if (!query.exec())
        return failure(what, query.lastError().databaseText());
    while (query.next())
        times.slowest.append({{query.value(0).toInt(), query.value(1).toInt()},
                query.value(2).toDouble(), query.value(3).toInt()});
    return times;
}

// Gives one entry per row of question_totals, covering questions seen in exams or practice; a NULL
// last_seen gives an invalid time.
Result<QHash<QuestionRef, QuestionHistory>> HistoryStore::questionHistories() const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT exam, question_id, last_seen, times_seen, times_missed "
                                   "FROM question_totals")))
        return failure(QStringLiteral("The history file cannot be read"),
                query.lastError().databaseText());
    QHash<QuestionRef, QuestionHistory> histories;
    while (query.next())
        histories.insert({query.value(0).toInt(), query.value(1).toInt()},
                {fromTimestamp(query.value(2).toString()), query.value(3).toInt(),
                        query.value(4).toInt()});
    return histories;
}

// Cards come back by due date, with NULL due dates first as SQLite sorts them; an empty or NULL
// due_on reads as an invalid QDate.
Result<QList<ScheduleCard>> HistoryStore::scheduleCards() const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT exam, question_id, box, due_on, retired "
                                   "FROM schedule_cards ORDER BY due_on, exam, question_id")))
        return failure(QStringLiteral("The practice schedule cannot be read from"),
                query.lastError().databaseText());
    QList<ScheduleCard> cards;
    while (query.next()) {
        ScheduleCard card;
        card.question = {query.value(0).toInt(), query.value(1).toInt()};
        card.box = query.value(2).toInt();
        card.due = QDate::fromString(query.value(3).toString(), Qt::ISODate);
        card.retired = query.value(4).toBool();
        cards.append(card);
    }
    return cards;
}

// Records one practice answer, adds it to the question's totals and, when card is given, writes
// that card, all in one transaction. Unlike recordAttempt, it does not open the file itself.
// times_drawn and seconds are left alone, so a question first seen in practice keeps them at their
// default 0.
Error HistoryStore::recordPracticeAnswer(const QuestionRef &question, bool right,
        const QDateTime &when, PracticeKind kind, const ScheduleCard *card)
{
    const QString what
            = QStringLiteral("The practice answer could not be saved to the history file");
    if (!m_open)
        return failure(what, QStringLiteral("the file is not open"));
    QSqlDatabase db = database();
    Transaction transaction(db);
    if (!transaction.begun())
        return failure(what, db.lastError().databaseText());
    QSqlQuery query(db);
    prepare(query,
            QStringLiteral("INSERT INTO practice_answers (exam, question_id, answered_at, "
                           "correct, kind) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(question.exam);
    query.addBindValue(question.id);
    query.addBindValue(timestamp(when));
    query.addBindValue(int(right));
    query.addBindValue(kindText(kind));
    if (!query.exec())
        return failure(what, query.lastError().databaseText());
    prepare(query,
            QStringLiteral("INSERT INTO question_totals (exam, question_id, times_seen, "
                           "times_missed, last_seen) VALUES (?, ?, 1, ?, ?) "
                           "ON CONFLICT (exam, question_id) DO UPDATE SET "
                           "times_seen = times_seen + 1, "
                           "times_missed = times_missed + excluded.times_missed, "
                           "last_seen = max(coalesce(last_seen, ''), excluded.last_seen)"));
    query.addBindValue(question.exam);
    query.addBindValue(question.id);
    query.addBindValue(int(!right));
    query.addBindValue(timestamp(when));
    if (!query.exec())
        return failure(what, query.lastError().databaseText());
    // A null card leaves the schedule as it is.
    if (card) {
        if (Error e = writeCard(*card); e.isError())
            return e;
    }
    if (!transaction.commit())
        return failure(what, db.lastError().databaseText());
    return {};
}

} // namespace vornpro::progress
