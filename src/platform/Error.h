#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace vornpro {

// Every kind of failure the program can report, numbered once so that the same fault always
// reads the same. The numbers follow the classic run-time error numbers users may know.
namespace ErrorCode {
constexpr int None = 0;
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int ObjectAlreadyLoaded = 360;
constexpr int InvalidPicture = 481;
constexpr int DatabaseError = 3000;
constexpr int DatabaseFileNotFound = 3024;
constexpr int DatabaseInUse = 3045;
constexpr int DatabaseReadOnly = 3051;
constexpr int TableNotFound = 3078;
constexpr int DataSourceFailed = 3146;
constexpr int ItemNotFound = 3265;
constexpr int UnrecognizedDatabaseFormat = 3343;
} // namespace ErrorCode

// The error value of a core operation: a number from ErrorCode and a description for people.
// Descriptions never carry a password or a whole connection string.
struct Error
{
    int code = ErrorCode::None;
    QString description;

    bool isError() const { return code != ErrorCode::None; }
    static Error none() { return {}; }
};

// A value or the error that prevented it.
template<class T>
class Result
{
public:
    Result(T value) : m_value(std::move(value)) { }
    Result(Error error) : m_error(std::move(error)) { }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const Error &error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

} // namespace vornpro
