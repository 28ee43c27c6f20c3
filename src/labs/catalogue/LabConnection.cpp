#include "labs/catalogue/LabConnection.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/catalogue/OdbcReader.h"
#include "labs/exercise/LabExercise.h"
#include "platform/OdbcSetup.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vornpro {

namespace {

// The driver says only that it cannot connect or read; a lab database file that is missing, or
// a folder in its place, is named instead.
Error namingAMissingDatabase(const Error &error, const QString &dataSourceName)
{
    QString file = odbcsetup::dataSourceValue(dataSourceName, QStringLiteral("Database"));
    if (file.isEmpty())
        file = odbcsetup::dataSourceValue(dataSourceName, QStringLiteral("DBQ"));
    if (file.isEmpty())
        return error;
    const QFileInfo info(file);
    if (info.isDir())
        return {ErrorCode::DatabaseFileNotFound,
                QStringLiteral("The lab database \"%1\" of the data source \"%2\" is a folder, "
                               "not a file")
                        .arg(file, dataSourceName)};
    if (!info.exists())
        return {ErrorCode::DatabaseFileNotFound,
                QStringLiteral("The lab database \"%1\" of the data source \"%2\" is missing")
                        .arg(file, dataSourceName)};
    return error;
}

} // namespace

LabConnection::LabConnection()
    : m_reader(std::make_unique<OdbcReader>())
{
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
    // Workspace and connection of this one operation: the data source by its name and the
    // password; "ODBC;" and "DATABASE=" of the classic connect string mean nothing to the
    // driver manager and are left out.
    m_error = m_reader->connect(lab.LabDataSourceName, lab.LabDataSourcePassword);
    if (m_error.isError())
        m_error = namingAMissingDatabase(m_error, lab.LabDataSourceName);
}

LabConnection::~LabConnection() = default;

Error LabConnection::scan(const LabQuery &query, const std::function<bool(const LabRow &)> &visit)
{
    if (!isOpen())
        return m_error;
    const Error error = m_reader->scan(
            labqueries::forSending(query.sql), query.parameters, query.keys, visit);
    return error.isError() ? namingAMissingDatabase(error, labExercise().LabDataSourceName) : error;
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

Result<qint16> commandKey(const QVariant &value, const QString &command)
{
    if (value.isNull())
        return Error {ErrorCode::TypeMismatch,
                QStringLiteral("Type mismatch: the command \"%1\" has no number as its key "
                               "(comrestble.index is empty or text)")
                        .arg(command)};
    const Result<qint16> key = labKey(value);
    if (!key.ok())
        return Error {key.error().code,
                QStringLiteral("%1: the key of the command \"%2\" is %3")
                        .arg(key.error().description, command, value.toString())};
    if (key.value() == 0)
        return Error {ErrorCode::InvalidProcedureCall,
                QStringLiteral("Invalid procedure call or argument: the command \"%1\" has the "
                               "key 0, which the console keeps for \"no command\"")
                        .arg(command)};
    return key;
}

} // namespace vornpro
