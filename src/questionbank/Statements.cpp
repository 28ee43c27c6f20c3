/*
 * Implements the statement catalogue. Each function either returns SQL text for a caller's data
 * source, or runs the text through run(), which prepares it, binds the values in order and
 * executes it. Failures go through questionBankFailure with the query's last error. Texts are
 * written with exam 1's table names, and forExam() rewrites them for the ExamTables it is given.
 * countRows() wraps any statement in SELECT count(*), which the counting functions build on. None
 * of these functions opens a transaction; callers that need one, such as scoreExam, open it
 * themselves.
 */
#include "questionbank/Statements.h"

#include "questionbank/QuestionBank.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace vornpro::statements {

namespace {

// The texts are written for exam 1; the other exams differ only in their table names.
QString forExam(QString exam1Text, const ExamTables &exam)
{
    // "exam1" is a prefix of "exam11". Replacing it first would turn every exam11 into the exam
    // table's name plus "1". So exam11 is first parked as \x01, and the texts must not contain
    // that character themselves. With tables "exam2" and "exam22", "exam1 INNER JOIN exam11"
    // becomes "exam1 INNER JOIN \x01", then "exam2 INNER JOIN \x01", then "exam2 INNER JOIN
    // exam22". The replacement is case-sensitive, so "Exam1" would be left unchanged.
    exam1Text.replace(QStringLiteral("exam11"), QStringLiteral("\x01"));
    exam1Text.replace(QStringLiteral("exam1"), exam.examTable);
    exam1Text.replace(QStringLiteral("\x01"), exam.keyTable);
    return exam1Text;
}

Error failure(const QSqlDatabase &db, const QSqlQuery &query)
{
    return questionBankFailure(db, query.lastError(),
            QStringLiteral("The question bank could not carry out a statement"));
}

// Returns false if either prepare or exec fails; the reason stays in query.lastError() for
// failure(). Values bind to the ? placeholders in list order. Setting forward-only comes before
// prepare.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// True when the statement yields at least one row. The row's values are never read.
Result<bool> hasRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!run(query, sql, values))
        return failure(db, query);
    return query.next();
}

// AND binds tighter than OR, so the ID test only pairs with the first comparison. The inner join
// already requires equal IDs, though, so a row qualifies when any of its four marks differs from
// the key. For example, marks 1,0,0,0 against key 1,1,0,0 count as wrong. The join with tblRandom
// limits the rows to drawn questions.
const QString wrongAnswersText = QStringLiteral(
        "SELECT exam1.ID, exam1.correctanswer1,  exam1.correctanswer2, exam1.correctanswer3,  "
        "exam1.correctanswer4, exam1.question,  exam1.answer1, exam1.answer2, exam1.answer3,  "
        "exam1.answer4, exam1.explanation  FROM (exam1 INNER JOIN exam11  ON exam1.ID = exam11.ID) "
        " "
        "INNER JOIN tblRandom  ON tblRandom.ID = exam1.ID  "
        "WHERE (([exam1].[id]=[exam11].[id]) AND  "
        "([exam1].[correctanswer1]<>[exam11].[correctanswer1])  "
        "OR ([exam1].[correctanswer2]<>[exam11].[correctanswer2])  "
        "OR ([exam1].[correctanswer3]<>[exam11].[correctanswer3])  "
        "OR ([exam1].[correctanswer4]<>[exam11].[correctanswer4]));");

// A question counts as correct only when all four marks equal the key. The bound value is compared
// with catid.
const QString correctInCategoryText = QStringLiteral(
        "SELECT exam1.catID  FROM (exam1 INNER JOIN exam11  ON exam1.ID = exam11.ID)  "
        "INNER JOIN tblRandom  ON tblRandom.ID = exam1.ID  "
        "WHERE (([exam1].[id]=[exam11].[id]) AND  "
        "([exam1].[correctanswer1]=[exam11].[correctanswer1])  "
        "and ([exam1].[correctanswer2]=[exam11].[correctanswer2])  "
        "and ([exam1].[correctanswer3]=[exam11].[correctanswer3])  "
        "and ([exam1].[correctanswer4]=[exam11].[correctanswer4])) and  [exam1].[catid]=?");

// The question texts, key, explanation and diagram come from the key table; the marks and cat_desc
// come from the exam table. The row filter is the same as in wrongAnswersText.
const QString wrongAnswerReviewText = QStringLiteral(
        "SELECT exam1.ID, exam11.correctanswer1,  exam11.correctanswer2, exam11.correctanswer3,  "
        "exam11.correctanswer4, exam11.question,  exam11.answer1, exam11.answer2, "
        "exam11.answer3,  exam11.answer4, exam11.explanation, exam11.diagram1,  "
        "exam1.correctanswer1, exam1.correctanswer2,  exam1.correctanswer3, "
        "exam1.correctanswer4, exam1.cat_desc  FROM (exam1 INNER JOIN exam11  "
        "ON exam1.ID = exam11.ID)  INNER JOIN tblRandom  ON tblRandom.ID = exam1.ID  "
        "WHERE (([exam1].[id]=[exam11].[id]) AND  "
        "([exam1].[correctanswer1]<>[exam11].[correctanswer1])  "
        "OR ([exam1].[correctanswer2]<>[exam11].[correctanswer2])  "
        "OR ([exam1].[correctanswer3]<>[exam11].[correctanswer3])  "
        "OR ([exam1].[correctanswer4]<>[exam11].[correctanswer4]));");

} // namespace

Error execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!run(query, sql, values))
        return failure(db, query);
    return {};
}

// SQLite rejects a semicolon inside a subquery, so one trailing semicolon is removed after
// trimming. For example, "SELECT * FROM cat ORDER BY rowid" becomes "SELECT count(*) FROM (SELECT
// * FROM cat ORDER BY rowid)". The bound values pass through unchanged.
Result<int> countRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QString inner = sql.trimmed();
    if (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT count(*) FROM (%1)").arg(inner), values)
            || !query.next())
        return failure(db, query);
    return query.value(0).toInt();
}

Error emptyRandomTable(const QSqlDatabase &db)
{
    // SQLite ignores case in table names, so tblrandom reaches tblRandom.
    return execute(db, QStringLiteral("delete from tblrandom;"));
}

// On an empty table, min and max are NULL, which toInt() turns into 0, so the result is {0, 0, 0}.
Result<IdRange> examIdRange(const QSqlDatabase &db, const ExamTables &exam)
{
    QSqlQuery query(db);
    if (!run(query, forExam(QStringLiteral("SELECT min(ID), max(ID), count(*) FROM exam1"), exam),
                {})
            || !query.next())
        return failure(db, query);
    return IdRange {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
}

Result<bool> examHasId(const QSqlDatabase &db, const ExamTables &exam, qint32 id)
{
    return hasRow(db, forExam(QStringLiteral("SELECT 1 FROM exam1 WHERE ID = ?"), exam), {id});
}

Result<QList<qint32>> examIds(const QSqlDatabase &db, const ExamTables &exam)
{
    QSqlQuery query(db);
    if (!run(query, forExam(QStringLiteral("SELECT ID FROM exam1 ORDER BY ID"), exam), {}))
        return failure(db, query);
    QList<qint32> ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

Result<bool> randomTableHasId(const QSqlDatabase &db, qint32 id)
{
    return hasRow(db, QStringLiteral("SELECT 1 FROM tblrandom WHERE ID = ?"), {id});
}

// The columns are listed as sl_no, then ID, to match the order of the bound values. Because of the
// UNIQUE constraint on tblRandom.ID, an ID that is already present makes this return an error.
Error appendRandomRow(const QSqlDatabase &db, qint32 slNo, qint32 id)
{
    return execute(
            db, QStringLiteral("INSERT INTO tblrandom (sl_no, ID) VALUES (?, ?)"), {slNo, id});
}

QString drawnQuestionsStatement(const ExamTables &exam)
{
    // The first column is tblRandom.id, followed by every column of the exam table. Rows come in
    // sl_no order, which is the order in which the questions were drawn.
    return forExam(QStringLiteral("SELECT tblRandom.id, exam1.* FROM exam1 INNER JOIN tblRandom "
                                  "ON tblRandom.ID = exam1.ID ORDER BY tblRandom.sl_no ;"),
            exam);
}

Error writeMarks(const QSqlDatabase &db, const ExamTables &exam, qint32 id, const Marks &marks)
{
    // Each bool is bound as 0 or 1, the only values that the correctanswer columns' CHECK accepts.
    return execute(db,
            forExam(QStringLiteral("UPDATE exam1 SET correctanswer1 = ?, correctanswer2 = ?, "
                                   "correctanswer3 = ?, correctanswer4 = ? WHERE ID = ?"),
                    exam),
            {int(marks[0]), int(marks[1]), int(marks[2]), int(marks[3]), id});
}

Error emptyShownAnswer(const QSqlDatabase &db)
{
    return execute(db, QStringLiteral("delete from showans;"));
}

Error appendShownAnswer(const QSqlDatabase &db, qint32 id)
{
    return execute(db, QStringLiteral("INSERT INTO showans (id) VALUES (?)"), {id});
}

QString shownAnswerKeyStatement(const ExamTables &exam)
{
    // Joins with every row of showans, so it yields one key row for each ID recorded there.
    return forExam(QStringLiteral("SELECT exam11.* FROM exam11 INNER JOIN showans "
                                  "ON exam11.ID = showans.id;"),
            exam);
}

QString testInformationStatement()
{
    // Ordering by rowid gives the rows in the order they were inserted.
    return QStringLiteral("SELECT * FROM \"Test Information\" ORDER BY rowid");
}

QString reviewKeyStatement(const ExamTables &exam)
{
    return forExam(QStringLiteral("SELECT * FROM exam11 ORDER BY rowid"), exam);
}

Error emptyCategoryScores(const QSqlDatabase &db)
{
    return execute(db, QStringLiteral("delete from cat_scores;"));
}

QString wrongAnswersStatement(const ExamTables &exam)
{
    return forExam(wrongAnswersText, exam);
}

Result<int> countWrongAnswers(const QSqlDatabase &db, const ExamTables &exam)
{
    return countRows(db, wrongAnswersStatement(exam));
}

QString categoriesStatement()
{
    return QStringLiteral("SELECT * FROM cat ORDER BY rowid");
}

Result<int> countCategories(const QSqlDatabase &db)
{
    return countRows(db, categoriesStatement());
}

// The category is bound as catid, so category 0 counts the drawn questions whose catid is 0.
Result<int> countQuestionsInCategory(const QSqlDatabase &db, const ExamTables &exam, int category)
{
    return countRows(db,
            forExam(QStringLiteral("Select catid From exam1 INNER JOIN tblRandom  "
                                   "ON tblRandom.ID = exam1.ID WHERE catid=?"),
                    exam),
            {category});
}

Result<int> countCorrectInCategory(const QSqlDatabase &db, const ExamTables &exam, int category)
{
    return countRows(db, forExam(correctInCategoryText, exam), {category});
}

// Column names come from table_info in declared order, with the name at index 1. Indexes 2, 3 and
// 4 are used counting from zero. With the layout from questionBankSchemaStatements, these are
// cat_total, cat_correct_count and cat_scores.
Error appendCategoryScore(const QSqlDatabase &db, int total, int correct, int percentage)
{
    // The three values go to positions 2, 3 and 4, whatever those columns are called.
    QSqlQuery columns(db);
    if (!run(columns, QStringLiteral("PRAGMA table_info(cat_scores)"), {}))
        return failure(db, columns);
    QStringList names;
    while (columns.next())
        names << columns.value(1).toString();
    // This also covers a missing table, because table_info then returns no columns. In that case
    // nothing is written.
    if (names.size() < 5)
        return {ErrorCode::ItemNotFound,
                QStringLiteral("The question bank's table \"cat_scores\" has fewer than five "
                               "columns.")};
    return execute(db,
            QStringLiteral("INSERT INTO cat_scores (\"%1\", \"%2\", \"%3\") VALUES (?, ?, ?)")
                    .arg(names[2], names[3], names[4]),
            {total, correct, percentage});
}

QString categoryScoresStatement()
{
    return QStringLiteral("SELECT * FROM cat_scores ORDER BY rowid");
}

Error resetMarks(const QSqlDatabase &db, const ExamTables &exam)
{
    // There is no WHERE clause, so every row of the exam table has its marks set to 0.
    return execute(db,
            forExam(QStringLiteral("UPDATE exam1 SET correctanswer1 = 0,  "
                                   "correctanswer2 = 0,  correctanswer3 = 0,  "
                                   "correctanswer4 = 0;"),
                    exam));
}

QString wrongAnswerReviewStatement(const ExamTables &exam)
{
    return forExam(wrongAnswerReviewText, exam);
}

} // namespace vornpro::statements
