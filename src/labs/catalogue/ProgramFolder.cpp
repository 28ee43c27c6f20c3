/*
 * Picks the folder the program reads its lab database from. The executable's own folder wins
 * whenever the lab database lies there; otherwise the installed content folder is used if it
 * exists; failing both, the executable's folder is returned.
 */
#include "labs/catalogue/ProgramFolder.h"

#include "labs/catalogue/LabDataSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vornpro {

QString programFolder(const QString &executableFolder, const QString &installedContentFolder)
{
    const QDir beside(executableFolder);
    // A lab database beside the executable settles the answer even inside an installed tree.
    if (QFileInfo::exists(beside.filePath(labDatabaseFileName())))
        return executableFolder;
    const QString installed = QDir::cleanPath(beside.filePath(installedContentFolder));
    // An empty relative path names no installed layout, so it never counts, even if the joined
    // path is a folder.
    if (!installedContentFolder.isEmpty() && QFileInfo(installed).isDir())
        return installed;
    return executableFolder;
}

QString programFolder()
{
    return programFolder(
            QCoreApplication::applicationDirPath(), installedContentFolderFromProgram());
}

QString installedContentFolderFromProgram()
{
    // The path is fixed when the program is built, through the VORNPRO_CONTENT_FROM_PROGRAM macro.
    return QStringLiteral(VORNPRO_CONTENT_FROM_PROGRAM);
}

} // namespace vornpro
