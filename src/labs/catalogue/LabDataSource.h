#pragma once

#include "platform/Error.h"

#include <QString>

namespace vornpro {

// The lab database file, beside the program; it is never opened by this path, only through the
// data source that points at it.
inline QString labDatabaseFileName()
{
    return QStringLiteral("commandsbackup_vorn.mdb");
}

// Where a lab content file the program names itself (the lab database, the logo) is looked
// for: in the program's folder.
QString labContentPath(const QString &programFolder, const QString &fileName);

// Registers the lab data source for the current user and sets the three globals of the lab
// record that go with it (LabDataSourceName, LabDataSourcePassword, LogoPicturePath). Runs at
// every load of the simulator window. A data source that cannot be registered as it must be
// (no SQLite ODBC driver installed, the user's data-source file not writable) is an error
// saying so: a connection would otherwise reach no database, or another copy's.
Error registerLabDataSource(const QString &programFolder);

} // namespace vornpro
