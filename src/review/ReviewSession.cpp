#include "review/ReviewSession.h"

#include "questionbank/Statements.h"

namespace vornpro {

ReviewSession::ReviewSession(const ExamTables &tables)
    : m_tables(tables)
{
}

Error ReviewSession::load()
{
    m_counter = 1;
    if (!m_source.isOpen())
        return m_source.error();
    return m_source.refresh(statements::reviewKeyStatement(m_tables));
}

// The source holds no edits, so its moves cannot fail; past either end it has no current row
// and the counter is taken back with the row.
void ReviewSession::next()
{
    m_source.moveNext();
    ++m_counter;
    if (m_source.isEof()) {
        m_source.moveLast();
        --m_counter;
    }
}

void ReviewSession::previous()
{
    m_source.movePrevious();
    --m_counter;
    if (m_source.isBof()) {
        m_source.moveFirst();
        ++m_counter;
    }
}

void ReviewSession::first()
{
    m_source.moveFirst();
    m_counter = 1;
}

ReviewQuestion ReviewSession::current() const
{
    ReviewQuestion q;
    if (!hasQuestion())
        return q;
    q.id = m_source.text(QStringLiteral("ID"));
    q.question = m_source.text(QStringLiteral("question"));
    for (int k = 0; k < 4; ++k) {
        q.answers[k] = m_source.text(QStringLiteral("answer%1").arg(k + 1));
        q.correct[k] = m_source.field(QStringLiteral("correctanswer%1").arg(k + 1)).toBool();
    }
    q.explanation = m_source.text(QStringLiteral("explanation"));
    q.questionType = m_source.text(QStringLiteral("question_type"));
    q.exhibit = m_source.text(QStringLiteral("diagram1"));
    return q;
}

} // namespace vornpro
