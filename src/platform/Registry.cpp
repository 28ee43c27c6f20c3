#include "platform/Registry.h"

#include "platform/OdbcSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>
#include <optional>

namespace vornpro {

namespace {

const QString odbcIniPrefix = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\");

// Only trailing backslashes are dropped; case and inner backslashes stay as given.
QString normalised(const QString &subKey)
{
    QString path = subKey;
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// Returns the part after the prefix, which the caller has checked: "...ODBC.INI\Sales" gives
// "Sales".
QString odbcSection(const QString &path)
{
    return path.mid(odbcIniPrefix.size());
}

bool isUnderOdbcIni(RegistryRoot root, const QString &path)
{
    // The length test keeps the prefix itself from counting as a key below it.
    return root == RegistryRoot::CurrentUser && path.startsWith(odbcIniPrefix, Qt::CaseInsensitive)
            && path.size() > odbcIniPrefix.size();
}

// A data source's own key (or the list "ODBC Data Sources"): a section of the user
// data-source file. A key below it (a data source's "Engines\Jet") is no data source, and
// would show as one in every program's list of data sources: it stays in the ini store.
bool isOdbcKey(RegistryRoot root, const QString &path)
{
    return isUnderOdbcIni(root, path) && !odbcSection(path).contains(QLatin1Char('\\'));
}

// An empty override means the default file for that root.
QString &storeOverride(RegistryRoot root)
{
    static QString currentUser;
    static QString localMachine;
    return root == RegistryRoot::CurrentUser ? currentUser : localMachine;
}

// --- the ini store: [key path] sections of "name=sz:text" and "name=dword:XXXXXXXX" lines ---

using Section = QMap<QString, QString>; // value name (lower case) -> "sz:..." or "dword:..."

// Three maps are keyed by lower-case path, so lookups ignore case while the file keeps the
// spelling last given. valueNames maps, per key, each lower-case value name to its spelling.
struct IniStore
{
    QMap<QString, Section> sections; // key path (lower case) -> values
    QMap<QString, QString> keyNames; // key path (lower case) -> key path as written
    QMap<QString, QMap<QString, QString>> valueNames;
};

// Backslash, LF and CR are escaped so each value stays on one line, and unescaped reverses this.
QString escaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A backslash takes the next character as it is, except n and r. A lone backslash at the
        // end is kept.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('n')    ? QChar(QLatin1Char('\n'))
                    : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                               : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A missing or unreadable file gives an empty store. Lines before the first header and lines
// without '=' are ignored. A repeated header or value name merges into the same entry, and the
// later value wins.
IniStore readStore(const QString &file)
{
    IniStore store;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return store;
    QTextStream in(&f);
    QString current;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            current = name.toLower();
            store.keyNames[current] = name;
            store.sections[current];
        } else if (!current.isEmpty() && line.contains(QLatin1Char('='))) {
            const int eq = line.indexOf(QLatin1Char('='));
            const QString name = unescaped(line.left(eq));
            store.sections[current][name.toLower()] = unescaped(line.mid(eq + 1));
            store.valueNames[current][name.toLower()] = name;
        }
    }
    return store;
}

bool writeStore(const QString &file, const IniStore &store)
{
    // The whole file is rewritten in the maps' order, sorted by lower-case path, with a blank line
    // after each section. QSaveFile replaces the old file only on commit, so a failed write leaves
    // it as it was.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (auto it = store.sections.cbegin(); it != store.sections.cend(); ++it) {
        out << '[' << store.keyNames.value(it.key()) << "]\n";
        for (auto v = it.value().cbegin(); v != it.value().cend(); ++v)
            out << escaped(store.valueNames.value(it.key()).value(v.key())) << '='
                << escaped(v.value()) << '\n';
        out << '\n';
    }
    out.flush();
    return f.commit();
}

// A store file with every write permission cleared is read-only, also for an administrator whom
// the file system would let write anyway: that is how a key is made readable only.
bool fileWritable(const QFileInfo &info)
{
    // WriteUser is left out: it reports what the file system allows the current user.
    constexpr QFile::Permissions anyWrite
            = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

bool storeWritable(const QString &file)
{
    const QFileInfo info(file);
    if (info.exists())
        return fileWritable(info);
    // A missing file counts as writable when its folder is writable or does not exist yet.
    return QFileInfo(info.absolutePath()).isWritable() || !QFileInfo::exists(info.absolutePath());
}

long setIniValue(const RegistryKey &key, const QString &name, const QString &stored)
{
    const QString file = Registry::storeFile(key.root);
    IniStore store = readStore(file);
    const QString id = key.path.toLower();
    store.keyNames[id] = key.path;
    store.sections[id][name.toLower()] = stored;
    store.valueNames[id][name.toLower()] = name;
    return writeStore(file, store) ? RegistryStatus::Success : RegistryStatus::AccessDenied;
}

// --- the ODBC store: the driver manager's user data-source file ---
//
// Written line by line, so that the user's other data sources, comments and spacing stay as
// they are; the driver manager's own writer would rewrite the whole file.

QString odbcUserFile()
{
    return odbcsetup::userDataSourceFile();
}

QByteArray readOdbcFile()
{
    QFile f(odbcUserFile());
    // A missing or unreadable file reads as empty text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeOdbcFile(const QByteArray &text)
{
    const QString file = odbcUserFile();
    // This is checked first, so a file with its write bits cleared is refused even where the file
    // system would let it be written.
    if (!storeWritable(file))
        return false;
    QSaveFile f(file);
    // A home folder that cannot take a new file still lets the file itself be rewritten.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return false;
    // Only after a successful write is the driver manager told to reread, so the next connection
    // sees the change.
    odbcsetup::forgetCachedSettings();
    return true;
}

long editOdbcFile(const std::function<QByteArray(const QByteArray &)> &change)
{
    const QByteArray before = readOdbcFile();
    const QByteArray after = change(before);
    // An unchanged text is not written back while the file exists. With no file, even an unchanged
    // text is written, which creates it.
    if (after == before && QFileInfo::exists(odbcUserFile()))
        return RegistryStatus::Success;
    return writeOdbcFile(after) ? RegistryStatus::Success : RegistryStatus::AccessDenied;
}

} // namespace

void Registry::setStoreFile(RegistryRoot root, const QString &path)
{
    storeOverride(root) = path;
}

QString Registry::storeFile(RegistryRoot root)
{
    if (!storeOverride(root).isEmpty())
        return storeOverride(root);
    // CurrentUser defaults to the user's configuration folder, and LocalMachine to a fixed
    // system-wide file.
    if (root == RegistryRoot::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/tessaron/registry-current-user.ini");
    return QStringLiteral("/etc/tessaron/registry-local-machine.ini");
}

QString Registry::keyFile(RegistryRoot root, const QString &subKey)
{
    return isOdbcKey(root, normalised(subKey)) ? odbcUserFile() : storeFile(root);
}

long Registry::createKey(RegistryRoot root, const QString &subKey, RegistryKey *key)
{
    const QString path = normalised(subKey);
    // A path made only of backslashes normalises to empty and is refused.
    if (path.isEmpty())
        return RegistryStatus::InvalidHandle;
    if (isOdbcKey(root, path)) {
        const QString section = odbcSection(path);
        // A nonzero status is returned before the key is filled in.
        if (const long status = editOdbcFile([&](const QByteArray &text) {
                return odbcsetup::inifile::ensureSection(text, section);
            }))
            return status;
    } else {
        // Earlier versions kept a data source's sub-keys in the data-source file.
        if (isUnderOdbcIni(root, path) && storeWritable(odbcUserFile()))
            editOdbcFile([&](const QByteArray &text) {
                return odbcsetup::inifile::removeSection(text, odbcSection(path));
            });
        const QString file = storeFile(root);
        if (!storeWritable(file))
            return RegistryStatus::AccessDenied;
        IniStore store = readStore(file);
        // An existing key is not written again; either way, the returned key is open and writable.
        if (!store.sections.contains(path.toLower())) {
            store.keyNames[path.toLower()] = path;
            store.sections[path.toLower()];
            if (!writeStore(file, store))
                return RegistryStatus::AccessDenied;
        }
    }
    *key = {root, path, true, true};
    return RegistryStatus::Success;
}

long Registry::openKey(RegistryRoot root, const QString &subKey, bool writeAccess, RegistryKey *key)
{
    const QString path = normalised(subKey);
    bool exists = false;
    QString file;
    if (isOdbcKey(root, path)) {
        file = odbcUserFile();
        exists = odbcsetup::inifile::hasSection(readOdbcFile(), odbcSection(path));
    } else {
        file = storeFile(root);
        exists = readStore(file).sections.contains(path.toLower());
    }
    if (!exists)
        return RegistryStatus::FileNotFound;
    // Write access needs the key's file to keep a write permission bit, while a read-only file
    // still opens for reading.
    if (writeAccess && !fileWritable(QFileInfo(file)))
        return RegistryStatus::AccessDenied;
    *key = {root, path, true, writeAccess};
    return RegistryStatus::Success;
}

long Registry::setTextValue(const RegistryKey &key, const QString &name, const QString &data)
{
    if (!key.open || !key.writable)
        return RegistryStatus::InvalidHandle;
    if (isOdbcKey(key.root, key.path))
        return editOdbcFile([&](const QByteArray &text) {
            return odbcsetup::inifile::setValue(text, odbcSection(key.path), name, data);
        });
    // Ini-store text is stored with an "sz:" prefix, while the ODBC file gets the bare text.
    return setIniValue(key, name, QStringLiteral("sz:") + data);
}

long Registry::setNumberValue(const RegistryKey &key, const QString &name, quint32 data)
{
    if (!key.open || !key.writable)
        return RegistryStatus::InvalidHandle;
    if (isOdbcKey(key.root, key.path))
        return editOdbcFile([&](const QByteArray &text) {
            return odbcsetup::inifile::setValue(
                    text, odbcSection(key.path), name, QString::number(data));
        });
    // Numbers are stored as eight hex digits: 255 becomes "dword:000000ff", while the ODBC file
    // gets decimal "255".
    return setIniValue(key, name, QStringLiteral("dword:%1").arg(data, 8, 16, QLatin1Char('0')));
}

long Registry::queryValue(
        const RegistryKey &key, const QString &name, RegistryValue *value, int bufferSize)
{
    if (!key.open)
        return RegistryStatus::InvalidHandle;
    RegistryValue found;
    if (isOdbcKey(key.root, key.path)) {
        // The data-source file keeps no types: everything in it reads as text.
        const std::optional<QString> text
                = odbcsetup::inifile::value(readOdbcFile(), odbcSection(key.path), name);
        if (!text)
            return RegistryStatus::FileNotFound;
        found = {RegistryValueType::Text, text->toLocal8Bit()};
    } else {
        const IniStore store = readStore(storeFile(key.root));
        const Section section = store.sections.value(key.path.toLower());
        if (!section.contains(name.toLower()))
            return RegistryStatus::FileNotFound;
        const QString stored = section.value(name.toLower());
        // A "dword:" value whose hex digits do not parse reads as a missing value.
        if (stored.startsWith(QLatin1String("dword:"))) {
            bool ok = false;
            const quint32 number = stored.mid(6).toUInt(&ok, 16);
            if (!ok)
                return RegistryStatus::FileNotFound;
            QByteArray bytes(4, '\0');
            // The bytes are little-endian: 0x12345678 gives 78 56 34 12.
            for (int i = 0; i < 4; ++i)
                bytes[i] = char((number >> (8 * i)) & 0xff);
            found = {RegistryValueType::Number, bytes};
        } else {
            // Anything else is the text after the first ':'; a stored value with no ':' reads
            // whole.
            found = {RegistryValueType::Text,
                    stored.mid(stored.indexOf(QLatin1Char(':')) + 1).toLocal8Bit()};
        }
    }
    // Text needs one byte more for its terminator: "abc" needs 4, while a number always needs 4. A
    // smaller bufferSize gives MoreData and leaves value untouched.
    const int needed
            = found.type == RegistryValueType::Text ? found.data.size() + 1 : found.data.size();
    if (needed > bufferSize)
        return RegistryStatus::MoreData;
    *value = found;
    return RegistryStatus::Success;
}

long Registry::closeKey(RegistryKey *key)
{
    // Closing an already closed key gives InvalidHandle.
    if (!key->open)
        return RegistryStatus::InvalidHandle;
    key->open = false;
    return RegistryStatus::Success;
}

QString readRegistryValue(RegistryRoot root, const QString &subKey, const QString &name)
{
    RegistryKey key;
    // The key is opened with write access, so a key whose file has no write bit reads as empty
    // here too.
    if (Registry::openKey(root, subKey, true, &key) != RegistryStatus::Success)
        return {};
    RegistryValue value;
    // Any failure, including text of 1024 bytes or more, gives an empty string, the same as an
    // empty value.
    const long status = Registry::queryValue(key, name, &value, 1024);
    Registry::closeKey(&key);
    if (status != RegistryStatus::Success)
        return {};
    // Bytes 78 56 34 12 are read from the last, giving "&h12345678".
    if (value.type == RegistryValueType::Number) {
        QString text = QStringLiteral("&h");
        for (int i = value.data.size() - 1; i >= 0; --i)
            text += QStringLiteral("%1")
                            .arg(quint8(value.data[i]), 2, 16, QLatin1Char('0'))
                            .toUpper();
        return text;
    }
    return QString::fromLocal8Bit(value.data);
}

} // namespace vornpro
