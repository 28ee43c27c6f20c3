#pragma once

#include <QString>

namespace vornpro {

// "The program's folder": where the program takes the lab database and the logo from.
// In a build folder they lie beside the executable, and that stays the answer whenever the lab
// database is there. An installed executable lies in <prefix>/libexec/tessaron while its content
// lies in the package's data folder; installedContentFolder is that folder relative to the
// executable's, so that the whole tree can move to another prefix. Without either, the
// executable's folder, where a missing lab database is reported as before.
QString programFolder(const QString &executableFolder, const QString &installedContentFolder);

// The same for this program, with the relative path of its own installed layout.
QString programFolder();

// The relative path from the installed executable's folder to the package's data folder.
QString installedContentFolderFromProgram();

} // namespace vornpro
