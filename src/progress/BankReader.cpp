/*
 * Reads the question bank over a read-only connection opened at construction. Each query method
 * first returns the connection's error if it is not open, then runs a forward-only query and maps
 * the rows into plain structs. Exam numbers become table names through examTables, and one helper
 * turns the mark and key columns into four-flag arrays.
 */
#include "progress/BankReader.h"

#include "questionbank/ExamTables.h"
#include "questionbank/QuestionBank.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vornpro::progress {

namespace {

Error readFailure(const QSqlDatabase &bank, const QSqlQuery &query)
{
    return questionBankFailure(
            bank, query.lastError(), QStringLiteral("The question bank could not be read"));
}

// Takes four consecutive columns starting at first: with first 3 it reads columns 3 to 6.
AnswerMarks marksFrom(const QSqlQuery &query, int first)
{
    return {query.value(first).toBool(), query.value(first + 1).toBool(),
            query.value(first + 2).toBool(), query.value(first + 3).toBool()};
}

} // namespace

BankReader::BankReader()
    : m_bank(QuestionBankAccess::ReadOnly)
{
}

BankReader::~BankReader() = default;

QSqlDatabase BankReader::database() const
{
    return m_bank.database();
}

Result<QList<DrawnQuestion>> BankReader::drawnQuestions(int exam) const
{
    if (!isOpen())
        return error();
    const ExamTables tables = examTables(exam);
    // An exam number that examTables does not know, such as 4, is refused before any query runs.
    if (!tables.isValid())
        return Error {ErrorCode::InvalidProcedureCall, QStringLiteral("No exam %1.").arg(exam)};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Table names cannot be bound, so they are put into the text. Columns 3 to 6 are the
    // candidate's marks from the exam table, and 7 to 10 are the key from its twin. The inner
    // joins drop a drawn ID that is missing from either table, and rowid orders rows that share a
    // sl_no.
    const QString sql
            = QStringLiteral("SELECT r.sl_no, r.ID, e.catid, e.correctanswer1, e.correctanswer2, "
                             "e.correctanswer3, e.correctanswer4, k.correctanswer1, "
                             "k.correctanswer2, k.correctanswer3, k.correctanswer4 "
                             "FROM tblRandom r JOIN %1 e ON e.ID = r.ID JOIN %2 k ON k.ID = r.ID "
                             "ORDER BY r.sl_no, r.rowid")
                      .arg(tables.examTable, tables.keyTable);
    if (!query.exec(sql))
        return readFailure(database(), query);
    QList<DrawnQuestion> drawn;
    while (query.next())
        drawn.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                marksFrom(query, 3), marksFrom(query, 7)});
    return drawn;
}

Result<PracticeQuestion> BankReader::question(const QuestionRef &ref) const
{
    if (!isOpen())
        return error();
    const ExamTables tables = examTables(ref.exam);
    if (!tables.isValid())
        return Error {ErrorCode::InvalidProcedureCall, QStringLiteral("No exam %1.").arg(ref.exam)};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Reads from the key table, with the ID bound as a parameter.
    query.prepare(QStringLiteral("SELECT question, answer1, answer2, answer3, answer4, "
                                 "correctanswer1, correctanswer2, correctanswer3, correctanswer4, "
                                 "question_type, diagram1, explanation FROM %1 WHERE ID = ?")
                          .arg(tables.keyTable));
    query.addBindValue(ref.id);
    if (!query.exec())
        return readFailure(database(), query);
    // No row for the ID is reported as a missing item rather than as a read failure.
    if (!query.next())
        return Error {ErrorCode::ItemNotFound,
                QStringLiteral("Question %1 of exam %2 is no longer in the question bank.")
                        .arg(ref.id)
                        .arg(ref.exam)};
    PracticeQuestion q;
    q.ref = ref;
    q.question = query.value(0).toString();
    // Answers are columns 1 to 4, and the key is columns 5 to 8.
    for (int k = 0; k < 4; ++k)
        q.answers[k] = query.value(1 + k).toString();
    q.key = marksFrom(query, 5);
    q.questionType = query.value(9).toString();
    q.exhibit = query.value(10).toString();
    q.explanation = query.value(11).toString();
    return q;
}

Result<QList<Section>> BankReader::sections() const
{
    if (!isOpen())
        return error();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT cat_desc FROM cat ORDER BY rowid")))
        return readFailure(database(), query);
    QList<Section> list;
    // The category number is the row's place in the result: the first row is 0, the second 1.
    while (query.next())
        list.append({int(list.size()), query.value(0).toString()});
    return list;
}

Result<QList<SectionQuestion>> BankReader::sectionQuestions() const
{
    if (!isOpen())
        return error();
    QList<SectionQuestion> list;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // One query object is reused for all three exams, and a failure in any exam discards the rows
    // already gathered.
    for (int exam = 1; exam <= 3; ++exam) {
        const ExamTables tables = examTables(exam);
        if (!query.exec(QStringLiteral("SELECT k.ID, e.catid FROM %1 k JOIN %2 e ON e.ID = k.ID "
                                       "ORDER BY k.rowid")
                                .arg(tables.keyTable, tables.examTable)))
            return readFailure(database(), query);
        while (query.next())
            list.append({{exam, query.value(0).toInt()}, query.value(1).toInt()});
    }
    return list;
}

QHash<QuestionRef, QString> BankReader::questionTexts(const QList<QuestionRef> &refs) const
{
    QHash<QuestionRef, QString> texts;
    if (!isOpen())
        return texts;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Each reference may name a different exam, so the statement is prepared per question; invalid
    // exams, failed queries and absent IDs are skipped without an error.
    for (const QuestionRef &ref : refs) {
        const ExamTables tables = examTables(ref.exam);
        if (!tables.isValid())
            continue;
        query.prepare(QStringLiteral("SELECT question FROM %1 WHERE ID = ?").arg(tables.keyTable));
        query.addBindValue(ref.id);
        if (query.exec() && query.next())
            texts.insert(ref, query.value(0).toString());
    }
    return texts;
}

} // namespace vornpro::progress
