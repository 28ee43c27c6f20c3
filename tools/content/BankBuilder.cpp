/*
 * Turns checked content sources into a SQLite question bank and puts it in place of the output
 * file only when nothing went wrong. buildBank runs the claim, exhibit and standards checks, draws
 * the exhibits, has Writer fill a fresh ".building" file in one transaction, then reads that file
 * back with checkBank and maps each issue to its source file and line through located. After a
 * clean check the file is switched to write-ahead-log mode and renamed over the output. A single
 * Diagnostics object is shared by every step, and each later step runs only while it is still
 * empty. Each database connection gets a unique UUID name and is removed once its handles are out
 * of scope.
 */
#include "BankBuilder.h"

#include "BankChecker.h"
#include "questionbank/ExamTables.h"
#include "questionbank/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vornpro::content {

namespace {

// Text lines in the question bank are separated by CR LF.
QString stored(const QString &text)
{
    // Every LF becomes CR LF, so "a\nb" is stored as "a\r\nb".
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Fills one open database from a ContentSource. SQL failures are reported to the diagnostics
// without a source position.
class Writer
{
public:
    explicit Writer(QSqlDatabase &db, Diagnostics &diagnostics)
        : m_db(db)
        , m_diagnostics(diagnostics)
    {
    }

    // Values are bound positionally, in list order, so they must match the order of the "?"
    // placeholders. A failed prepare or exec adds the driver's error text and returns false.
    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        if (!query.prepare(sql)) {
            m_diagnostics.add(QStringLiteral("statement failed: %1").arg(query.lastError().text()));
            return false;
        }
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec()) {
            m_diagnostics.add(QStringLiteral("statement failed: %1").arg(query.lastError().text()));
            return false;
        }
        return true;
    }

    // The schema, categories, test information and questions are all written in one transaction.
    // Because each step is chained as "ok = ok && run(...)", no further statement executes after
    // the first failure, although the loops still run to the end. Any failure rolls back
    // everything. A failed transaction() or commit() returns false without adding a diagnostic.
    bool writeAll(const ContentSource &content)
    {
        if (!m_db.transaction())
            return false;
        bool ok = true;
        for (const QString &sql : questionBankSchemaStatements())
            ok = ok && run(sql);
        // sl_no is the 1-based position in content.categories, so the first category gets 1.
        for (int i = 0; i < content.categories.size(); ++i)
            ok = ok
                    && run(QStringLiteral("INSERT INTO cat (sl_no, cat_desc) VALUES (?, ?)"),
                            {i + 1, content.categories.at(i)});
        const TestInformation &info = content.information;
        ok = ok
                && run(QStringLiteral("INSERT INTO \"Test Information\" (test_name, author_name, "
                                      "copyright_date, test_description, test_disclaimer, "
                                      "number_of_questions) VALUES (?, ?, ?, ?, ?, ?)"),
                        {info.name, info.author, info.copyrightDate, stored(info.description),
                                stored(info.disclaimer), info.numberOfQuestions});
        for (const ExamSource &exam : content.exams) {
            // Each exam number selects its own pair of tables: a question table and a key table.
            const ExamTables tables = examTables(exam.exam);
            for (const SourceQuestion &q : exam.questions)
                ok = ok && writeQuestion(tables, q);
        }
        if (!ok) {
            m_db.rollback();
            return false;
        }
        return m_db.commit();
    }

private:
    // The same nine leading values go into both tables, in the order given by columns. The
    // question table then adds catid and cat_desc, which makes 11 placeholders. The key table adds
    // the four correct flags as 0 or 1 ints, which makes 13. The key row is inserted only if the
    // question row succeeded.
    bool writeQuestion(const ExamTables &tables, const SourceQuestion &q)
    {
        const QVariantList common = {q.id, stored(q.question), stored(q.answers[0]),
                stored(q.answers[1]), stored(q.answers[2]), stored(q.answers[3]), q.questionType,
                q.diagram, stored(q.explanation)};
        const QString columns = QStringLiteral("ID, question, answer1, answer2, answer3, answer4, "
                                               "question_type, diagram1, explanation");
        return run(QStringLiteral("INSERT INTO %1 (%2, catid, cat_desc) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(tables.examTable, columns),
                       common + QVariantList {q.categoryNumber, q.category})
                && run(QStringLiteral("INSERT INTO %1 (%2, correctanswer1, correctanswer2, "
                                      "correctanswer3, correctanswer4) VALUES "
                                      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(tables.keyTable, columns),
                        common
                                + QVariantList {int(q.correct[0]), int(q.correct[1]),
                                        int(q.correct[2]), int(q.correct[3])});
    }

    // These are references, so a Writer must not outlive the database handle or the diagnostics it
    // was given.
    QSqlDatabase &m_db;
    Diagnostics &m_diagnostics;
};

// The program writes a mark at every move of the exam window; in write-ahead-log mode such a
// commit does not wait for the disk. Set last, on the checked file, so that closing this
// connection folds the log back into the file and leaves no log beside it.
bool useWriteAheadLog(const QString &path, Diagnostics &diagnostics)
{
    // A fresh UUID name keeps this connection apart from any other connection registered with Qt.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        ok = db.open() && query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && query.next()
                && query.value(0).toString() == QLatin1String("wal");
        if (!ok)
            diagnostics.add(path, 0, QStringLiteral("cannot be put into write-ahead-log mode"));
        // The query is finished and the database closed inside this block, so that both handles
        // are gone before removeDatabase; Qt warns when it removes a connection that is still in
        // use.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool writeDatabase(const ContentSource &content, const QString &path, Diagnostics &diagnostics)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // If the file cannot be opened, nothing is written and ok stays false.
        if (!db.open())
            diagnostics.add(
                    path, 0, QStringLiteral("cannot be created: %1").arg(db.lastError().text()));
        else
            ok = Writer(db, diagnostics).writeAll(content);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Where in the sources a checker issue belongs.
QString located(const ContentSource &content, const BankIssue &issue)
{
    // An issue about a question is matched to the exam that owns its table, in either the question
    // table or the key table, and is reported at that question's source file and line. Any other
    // issue on an exam's question table falls back to the exam's source file, and a cat issue to
    // the categories file.
    if (issue.aboutQuestion) {
        for (const ExamSource &exam : content.exams) {
            const ExamTables tables = examTables(exam.exam);
            if (issue.table != tables.examTable && issue.table != tables.keyTable)
                continue;
            if (const SourceQuestion *q = exam.find(issue.id))
                return QStringLiteral("%1:%2: %3").arg(q->file).arg(q->line).arg(issue.text());
        }
    }
    for (const ExamSource &exam : content.exams) {
        if (issue.table == examTables(exam.exam).examTable)
            return QStringLiteral("%1: %2").arg(exam.file, issue.text());
    }
    if (issue.table == QLatin1String("cat"))
        return QStringLiteral("%1: %2").arg(content.categoriesFile, issue.text());
    return issue.text();
}

} // namespace

bool buildBank(const ContentSource &content, const QString &outPath, Diagnostics &diagnostics,
        const ContentStandards &standards)
{
    // All three source checks run before anything is written, so every source problem is reported
    // in one pass and the output folder is left untouched.
    verifyClaims(content, diagnostics);
    checkExhibitConfigurations(content.exhibits, RouterConfigCheck(), diagnostics);
    checkStandards(content, standards, diagnostics);
    if (!diagnostics.isEmpty())
        return false;

    const QFileInfo out(outPath);
    const QDir folder = out.absoluteDir();
    const QString exhibitFolder = folder.filePath(QStringLiteral("exhibits"));
    // mkpath also succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("exhibits"))) {
        diagnostics.add(exhibitFolder, 0, QStringLiteral("cannot be created"));
        return false;
    }
    // Exhibit write failures go into diagnostics, which blocks the database step below.
    for (const ExhibitSource &exhibit : content.exhibits)
        writeExhibit(exhibit, exhibitFolder, diagnostics);

    const QString building = out.absoluteFilePath() + QStringLiteral(".building");
    // A file left over from an earlier run is removed, so that SQLite starts from an empty file.
    QFile::remove(building);
    if (diagnostics.isEmpty() && writeDatabase(content, building, diagnostics)) {
        // The writer's connection is closed by now, and checkBank reopens the file read-only.
        for (const BankIssue &issue : checkBank(building))
            diagnostics.add(located(content, issue));
    }
    if (diagnostics.isEmpty())
        useWriteAheadLog(building, diagnostics);
    // The log files beside the temporary file are removed whether or not the build succeeded.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    if (!diagnostics.isEmpty()) {
        QFile::remove(building);
        return false;
    }
    // A log left beside the old bank by an interrupted run would be replayed into the new one.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(out.absoluteFilePath() + QLatin1String(suffix));
    // The old file is removed first because QFile::rename does not overwrite an existing file.
    if ((out.exists() && !QFile::remove(out.absoluteFilePath()))
            || !QFile::rename(building, out.absoluteFilePath())) {
        diagnostics.add(outPath, 0, QStringLiteral("cannot be replaced"));
        QFile::remove(building);
        return false;
    }
    return true;
}

bool buildBankFromFolder(
        const QString &contentFolder, const QString &outPath, Diagnostics &diagnostics)
{
    // Both the content and the standards are read before the check, so that problems in either are
    // reported together.
    const ContentSource content = loadContent(contentFolder, diagnostics);
    const ContentStandards standards = readStandards(contentFolder, diagnostics);
    if (!diagnostics.isEmpty())
        return false;
    return buildBank(content, outPath, diagnostics, standards);
}

} // namespace vornpro::content
