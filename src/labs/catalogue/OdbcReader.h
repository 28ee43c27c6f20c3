#pragma once

#include "platform/Error.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace vornpro {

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

    // Runs the SQL text and hands its rows, first to last, to the visitor, which returns false
    // to end the scan early.
    Error scan(const QString &sqlText, const std::function<bool(const QVariantList &)> &visit);

private:
    void *m_connection = nullptr; // SQLHDBC
};

} // namespace vornpro
