#pragma once

#include <QByteArray>
#include <QString>

namespace vornpro {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Result codes of the registry calls, as the classic registry gives them.
namespace RegistryStatus {
constexpr long Success = 0;
constexpr long FileNotFound = 2;
constexpr long AccessDenied = 5;
constexpr long InvalidHandle = 6;
constexpr long MoreData = 234;
} // namespace RegistryStatus

enum class RegistryValueType { None = 0, Text = 1, Number = 4 };

struct RegistryKey
{
    RegistryRoot root = RegistryRoot::CurrentUser;
    QString path;
    bool open = false;
    bool writable = false;
};

struct RegistryValue
{
    RegistryValueType type = RegistryValueType::None;
    QByteArray
            data; // text without its terminating zero; a number as 4 bytes, least significant first
};

// Keys and values in the registry's model, kept in two stores. A data source's key under the
// current user's SOFTWARE\ODBC\ODBC.INI (and its list "ODBC Data Sources") is a section of the
// ODBC driver manager's user data-source file, so that a data source registered here is real;
// that file is changed only where a value changes. Every other key, a data source's sub-keys
// included, lives in an ini file per root (current user: the user's config folder; local
// machine: a system-wide file). Paths use "\" between keys.
class Registry
{
public:
    static long createKey(RegistryRoot root, const QString &subKey, RegistryKey *key);
    static long openKey(
            RegistryRoot root, const QString &subKey, bool writeAccess, RegistryKey *key);
    static long setTextValue(const RegistryKey &key, const QString &name, const QString &data);
    static long setNumberValue(const RegistryKey &key, const QString &name, quint32 data);
    // Reads into a buffer of bufferSize bytes; a text needs room for its terminating zero.
    static long queryValue(const RegistryKey &key, const QString &name, RegistryValue *value,
            int bufferSize = 1024);
    static long closeKey(RegistryKey *key);

    // The ini file of a root; tests point the roots at files of their own.
    static void setStoreFile(RegistryRoot root, const QString &path);
    static QString storeFile(RegistryRoot root);
    // The file a key is kept in: the ODBC user data-source file or the root's ini file.
    static QString keyFile(RegistryRoot root, const QString &subKey);
};

// Opens the key with read and write access, queries the value into 1024 bytes and closes the
// key. A text comes back as it is, a 32-bit number as "&h" and its bytes in hexadecimal, most
// significant first. Any failure gives empty text.
QString readRegistryValue(RegistryRoot root, const QString &subKey, const QString &name);

} // namespace vornpro
