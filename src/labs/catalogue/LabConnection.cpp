#include "labs/catalogue/LabConnection.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/catalogue/OdbcReader.h"
#include "labs/exercise/LabExercise.h"

#include <QRegularExpression>

namespace vornpro {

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
}

LabConnection::~LabConnection() = default;

Error LabConnection::scan(const QString &sqlText, const std::function<bool(const LabRow &)> &visit)
{
    if (!isOpen())
        return m_error;
    return m_reader->scan(labqueries::forSending(sqlText), visit);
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
