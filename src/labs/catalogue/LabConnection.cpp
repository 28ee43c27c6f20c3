#include "labs/catalogue/LabConnection.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/console/LabExercise.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace vornpro {

namespace {

Error odbcFailure(const QString &what, const QSqlError &error)
{
    // The driver's text names the data source and the failing call, never the password.
    return {ErrorCode::DataSourceFailed,
            QStringLiteral("ODBC--call failed. %1: %2").arg(what, error.databaseText().trimmed())};
}

} // namespace

LabConnection::LabConnection()
{
    static std::atomic<int> counter = 0;
    // Workspace "CommandsODBCWorkspace", connection "Connection1"; two may be open at once.
    m_connectionName = QStringLiteral("CommandsODBCWorkspace/Connection1/%1").arg(++counter);
    const LabExercise &lab = labExercise();
    // The password comes from the settings file. The SQLite driver honours no quoting, so a
    // ";" in it would end the attribute and let the rest name another file or option.
    static const QRegularExpression unsafe(QStringLiteral("[;{}]"));
    if (lab.LabDataSourcePassword.contains(unsafe)) {
        m_error = {ErrorCode::DataSourceFailed,
                QStringLiteral("The lab data-source password set in the program's settings "
                               "contains \";\", \"{\" or \"}\", which cannot be passed to "
                               "the data source \"%1\"")
                        .arg(lab.LabDataSourceName)};
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    // The data source is reached by its name; "ODBC;" and "DATABASE=" of the classic connect
    // string mean nothing to the driver manager and are left out.
    db.setDatabaseName(
            QStringLiteral("%1;UID=;PWD=%2").arg(lab.LabDataSourceName, lab.LabDataSourcePassword));
    if (!db.open())
        m_error = odbcFailure(QStringLiteral("Cannot connect to the data source \"%1\"")
                                      .arg(lab.LabDataSourceName),
                db.lastError());
}

LabConnection::~LabConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Error LabConnection::scan(const QString &sqlText, const std::function<bool(const LabRow &)> &visit)
{
    if (!isOpen())
        return m_error;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.exec(labqueries::forSending(sqlText)))
        return odbcFailure(
                QStringLiteral("The lab database cannot run a query"), query.lastError());
    const int columns = query.record().count();
    LabRow row(columns);
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        if (!visit(row))
            break;
    }
    return {};
}

Result<qint16> labKey(const QVariant &value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok && !value.isNull())
        return Error {ErrorCode::TypeMismatch,
                QStringLiteral("Type mismatch: \"%1\" is not a number").arg(value.toString())};
    if (number > 32767 || number < -32768)
        return Error {ErrorCode::Overflow, QStringLiteral("Overflow")};
    return qint16(number);
}

} // namespace vornpro
