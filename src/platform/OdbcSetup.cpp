/*
 * Finds the ODBC driver manager's settings and the SQLite driver's library, and edits ODBC ini
 * text held in memory. Lookups go through the installer's SQLGetPrivateProfileString, and
 * forgetCachedSettings relies on any installer write making the driver manager reread its files.
 * The inifile functions split the text into byte spans with linesOf and locate a section with
 * find. Each returns a new text that differs only in the changed line or section; nothing is
 * written to disk here.
 */
#include "platform/OdbcSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <odbcinst.h>
#include <pwd.h>
#include <unistd.h>

namespace vornpro::odbcsetup {

namespace {

// The folder the driver manager's installer library was loaded from.
QString driverManagerLibraryFolder()
{
    // dladdr on an installer function's address names the library that provides it. The folder is
    // empty when that fails, and canonicalPath resolves symbolic links.
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void *>(&SQLGetPrivateProfileString), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

QString profileString(const char *section, const char *name, const char *file)
{
    char buffer[4096] = {};
    // The empty default makes a missing section or name read as an empty string.
    SQLGetPrivateProfileString(section, name, "", buffer, sizeof buffer, file);
    return QString::fromLocal8Bit(buffer).trimmed();
}

} // namespace

QString userDataSourceFile()
{
    if (qEnvironmentVariableIsSet("ODBCINI"))
        return qEnvironmentVariable("ODBCINI");
    // The home folder comes from the account database. With no entry or no home folder, the result
    // is "/home/.odbc.ini".
    const passwd *account = getpwuid(getuid());
    const QString home = account && account->pw_dir ? QFile::decodeName(account->pw_dir)
                                                    : QStringLiteral("/home");
    return home + QStringLiteral("/.odbc.ini");
}

void forgetCachedSettings()
{
    // Any write through the installer makes the driver manager drop all it keeps; this one goes
    // to a file of the program's own, so that no settings file is touched.
    static QTemporaryDir scratch;
    // The folder is made once and kept for the program's life. If it could not be made, the driver
    // manager keeps its cached settings.
    if (!scratch.isValid())
        return;
    const QByteArray file = QFile::encodeName(scratch.filePath(QStringLiteral("forget.ini")));
    SQLWritePrivateProfileString("forget", "now", "1", file.constData());
}

QString dataSourceValue(const QString &dataSourceName, const QString &valueName)
{
    return profileString(dataSourceName.toLocal8Bit().constData(),
            valueName.toLocal8Bit().constData(), "odbc.ini");
}

Result<QString> installedSqliteDriver()
{
    const QString listed = profileString("SQLite3", "Driver", "odbcinst.ini");
    if (listed.isEmpty())
        return Error {ErrorCode::DataSourceFailed,
                QStringLiteral("The SQLite ODBC driver is not installed: the ODBC driver "
                               "manager lists no driver \"SQLite3\". Install the package %1.")
                        .arg(sqliteDriverPackage())};
    QString library = listed;
    if (QFileInfo(listed).isRelative()) {
        // The driver list may name a library relative to the driver manager's own driver
        // folder, which a data-source entry cannot do: name the file found there.
        const QString folder = driverManagerLibraryFolder();
        // With the driver manager in "/x" and a listed "d.so", "/x/odbc/d.so" is tried before
        // "/x/d.so". If neither exists, the relative name is kept, and the check below, made
        // against the working folder, reports it.
        for (const QString &candidate :
                {folder + QStringLiteral("/odbc/") + listed, folder + QLatin1Char('/') + listed}) {
            if (!folder.isEmpty() && QFileInfo::exists(candidate)) {
                library = candidate;
                break;
            }
        }
    }
    if (!QFileInfo(library).isFile())
        return Error {ErrorCode::DataSourceFailed,
                QStringLiteral("The SQLite ODBC driver is not installed: its library \"%1\" is "
                               "missing. Install the package %2 again.")
                        .arg(library, sqliteDriverPackage())};
    return library;
}

namespace inifile {

namespace {

// A line is the byte range [begin, end). end excludes the '\n' but includes a '\r' before it.
struct Line
{
    qsizetype begin = 0;
    qsizetype end = 0; // at its '\n', or the end of the text
};

// "a\nb" gives {0,1} and {2,3}. A final '\n' starts no extra line, and empty text gives no lines.
QList<Line> linesOf(const QByteArray &text)
{
    QList<Line> lines;
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = text.indexOf('\n', begin);
        if (end < 0)
            end = text.size();
        lines.append({begin, end});
        begin = end + 1;
    }
    return lines;
}

QByteArray content(const QByteArray &text, const Line &line)
{
    return text.mid(line.begin, line.end - line.begin).trimmed();
}

std::optional<QString> sectionName(const QByteArray &text, const Line &line)
{
    const QByteArray c = content(text, line);
    const qsizetype close = c.lastIndexOf(']');
    // A header runs from '[' to the last ']': "[ Sales ] ; note" gives "Sales".
    if (!c.startsWith('[') || close < 0)
        return std::nullopt;
    return QString::fromLocal8Bit(c.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value line's name and value; none for a comment, a header or a line without "=".
std::optional<std::pair<QString, QString>> entry(const QByteArray &text, const Line &line)
{
    const QByteArray c = content(text, line);
    // The split is at the first '=': "a = b=c" gives name "a" and value "b=c".
    const qsizetype equals = c.indexOf('=');
    if (c.isEmpty() || c.startsWith('#') || c.startsWith(';') || c.startsWith('[') || equals < 0)
        return std::nullopt;
    return std::make_pair(QString::fromLocal8Bit(c.left(equals)).trimmed(),
            QString::fromLocal8Bit(c.mid(equals + 1)).trimmed());
}

// The section's header line and the line after its last one.
struct SectionLines
{
    qsizetype header = -1;
    qsizetype end = -1;
};

// Finds the first section of that name, ending at the next header of any name or at lines.size().
// Both fields stay -1 when there is none, and lines before the first header belong to no section.
SectionLines find(const QByteArray &text, const QList<Line> &lines, const QString &section)
{
    SectionLines found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(text, lines[i]);
        if (!name)
            continue;
        // This is checked before the name, so a repeated header of the same name also ends the
        // section.
        if (found.header >= 0)
            return {found.header, i};
        if (sameName(*name, section))
            found.header = i;
    }
    if (found.header >= 0)
        found.end = lines.size();
    return found;
}

// A line break in the style of the line given: CR LF where it ends with CR.
QByteArray lineBreakOf(const QByteArray &text, const Line &line)
{
    return line.end > line.begin && text.at(line.end - 1) == '\r' ? QByteArray("\r\n")
                                                                  : QByteArray("\n");
}

QByteArray appendedSection(QByteArray text, const QString &section, const QByteArray &body)
{
    // "x" becomes "x\n\n[s]\n" plus the body; empty text becomes "[s]\n" plus the body.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    if (!text.isEmpty())
        text += '\n';
    return text + '[' + section.toLocal8Bit() + "]\n" + body;
}

} // namespace

QByteArray setValue(
        const QByteArray &text, const QString &section, const QString &name, const QString &value)
{
    const QByteArray assignment = name.toLocal8Bit() + '=' + value.toLocal8Bit();
    const QList<Line> lines = linesOf(text);
    const SectionLines found = find(text, lines, section);
    if (found.header < 0)
        return appendedSection(text, section, assignment + '\n');

    const QByteArray lineBreak = lineBreakOf(text, lines[found.header]);
    qsizetype last = found.header; // the section's last line that is not blank
    for (qsizetype i = found.header + 1; i < found.end; ++i) {
        const Line &line = lines[i];
        // Only the first line of that name is replaced. A '\r' it ended with is put back, so a
        // CRLF line stays CRLF.
        if (const auto e = entry(text, line); e && sameName(e->first, name)) {
            const bool crlf = line.end > line.begin && text.at(line.end - 1) == '\r';
            QByteArray changed = text;
            return changed.replace(
                    line.begin, line.end - line.begin, crlf ? assignment + '\r' : assignment);
        }
        // Blank lines do not move last, so the new line goes before the blank lines that separate
        // this section from the next.
        if (!content(text, line).isEmpty())
            last = i;
    }
    // For "[a]\nx=1\n\n[b]\n", setting y to 2 gives last = 1 with its '\n' at 7, so "y=2\n" is
    // inserted at 8.
    const Line &after = lines[last];
    QByteArray changed = text;
    // A last line without a break gets one before the new line.
    if (after.end == text.size())
        return changed + lineBreak + assignment + lineBreak;
    return changed.insert(after.end + 1, assignment + lineBreak);
}

QByteArray ensureSection(const QByteArray &text, const QString &section)
{
    return hasSection(text, section) ? text : appendedSection(text, section, {});
}

QByteArray removeSection(const QByteArray &text, const QString &section)
{
    const QList<Line> lines = linesOf(text);
    const SectionLines found = find(text, lines, section);
    if (found.header < 0)
        return text;
    // The span runs to the next header's start, so comments just before that header go too. Only
    // the first section of that name is removed.
    const qsizetype begin = lines[found.header].begin;
    const qsizetype end = found.end < lines.size() ? lines[found.end].begin : text.size();
    QByteArray changed = text;
    return changed.remove(begin, end - begin);
}

bool hasSection(const QByteArray &text, const QString &section)
{
    return find(text, linesOf(text), section).header >= 0;
}

std::optional<QString> value(const QByteArray &text, const QString &section, const QString &name)
{
    const QList<Line> lines = linesOf(text);
    const SectionLines found = find(text, lines, section);
    // The header test makes the loop do nothing for a missing section. A line "x=" gives an empty
    // value, not none.
    for (qsizetype i = found.header + 1; found.header >= 0 && i < found.end; ++i) {
        if (const auto e = entry(text, lines[i]); e && sameName(e->first, name))
            return e->second;
    }
    return std::nullopt;
}

} // namespace inifile

} // namespace vornpro::odbcsetup
