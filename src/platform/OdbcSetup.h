#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vornpro::odbcsetup {

// The user data-source file the ODBC driver manager reads: $ODBCINI when it is set, else
// .odbc.ini in the home folder of the user's account (the driver manager does not look at
// $HOME).
QString userDataSourceFile();

// The driver manager keeps what it has read from its settings files for a while. After a
// settings file has been changed, this makes it read them afresh, so that the next connection
// sees the change.
void forgetCachedSettings();

// A value of a data source as the driver manager finds it (user file first, then the system's);
// empty when there is none.
QString dataSourceValue(const QString &dataSourceName, const QString &valueName);

// The Debian package that provides the SQLite ODBC driver.
inline QString sqliteDriverPackage()
{
    return QStringLiteral("libsqliteodbc");
}

// The library of the installed SQLite ODBC driver ("SQLite3" in the driver manager's list of
// drivers), as an absolute path; an error saying which package provides it when the driver is
// not installed.
Result<QString> installedSqliteDriver();

// Editing of an ODBC settings file (an ini file of [section] headers and "name = value"
// lines) that keeps every byte outside what it changes, comments and spacing included. Section
// and value names are compared without regard to case, as the driver manager compares them.
namespace inifile {

// Sets the value in the section, replacing the line of its first occurrence or adding a line
// at the end of the section; a missing section is added at the end of the text.
QByteArray setValue(
        const QByteArray &text, const QString &section, const QString &name, const QString &value);

// Adds an empty section at the end unless the text has one of that name.
QByteArray ensureSection(const QByteArray &text, const QString &section);

// Removes the section with its header and lines, up to the next section.
QByteArray removeSection(const QByteArray &text, const QString &section);

bool hasSection(const QByteArray &text, const QString &section);

// The value of the first line of that name in the section; none when there is no such line.
std::optional<QString> value(const QByteArray &text, const QString &section, const QString &name);

} // namespace inifile

} // namespace vornpro::odbcsetup
