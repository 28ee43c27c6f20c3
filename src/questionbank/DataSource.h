#pragma once

#include "platform/Error.h"
#include "questionbank/QuestionBank.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vornpro {

// A window's data source over the question bank: a statement, its rows and a current row.
// It opens the question bank when it is made and keeps it open while its window is loaded.
// Rows are read whole at Refresh, so that no statement holds the file while the window waits.
// Bound controls edit a copy of the current row (setValue); the copy is handed to the writer
// before every move, so the row is written before the move completes.
class DataSource
{
    Q_DISABLE_COPY_MOVE(DataSource)

public:
    using Writer = std::function<Error(const QSqlRecord &row, const QVariantMap &edits)>;

    DataSource();

    // The connection's error, if the question bank could not be opened.
    const Error &error() const { return m_connection->error(); }
    bool isOpen() const { return m_connection->isOpen(); }
    QSqlDatabase database() const { return m_connection->database(); }

    // Opens the record source and makes its first row current (no row when it is empty).
    Error refresh(const QString &statement, const QVariantList &values = {});

    int rowCount() const { return m_rows.size(); }
    bool hasCurrent() const { return m_position >= 0 && m_position < m_rows.size(); }
    bool isBof() const { return m_bof; }
    bool isEof() const { return m_eof; }
    int position() const { return m_position; }

    // Moves write the pending edits first; an error in writing stops the move.
    Error moveFirst();
    Error moveLast();
    Error moveNext();
    Error movePrevious();

    // Columns of the current row: by name (without regard to case) or by 0-based position.
    // With no current row they read as an invalid value.
    QVariant field(const QString &name) const;
    QVariant field(int position) const;
    QString text(const QString &name) const { return field(name).toString(); }

    void setWriter(Writer writer) { m_writer = std::move(writer); }
    void setValue(const QString &column, const QVariant &value);
    bool hasEdits() const { return !m_edits.isEmpty(); }
    // Writes the pending edits of the current row.
    Error commitCurrent();

private:
    Error moveTo(int position);

    std::unique_ptr<QuestionBankConnection> m_connection;
    QList<QSqlRecord> m_rows;
    int m_position = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVariantMap m_edits;
    Writer m_writer;
};

} // namespace vornpro
