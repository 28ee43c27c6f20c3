#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace vornpro {

class OdbcReader;

// One row of a lab-database result; readers take fields by 0-based position.
using LabRow = QVariantList;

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
    Error scan(const QString &sqlText, const std::function<bool(const LabRow &)> &visit);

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
