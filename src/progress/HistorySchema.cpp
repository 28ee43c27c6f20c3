#include "progress/HistorySchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace vornpro::progress::HistorySchema {

namespace {

// Version 1 statements, run in order on a file with no tables. Section and question rows are keyed
// by their attempt plus a category or a position, so an attempt has at most one row for each. When
// foreign keys are enabled on the connection, those rows are deleted with their attempt.
const QStringList version1 = {
        QStringLiteral("CREATE TABLE attempts ("
                       "id INTEGER PRIMARY KEY,"
                       "exam INTEGER NOT NULL CHECK (exam IN (1, 2, 3)),"
                       "candidate TEXT NOT NULL DEFAULT '',"
                       "started_at TEXT NOT NULL," // UTC, ISO 8601 with milliseconds
                       "ended_at TEXT NOT NULL,"
                       "seconds_used INTEGER NOT NULL,"
                       "score INTEGER NOT NULL,"
                       "passed INTEGER NOT NULL CHECK (passed IN (0, 1)))"),
        QStringLiteral("CREATE INDEX attempts_by_end ON attempts (ended_at)"),
        QStringLiteral("CREATE TABLE attempt_sections ("
                       "attempt_id INTEGER NOT NULL REFERENCES attempts (id) ON DELETE CASCADE,"
                       "category INTEGER NOT NULL,"
                       "name TEXT NOT NULL,"
                       "total INTEGER NOT NULL,"
                       "correct INTEGER NOT NULL,"
                       "percentage INTEGER NOT NULL,"
                       "PRIMARY KEY (attempt_id, category)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE attempt_questions ("
                       "attempt_id INTEGER NOT NULL REFERENCES attempts (id) ON DELETE CASCADE,"
                       "position INTEGER NOT NULL,"
                       "question_id INTEGER NOT NULL,"
                       "category INTEGER NOT NULL,"
                       "mark1 INTEGER NOT NULL CHECK (mark1 IN (0, 1)),"
                       "mark2 INTEGER NOT NULL CHECK (mark2 IN (0, 1)),"
                       "mark3 INTEGER NOT NULL CHECK (mark3 IN (0, 1)),"
                       "mark4 INTEGER NOT NULL CHECK (mark4 IN (0, 1)),"
                       "correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
                       "seconds INTEGER NOT NULL,"
                       "answer_shown INTEGER NOT NULL CHECK (answer_shown IN (0, 1)),"
                       "PRIMARY KEY (attempt_id, position)) WITHOUT ROWID"),
};

// Version 2 statements; the two INSERTs fill the new tables from version 1 data, so they must
// follow the CREATEs. Example: a question drawn in three attempts with 10, 20 and 30 seconds and
// answered right once gets times_drawn 3, seconds 60, times_seen 3 and times_missed 2, with the
// latest ended_at as last_seen. It then gets a card in box 1, due on :today and not retired.
const QStringList version2 = {
        QStringLiteral("CREATE TABLE schedule_cards ("
                       "exam INTEGER NOT NULL,"
                       "question_id INTEGER NOT NULL,"
                       "box INTEGER NOT NULL CHECK (box BETWEEN 1 AND 5),"
                       "due_on TEXT," // local date, yyyy-MM-dd; empty once retired
                       "retired INTEGER NOT NULL DEFAULT 0 CHECK (retired IN (0, 1)),"
                       "PRIMARY KEY (exam, question_id)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE practice_answers ("
                       "id INTEGER PRIMARY KEY,"
                       "exam INTEGER NOT NULL,"
                       "question_id INTEGER NOT NULL,"
                       "answered_at TEXT NOT NULL,"
                       "correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
                       "kind TEXT NOT NULL CHECK (kind IN ('missed', 'section')))"),
        // What each question has come to over exams and practice, kept with every answer, so
        // that the report and the choice of questions need not add up every attempt again.
        QStringLiteral("CREATE TABLE question_totals ("
                       "exam INTEGER NOT NULL,"
                       "question_id INTEGER NOT NULL,"
                       "times_drawn INTEGER NOT NULL DEFAULT 0," // in exams
                       "seconds INTEGER NOT NULL DEFAULT 0," // in exams, all together
                       "times_seen INTEGER NOT NULL DEFAULT 0," // in exams and practice
                       "times_missed INTEGER NOT NULL DEFAULT 0," // in exams and practice
                       "last_seen TEXT,"
                       "PRIMARY KEY (exam, question_id)) WITHOUT ROWID"),
        QStringLiteral("INSERT INTO question_totals (exam, question_id, times_drawn, seconds, "
                       "times_seen, times_missed, last_seen) "
                       "SELECT a.exam, q.question_id, count(*), sum(q.seconds), count(*), "
                       "sum(1 - q.correct), max(a.ended_at) "
                       "FROM attempt_questions q JOIN attempts a ON a.id = q.attempt_id "
                       "GROUP BY a.exam, q.question_id"),
        QStringLiteral("INSERT INTO schedule_cards (exam, question_id, box, due_on, retired) "
                       "SELECT exam, question_id, 1, :today, 0 FROM question_totals "
                       "WHERE times_missed > 0"),
};

// Indexed by target version minus one: steps[0] makes version 1 and steps[1] makes version 2.
// currentVersion has to equal the number of entries here.
const QStringList *steps[] = {&version1, &version2};

Error failure(const QString &what, const QSqlError &error)
{
    return {ErrorCode::DatabaseError, QStringLiteral("%1: %2").arg(what, error.databaseText())};
}

// Runs every statement for toVersion and sets user_version to it in the same transaction, so the
// tables and the stamp are committed together or not at all. toVersion must lie between 1 and
// currentVersion.
Error runStep(QSqlDatabase db, int toVersion, const QDate &today)
{
    if (!db.transaction())
        return failure(QStringLiteral("The history file cannot be changed"), db.lastError());
    QSqlQuery query(db);
    for (const QString &sql : *steps[toVersion - 1]) {
        const bool ok = query.prepare(sql);
        // Only statements that name :today get it bound, as a local yyyy-MM-dd date; the others
        // have no placeholders.
        if (sql.contains(QLatin1String(":today")))
            query.bindValue(QStringLiteral(":today"), today.toString(Qt::ISODate));
        if (!ok || !query.exec()) {
            const Error e
                    = failure(QStringLiteral("The history file could not be brought to version %1")
                                      .arg(toVersion),
                            query.lastError());
            // The statement is finished before the rollback, so no running statement is left on
            // the connection while it is undone.
            query.finish();
            db.rollback();
            return e;
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(toVersion)) || !db.commit()) {
        const Error e = failure(
                QStringLiteral("The history file's version could not be set"), query.lastError());
        db.rollback();
        return e;
    }
    return {};
}

} // namespace

// Reads the layout number stamped in the file; a new, empty SQLite file reads 0.
Result<int> version(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failure(QStringLiteral("The history file cannot be read"), query.lastError());
    return query.value(0).toInt();
}

Error checkVersion(const QSqlDatabase &db)
{
    const Result<int> current = version(db);
    if (!current.ok())
        return current.error();
    // Only a newer layout is refused. An older one, 0 included, passes so that migrate can bring
    // it up.
    if (current.value() > currentVersion)
        return {ErrorCode::UnrecognizedDatabaseFormat,
                QStringLiteral("The history file was written by a newer version of the program "
                               "(layout %1; this version knows up to %2) and is left as it is.")
                        .arg(current.value())
                        .arg(currentVersion)};
    return {};
}

Error migrate(const QSqlDatabase &db, int targetVersion, const QDate &today)
{
    if (Error e = checkVersion(db); e.isError())
        return e;
    // checkVersion has just read the version without error, so value() here is the file's current
    // layout.
    const int current = version(db).value();
    // Upgrades one version at a time. A file at 0 with target 2 runs steps[0] and then steps[1],
    // each committed on its own, so a failure in the second leaves the file whole at version 1. A
    // target at or below the current version runs nothing.
    for (int v = current + 1; v <= qMin(targetVersion, currentVersion); ++v) {
        if (Error e = runStep(db, v, today); e.isError())
            return e;
    }
    return {};
}

} // namespace vornpro::progress::HistorySchema
