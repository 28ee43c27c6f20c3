#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace vornpro {

// A whole-number column that must hold a given value for a row to be of use to its reader.
struct LabRowKey
{
    int position = 0;
    qlonglong value = 0;
};

// One ODBC connection read through the ODBC API directly: columns bound once per query and
// rows fetched in blocks, so that a scan over thousands of rows costs little more than the
// database's own work. Integer columns come as qlonglong, everything else as text, NULL as a
// null QVariant; text is read as UTF-8. A value longer than its bound buffer is read again
// whole.
class OdbcReader
{
    Q_DISABLE_COPY_MOVE(OdbcReader)

public:
    OdbcReader();
    ~OdbcReader();

    // Connects to the data source by name; the password goes into the connection string only.
    Error connect(const QString &dataSourceName, const QString &password);
    bool isConnected() const { return m_connection != nullptr; }
    // Connections open in the process right now; tests check that none outlives its operation.
    static int openConnections();

    // Runs the SQL text with the parameter values bound to its "?" in order, and hands its
    // rows, first to last, to the visitor, which returns false to end the scan early. Rows
    // whose whole-number key columns hold other values than the keys give are passed over.
    Error scan(const QString &sqlText, const QList<qlonglong> &parameters,
            const QList<LabRowKey> &keys, const std::function<bool(const QVariantList &)> &visit);

private:
    void *m_connection = nullptr; // SQLHDBC
};

} // namespace vornpro
