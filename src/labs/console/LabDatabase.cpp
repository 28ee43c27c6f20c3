/*
 * Connects the console's readers to the lab database. connect opens a LabConnection and wraps it
 * in a reader that owns it, so the connection lives exactly as long as that reader. labNumber
 * reads row values as wide integers for comparing keys.
 */
#include "labs/console/LabDatabase.h"

namespace vornpro {

namespace {

class ConnectionReader : public LabReader
{
public:
    explicit ConnectionReader(std::unique_ptr<LabConnection> connection)
        : m_connection(std::move(connection))
    {
    }
    Error scan(const LabQuery &query, const LabRowVisitor &visit) override
    {
        return m_connection->scan(query, visit);
    }

private:
    std::unique_ptr<LabConnection> m_connection;
};

} // namespace

Result<std::unique_ptr<LabReader>> OdbcLabDatabase::connect()
{
    auto connection = std::make_unique<LabConnection>();
    // A connection that fails to open is returned as its error and destroyed here.
    if (!connection->isOpen())
        return connection->error();
    return std::unique_ptr<LabReader>(std::make_unique<ConnectionReader>(std::move(connection)));
}

qlonglong labNumber(const QVariant &value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A value that does not convert becomes LLONG_MIN rather than 0.
    return ok ? number : LLONG_MIN;
}

} // namespace vornpro
