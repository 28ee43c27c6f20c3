/*
 * Steps through one exam's drawn questions with m_iis, a data source opened on the drawn-questions
 * statement, and reads the texts and the four mark columns of the current row. setMark records
 * edits on m_iis. The writer given in the constructor turns a row and its edits into one
 * writeMarks call covering all four marks. Moving between questions keeps ExamState's
 * QuestionNumber in step with the row.
 */
#include "exam/ExamSession.h"

#include "questionbank/QuestionBank.h"
#include "shell/ExamState.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vornpro {

ExamSession::ExamSession(const ExamTables &exam)
    : m_exam(exam)
{
    // Each mark comes from the pending edit when there is one, and otherwise from the row as it
    // was read, so every write sends all four marks.
    m_iis.setWriter([this](const QSqlRecord &row, const QVariantMap &edits) {
        statements::Marks marks {};
        for (int k = 1; k <= 4; ++k) {
            const QString column = markColumn(k);
            marks[k - 1] = edits.contains(column) ? edits.value(column).toBool()
                                                  : row.value(column).toBool();
        }
        // The row's first column is the ID that the marks are written for.
        return statements::writeMarks(m_iis.database(), m_exam, row.value(0).toInt(), marks);
    });
}

Error ExamSession::open()
{
    return m_iis.refresh(statements::drawnQuestionsStatement(m_exam));
}

QString ExamSession::id() const
{
    // Text1 shows tblRandom.id, the statement's first column.
    return m_iis.field(0).toString();
}

QString ExamSession::text(const QString &column) const
{
    return m_iis.text(column);
}

QString ExamSession::answer(int k) const
{
    return text(QStringLiteral("answer%1").arg(k));
}

QString ExamSession::markColumn(int k)
{
    return QStringLiteral("correctanswer%1").arg(k);
}

bool ExamSession::mark(int k) const
{
    return m_iis.field(markColumn(k)).toBool();
}

statements::Marks ExamSession::marks() const
{
    return {mark(1), mark(2), mark(3), mark(4)};
}

void ExamSession::setMark(int k, bool marked)
{
    // No edit is recorded without a current question, or when the mark is unchanged.
    if (hasQuestion() && mark(k) != marked)
        m_iis.setValue(markColumn(k), int(marked));
}

Error ExamSession::next()
{
    ExamState &state = examState();
    if (Error e = m_iis.moveNext(); e.isError())
        return e;
    // The number is raised before the end check and lowered again if the move ran past the last
    // row. Example: on question 5 of 5, Next reaches the end, the number becomes 6, and moveLast
    // brings it back to 5.
    ++state.QuestionNumber;
    if (m_iis.isEof()) {
        if (Error e = m_iis.moveLast(); e.isError())
            return e;
        --state.QuestionNumber;
    }
    return {};
}

Error ExamSession::previous()
{
    ExamState &state = examState();
    if (Error e = m_iis.movePrevious(); e.isError())
        return e;
    --state.QuestionNumber;
    // Moving back past the first row steps back to the first row, and the number goes up again to
    // match it.
    if (m_iis.isBof()) {
        if (Error e = m_iis.moveFirst(); e.isError())
            return e;
        ++state.QuestionNumber;
    }
    return {};
}

Error ExamSession::writeEveryMark()
{
    // An error on the first move stops before the second move; otherwise the session ends on the
    // last row.
    if (Error e = m_iis.moveFirst(); e.isError())
        return e;
    return m_iis.moveLast();
}

Error ExamSession::recordShownAnswer()
{
    QSqlDatabase db = m_iis.database();
    const auto transactionFailure = [&db] {
        return questionBankFailure(db, db.lastError(),
                QStringLiteral("The question bank could not record the question to show"));
    };
    // A missing question bank is reported before any transaction is tried.
    if (Error gone = questionBankStillThere(db); gone.isError())
        return gone;
    if (!db.transaction())
        return transactionFailure();
    // Emptying and appending share one transaction, so a failed append rolls back and leaves the
    // previous ID in place.
    Error e = statements::emptyShownAnswer(db);
    if (!e.isError())
        e = statements::appendShownAnswer(db, id().toInt());
    if (e.isError()) {
        db.rollback();
        return e;
    }
    if (!db.commit()) {
        e = transactionFailure();
        db.rollback();
        return e;
    }
    return {};
}

} // namespace vornpro
