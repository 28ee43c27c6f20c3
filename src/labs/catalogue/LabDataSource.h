#pragma once

#include <QString>

namespace vornpro {

// The lab database file, beside the program; it is never opened by this path, only through the
// data source that points at it.
inline QString labDatabaseFileName()
{
    return QStringLiteral("commandsbackup_vorn.mdb");
}

// Registers the lab data source for the current user and sets the three globals of the lab
// record that go with it (LabDataSourceName, LabDataSourcePassword, LogoPicturePath). Runs at
// every load of the simulator window. Like the registry calls it makes, it reports nothing: a
// registration that did not take shows up when a connection cannot be made.
void registerLabDataSource(const QString &programFolder);

// Path of the installed SQLite ODBC driver ("SQLite3" in the driver manager's list), made
// absolute when the list names it relative to the driver manager's library folder; empty when
// the driver is not installed.
QString installedSqliteDriverPath();

} // namespace vornpro
