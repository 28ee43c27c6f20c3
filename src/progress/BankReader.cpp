#include "progress/BankReader.h"

#include "questionbank/ExamTables.h"
#include "questionbank/QuestionBank.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace vornpro::progress {

namespace {

Error readFailure(const QSqlQuery &query)
{
    return {ErrorCode::DatabaseError,
            QStringLiteral("The question bank could not be read: %1")
                    .arg(query.lastError().databaseText())};
}

AnswerMarks marksFrom(const QSqlQuery &query, int first)
{
    return {query.value(first).toBool(), query.value(first + 1).toBool(),
            query.value(first + 2).toBool(), query.value(first + 3).toBool()};
}

} // namespace

BankReader::BankReader()
{
    static std::atomic<int> counter = 0;
    m_connectionName = QStringLiteral("progress-bank-%1").arg(++counter);
    const QString path = QDir::current().absoluteFilePath(questionBankFileName());
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        m_error = {ErrorCode::DatabaseFileNotFound,
                QStringLiteral("The question bank \"%1\" was not found.").arg(shown)};
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("mode=ro"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
    if (!db.open()) {
        m_error = {ErrorCode::DatabaseError,
                QStringLiteral("The question bank \"%1\" cannot be "
                               "opened: %2")
                        .arg(shown, db.lastError().databaseText())};
        return;
    }
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        m_error = {ErrorCode::UnrecognizedDatabaseFormat,
                QStringLiteral("The question bank \"%1\" cannot be read: %2")
                        .arg(shown, probe.lastError().databaseText())};
}

BankReader::~BankReader()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase BankReader::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<QList<DrawnQuestion>> BankReader::drawnQuestions(int exam) const
{
    if (!isOpen())
        return m_error;
    const ExamTables tables = examTables(exam);
    if (!tables.isValid())
        return Error {ErrorCode::InvalidProcedureCall, QStringLiteral("No exam %1.").arg(exam)};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString sql
            = QStringLiteral("SELECT r.sl_no, r.ID, e.catid, e.correctanswer1, e.correctanswer2, "
                             "e.correctanswer3, e.correctanswer4, k.correctanswer1, "
                             "k.correctanswer2, k.correctanswer3, k.correctanswer4 "
                             "FROM tblRandom r JOIN %1 e ON e.ID = r.ID JOIN %2 k ON k.ID = r.ID "
                             "ORDER BY r.sl_no, r.rowid")
                      .arg(tables.examTable, tables.keyTable);
    if (!query.exec(sql))
        return readFailure(query);
    QList<DrawnQuestion> drawn;
    while (query.next())
        drawn.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                marksFrom(query, 3), marksFrom(query, 7)});
    return drawn;
}

Result<PracticeQuestion> BankReader::question(const QuestionRef &ref) const
{
    if (!isOpen())
        return m_error;
    const ExamTables tables = examTables(ref.exam);
    if (!tables.isValid())
        return Error {ErrorCode::InvalidProcedureCall, QStringLiteral("No exam %1.").arg(ref.exam)};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT question, answer1, answer2, answer3, answer4, "
                                 "correctanswer1, correctanswer2, correctanswer3, correctanswer4, "
                                 "question_type, diagram1, explanation FROM %1 WHERE ID = ?")
                          .arg(tables.keyTable));
    query.addBindValue(ref.id);
    if (!query.exec())
        return readFailure(query);
    if (!query.next())
        return Error {ErrorCode::ItemNotFound,
                QStringLiteral("Question %1 of exam %2 is no longer in the question bank.")
                        .arg(ref.id)
                        .arg(ref.exam)};
    PracticeQuestion q;
    q.ref = ref;
    q.question = query.value(0).toString();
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
        return m_error;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT cat_desc FROM cat ORDER BY rowid")))
        return readFailure(query);
    QList<Section> list;
    while (query.next())
        list.append({int(list.size()), query.value(0).toString()});
    return list;
}

Result<QList<SectionQuestion>> BankReader::sectionQuestions() const
{
    if (!isOpen())
        return m_error;
    QList<SectionQuestion> list;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    for (int exam = 1; exam <= 3; ++exam) {
        const ExamTables tables = examTables(exam);
        if (!query.exec(QStringLiteral("SELECT k.ID, e.catid FROM %1 k JOIN %2 e ON e.ID = k.ID "
                                       "ORDER BY k.rowid")
                                .arg(tables.keyTable, tables.examTable)))
            return readFailure(query);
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
