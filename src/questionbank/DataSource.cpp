/*
 * Runs one statement over the question bank, copies all of its rows into memory, and moves a
 * current-row cursor over that copy. setValue holds edits per column, and commitCurrent writes
 * them through the window's writer; every move calls commitCurrent first.
 */
#include "questionbank/DataSource.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vornpro {

DataSource::DataSource()
    : m_connection(std::make_unique<QuestionBankConnection>())
{
}

Error DataSource::refresh(const QString &statement, const QVariantList &values)
{
    // The state is reset before the open check, so a failed refresh leaves an empty source with no
    // current row and both BOF and EOF set.
    m_rows.clear();
    m_edits.clear();
    m_position = -1;
    m_bof = m_eof = true;
    if (!isOpen())
        return error();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    // Values bind to the statement's placeholders in order; a failed prepare skips exec, and
    // either failure is classified by questionBankFailure.
    for (const QVariant &v : values)
        query.addBindValue(v);
    ok = ok && query.exec();
    if (!ok)
        return questionBankFailure(database(), query.lastError(),
                QStringLiteral("The question bank could not carry out a "
                               "statement"));
    while (query.next())
        m_rows.append(query.record());
    if (!m_rows.isEmpty()) {
        m_position = 0;
        m_bof = m_eof = false;
    }
    return {};
}

Error DataSource::moveTo(int position)
{
    if (Error e = commitCurrent(); e.isError())
        return e;
    m_position = position;
    // A position one past the last row sets EOF and -1 sets BOF; with no rows, both are set
    // whatever the position.
    m_bof = position < 0;
    m_eof = position >= m_rows.size();
    if (m_rows.isEmpty())
        m_bof = m_eof = true;
    return {};
}

Error DataSource::moveFirst()
{
    return moveTo(m_rows.isEmpty() ? -1 : 0);
}

Error DataSource::moveLast()
{
    return moveTo(m_rows.size() - 1);
}

Error DataSource::moveNext()
{
    // The clamp makes repeated moves stop one past the last row, where hasCurrent is false,
    // instead of running further.
    return moveTo(qMin(m_position + 1, int(m_rows.size())));
}

Error DataSource::movePrevious()
{
    return moveTo(qMax(m_position - 1, -1));
}

QVariant DataSource::field(const QString &name) const
{
    if (!hasCurrent())
        return {};
    const QSqlRecord &row = m_rows[m_position];
    const int index = row.indexOf(name);
    if (index < 0)
        return {};
    // Edits are keyed by the lower-cased column name, so a pending edit replaces the stored value
    // in any case the caller uses.
    const QString key = row.fieldName(index).toLower();
    return m_edits.contains(key) ? m_edits.value(key) : row.value(index);
}

QVariant DataSource::field(int position) const
{
    if (!hasCurrent() || position < 0 || position >= m_rows[m_position].count())
        return {};
    return m_rows[m_position].value(position);
}

void DataSource::setValue(const QString &column, const QVariant &value)
{
    if (!hasCurrent())
        return;
    const QSqlRecord &row = m_rows[m_position];
    const int index = row.indexOf(column);
    if (index < 0)
        return;
    m_edits.insert(row.fieldName(index).toLower(), value);
}

Error DataSource::commitCurrent()
{
    if (m_edits.isEmpty() || !hasCurrent())
        return {};
    QSqlRecord &row = m_rows[m_position];
    // The file is checked first, so a deleted bank is reported as gone; a failed check or write
    // returns with the edits still pending and the row unchanged.
    if (m_writer) {
        if (Error e = questionBankStillThere(database()); e.isError())
            return e;
        if (Error e = m_writer(row, m_edits); e.isError())
            return e;
    }
    // The in-memory row takes the edits only after the writer succeeds, so the writer sees the old
    // values alongside the edits; with no writer, only this copy changes.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        row.setValue(row.indexOf(it.key()), it.value());
    m_edits.clear();
    return {};
}

} // namespace vornpro
