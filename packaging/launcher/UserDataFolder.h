#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::launcher {

struct CopyFailure
{
    QString file; // relative to the data folder
    QString reason;
};

// What preparing a user's data folder did.
struct Preparation
{
    QString folder;
    // Empty when the folder exists or was made; otherwise why the program cannot use it.
    QString folderProblem;
    // Set when the shipped content could not be read at all.
    QString contentProblem;
    QStringList copied; // relative to the data folder, in copying order
    QList<CopyFailure> failed;

    bool folderUsable() const { return folderProblem.isEmpty(); }
    bool complete() const { return folderUsable() && contentProblem.isEmpty() && failed.isEmpty(); }
};

// Gives a user a data folder of their own, made from the shipped content: every shipped file the
// folder lacks is copied in, keeping its sub-folder, and becomes the user's to write. A file or
// link the user already has under that name is never replaced, so marks survive every start.
// Shipped files named in readInPlace (relative paths) are left out: the program reads them from
// the shipped folder.
Preparation prepareUserDataFolder(
        const QString &shippedFolder, const QString &userFolder, const QStringList &readInPlace);

// The account of a preparation that did not go through completely, for the user: which files
// are missing and why, and that nothing of theirs was touched. Empty for a complete one.
QString problemReport(const Preparation &preparation);

} // namespace vornpro::launcher
