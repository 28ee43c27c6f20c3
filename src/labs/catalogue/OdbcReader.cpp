/*
 * Reads lab-database results through ODBC. connect opens one connection on an environment shared
 * by the whole process and counts it until the destructor frees it. scan executes a text with its
 * whole-number parameters bound, binds every column to arrays of RowsPerFetch values, fetches
 * block by block and turns each row into a QVariantList for the visitor. Rows whose whole-number
 * key columns do not match are passed over before conversion. A text value too long for its buffer
 * makes scan run the query again with a larger buffer, skipping the rows it has already passed.
 */
#include "labs/catalogue/OdbcReader.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace vornpro {

namespace {

// Connections opened by connect and not yet freed by a destructor; openConnections reports it.
int openCount = 0;

constexpr SQLULEN RowsPerFetch = 256;
// Each text column starts with this capacity, and its buffer only grows afterwards.
constexpr SQLLEN FirstTextCapacity = 512; // bytes per value before a value is read again

// The environment is the process's; connections are each operation's own.
SQLHENV environment()
{
    // Allocated once, on first use, with ODBC 3 behaviour requested; a failed allocation is not
    // tried again, and connect then refuses every connection.
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            SQLSetEnvAttr(
                    handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    return env;
}

QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Records are read from 1 upward until SQLGetDiagRec stops succeeding; an empty text results
    // when there are none.
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(SQLGetDiagRec(type, handle, record, state, &native,
                 message, SQLSMALLINT(sizeof message), &length));
            ++record)
        texts << QString::fromUtf8(reinterpret_cast<const char *>(message)).trimmed();
    return texts.join(QLatin1Char(' '));
}

Error odbcFailure(const QString &what, SQLSMALLINT type, SQLHANDLE handle)
{
    // The driver's text names the data source and the failing call, never the password.
    return {ErrorCode::DataSourceFailed,
            QStringLiteral("ODBC--call failed. %1: %2").arg(what, diagnostics(type, handle))};
}

// Only these types bind as 64-bit numbers; every other type, decimals and dates among them, is
// read as text.
bool isIntegerType(SQLSMALLINT type)
{
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT
            || type == SQL_BIT;
}

// Owns one statement handle, closing its cursor and freeing it when it goes out of scope, so every
// return from scan, and every rerun, releases the statement.
class Statement
{
public:
    explicit Statement(SQLHDBC connection)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
            m_handle = SQL_NULL_HSTMT;
    }
    ~Statement()
    {
        if (m_handle != SQL_NULL_HSTMT) {
            SQLFreeStmt(m_handle, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
        }
    }
    SQLHSTMT handle() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// The bound buffers of one column: RowsPerFetch values side by side.
struct BoundColumn
{
    bool integer = false;
    SQLLEN capacity = 0; // characters per text value, without the terminating zero
    std::vector<SQLBIGINT> numbers;
    std::vector<char> texts; // UTF-8
    std::vector<SQLLEN> lengths;
};

} // namespace

OdbcReader::OdbcReader() = default;

OdbcReader::~OdbcReader()
{
    // m_connection is set only by a connect that succeeded, so openCount goes down once for each
    // connection it counted.
    if (m_connection) {
        SQLDisconnect(m_connection);
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        --openCount;
    }
}

int OdbcReader::openConnections()
{
    return openCount;
}

Error OdbcReader::connect(const QString &dataSourceName, const QString &password)
{
    const QString what
            = QStringLiteral("Cannot connect to the data source \"%1\"").arg(dataSourceName);
    SQLHENV env = environment();
    if (env == SQL_NULL_HENV)
        return {ErrorCode::DataSourceFailed,
                QStringLiteral("ODBC--call failed. %1: no ODBC environment").arg(what)};
    SQLHDBC connection = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &connection)))
        return odbcFailure(what, SQL_HANDLE_ENV, env);
    // The password is placed in the text unquoted; LabConnection refuses ";", "{" and "}" in it
    // before it gets here.
    const QByteArray text
            = QStringLiteral("DSN=%1;UID=;PWD=%2").arg(dataSourceName, password).toUtf8();
    const SQLRETURN result = SQLDriverConnect(connection, nullptr,
            reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.constData())),
            SQLSMALLINT(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        // The diagnostics are read before the handle is freed, because they belong to the handle.
        const Error error = odbcFailure(what, SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        return error;
    }
    m_connection = connection;
    ++openCount;
    return {};
}

Error OdbcReader::scan(const QString &sqlText, const QList<qlonglong> &parameters,
        const QList<LabRowKey> &keys, const std::function<bool(const QVariantList &)> &visit)
{
    const QString what = QStringLiteral("The lab database cannot run a query");
    if (!m_connection)
        return {ErrorCode::DataSourceFailed, QStringLiteral("ODBC--call failed. Not connected")};
    const QByteArray sql = sqlText.toUtf8();
    // wanted lives outside the rerun loop, so a column that overflowed keeps its larger capacity
    // on every later run.
    std::vector<SQLLEN> wanted; // per column: the longest text seen that did not fit
    // Counts the rows already handled, visited or passed over by the keys, on all runs so far; a
    // rerun skips that many.
    qsizetype visited = 0;
    // A value longer than its buffer makes the query run again with room for it; the rows
    // already visited are skipped, as the order of the rows does not change.
    for (;;) {
        Statement statement(m_connection);
        SQLHSTMT stmt = statement.handle();
        if (stmt == SQL_NULL_HSTMT)
            return odbcFailure(what, SQL_HANDLE_DBC, m_connection);
        // The parameters are bound by address, so their copies must stay in place until
        // SQLExecDirect has run; the vector lives through the whole run.
        std::vector<SQLBIGINT> values(parameters.cbegin(), parameters.cend());
        for (size_t p = 0; p < values.size(); ++p) {
            if (!SQL_SUCCEEDED(SQLBindParameter(stmt, SQLUSMALLINT(p + 1), SQL_PARAM_INPUT,
                        SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &values[p], 0, nullptr)))
                return odbcFailure(what, SQL_HANDLE_STMT, stmt);
        }
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt,
                    reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.constData())),
                    SQLINTEGER(sql.size()))))
            return odbcFailure(what, SQL_HANDLE_STMT, stmt);
        SQLSMALLINT columnCount = 0;
        SQLNumResultCols(stmt, &columnCount);
        // resize keeps the capacities already grown and gives only new columns FirstTextCapacity.
        wanted.resize(size_t(columnCount), FirstTextCapacity);

        SQLULEN fetched = 0;
        std::vector<SQLUSMALLINT> status(RowsPerFetch);
        // Column-wise binding: each column has its own array of RowsPerFetch values, and row r of
        // a block is element r of every array.
        SQLSetStmtAttr(
                stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
        SQLSetStmtAttr(
                stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(RowsPerFetch), 0);
        // fetched receives the number of rows of each block, fewer than RowsPerFetch in the last
        // one.
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);

        std::vector<BoundColumn> columns(static_cast<size_t>(columnCount));
        for (SQLUSMALLINT c = 0; c < SQLUSMALLINT(columnCount); ++c) {
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLDescribeCol(stmt, c + 1, nullptr, 0, nullptr, &type, &size, &digits, &nullable);
            BoundColumn &column = columns[c];
            column.integer = isIntegerType(type);
            column.lengths.resize(RowsPerFetch);
            SQLRETURN bound;
            if (column.integer) {
                column.numbers.resize(RowsPerFetch);
                bound = SQLBindCol(stmt, c + 1, SQL_C_SBIGINT, column.numbers.data(),
                        sizeof(SQLBIGINT), column.lengths.data());
            } else {
                column.capacity = wanted[c];
                // Each slot holds capacity bytes and a terminating zero: with 512, 256 slots of
                // 513 bytes, or 131328 bytes for the column.
                column.texts.resize(size_t(RowsPerFetch * (column.capacity + 1)));
                bound = SQLBindCol(stmt, c + 1, SQL_C_CHAR, column.texts.data(),
                        column.capacity + 1, column.lengths.data());
            }
            if (!SQL_SUCCEEDED(bound))
                return odbcFailure(what, SQL_HANDLE_STMT, stmt);
        }

        // Keys on whole-number columns decide a row before anything of it is converted.
        std::vector<LabRowKey> numberKeys;
        // A key on a position outside the result, or on a column read as text, is not checked
        // here; the visitor receives those rows and compares the key itself.
        for (const LabRowKey &key : keys) {
            if (key.position >= 0 && key.position < columnCount
                    && columns[size_t(key.position)].integer)
                numberKeys.push_back(key);
        }
        const auto keysHold = [&](SQLULEN r) {
            for (const LabRowKey &key : numberKeys) {
                const BoundColumn &column = columns[size_t(key.position)];
                // A NULL in a key column never matches.
                if (column.lengths[r] == SQL_NULL_DATA || column.numbers[r] != key.value)
                    return false;
            }
            return true;
        };

        QVariantList row(columnCount);
        qsizetype rowNumber = 0;
        bool again = false;
        for (;;) {
            const SQLRETURN result = SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
            // The end of the result ends the scan with no error.
            if (result == SQL_NO_DATA)
                return {};
            if (!SQL_SUCCEEDED(result))
                return odbcFailure(what, SQL_HANDLE_STMT, stmt);
            for (SQLULEN r = 0; r < fetched; ++r, ++rowNumber) {
                if (status[r] == SQL_ROW_ERROR)
                    return odbcFailure(what, SQL_HANDLE_STMT, stmt);
                // A row numbered below visited was handled on an earlier run; the row order is
                // taken to be the same on every run.
                if (rowNumber < visited)
                    continue;
                if (!keysHold(r)) {
                    ++visited;
                    continue;
                }
                for (size_t c = 0; c < columns.size(); ++c) {
                    const BoundColumn &column = columns[c];
                    const SQLLEN length = column.lengths[r];
                    if (length == SQL_NULL_DATA) {
                        row[qsizetype(c)] = QVariant();
                    } else if (column.integer) {
                        row[qsizetype(c)] = qlonglong(column.numbers[r]);
                    } else {
                        // SQL_NO_TOTAL gives no length, so it counts as capacity + 1 and always
                        // forces a rerun.
                        const SQLLEN characters
                                = length == SQL_NO_TOTAL ? column.capacity + 1 : length;
                        if (characters > column.capacity) {
                            // A value of 600 bytes in a 512-byte buffer asks for max(2048, 600) =
                            // 2048; a value of 3000 bytes asks for 3000.
                            wanted[c] = qMax(column.capacity * 4, characters);
                            again = true;
                            // The row is left half converted and visited is not raised, so the
                            // rerun converts this row again from its start.
                            break;
                        }
                        // Slot r begins r × (capacity + 1) bytes into the column's buffer.
                        const char *text = column.texts.data() + r * size_t(column.capacity + 1);
                        row[qsizetype(c)] = QString::fromUtf8(text, characters);
                    }
                }
                if (again)
                    break;
                ++visited;
                // A visitor returning false ends the scan with no error.
                if (!visit(row))
                    return {};
            }
            // Leaving the fetch loop ends this run; the statement is freed at the end of the
            // block, and the outer loop executes the query again with the new capacities.
            if (again)
                break;
        }
    }
}

} // namespace vornpro
