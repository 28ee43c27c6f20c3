#pragma once

#include "LabContent.h"

#include <QString>
#include <QStringList>

namespace vornpro::labcontent {

// One sublab typed through the console engine by a learner who makes no mistake: every
// expected command in order, each at the prompt the console shows, moving to the device of each
// instruction through the network diagram's device switch.
struct SublabReplay
{
    QString sublab;
    bool completed = false; // the console shows "DONE!" and takes no more input
    QString mark; // as the lab score window shows it
    int commandsTyped = 0;
    int deviceSwitches = 0;
    QStringList messages; // message boxes shown on the way
    QString failure; // what stopped the replay, empty when it went through
    QString transcript; // the console text at the end

    bool proved() const { return failure.isEmpty() && completed && mark == QLatin1String("10"); }
};

// How the console reads the lab database during a replay: the file itself, with the program's
// SQL texts, or, as the program does, through the ODBC data source that the simulator window
// registers for the current user (then the file must be named commandsbackup_vorn.mdb).
enum class LabAccess { File, DataSource };

// Replays the sublab named sublabName of the lab database at databasePath. content is the same
// database as readLabDatabase() gives it; it says which commands to type. The logo is looked for
// beside the database, where the program's working folder has it.
SublabReplay replaySublab(const QString &databasePath, const LabContent &content,
        const QString &sublabName, LabAccess access = LabAccess::File);

// Every sublab of the database, in content order.
QList<SublabReplay> replayLabDatabase(
        const QString &databasePath, const LabContent &content, LabAccess access = LabAccess::File);

} // namespace vornpro::labcontent
