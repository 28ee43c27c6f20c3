#pragma once

#include "labs/catalogue/OdbcReader.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace vornpro {

// One row of a lab-database result; readers take fields by 0-based position.
using LabRow = QVariantList;

// A query by its catalogue text, with the values of its "?" parameters (whole numbers) and the
// keys that a row must carry for its reader to take it. A row whose key column holds another
// number, or none, is passed over before any of its values is read, so that a reader looking
// for a few rows of a large result does not pay for the others; where the column holds text
// the row goes to the reader, which compares for itself.
struct LabQuery
{
    LabQuery(const QString &sqlText)
        : sql(sqlText)
    {
    }
    LabQuery(const QString &sqlText, QList<qlonglong> parameterValues, QList<LabRowKey> rowKeys)
        : sql(sqlText)
        , parameters(std::move(parameterValues))
        , keys(std::move(rowKeys))
    {
    }

    QString sql;
    QList<qlonglong> parameters;
    QList<LabRowKey> keys;
};

// The workspace and connection of one lab-database operation. Every reader makes its own,
// runs its queries and lets it go before returning, so nothing stays open between events.
// It connects by the data-source name and password of LabExercise, through the ODBC driver
// manager, and sends the catalogue's texts with the one rewrite they need.
class LabConnection
{
    Q_DISABLE_COPY_MOVE(LabConnection)

public:
    LabConnection();
    ~LabConnection();

    bool isOpen() const { return !m_error.isError(); }
    const Error &error() const { return m_error; }

    // Runs a query and hands its rows, first to last, to the visitor; the visitor returns
    // false to end the scan early.
    Error scan(const LabQuery &query, const std::function<bool(const LabRow &)> &visit);

private:
    std::unique_ptr<OdbcReader> m_reader;
    Error m_error;
};

// A lab key as the program holds it: a 16-bit integer; anything above 32767 overflows.
Result<qint16> labKey(const QVariant &value);

// A command key (comrestble.index) of the command text `command`: a lab key that is neither 0
// nor empty. The console keeps 0 for "no command" in its lists of executed commands, so a
// command stored under 0 (or under a value that reads as 0: empty, or text, which the driver
// hands over as empty) could never be counted and its lab never completed.
Result<qint16> commandKey(const QVariant &value, const QString &command);

} // namespace vornpro
