#pragma once

#include <QString>

namespace vornpro {

class WindowManager;

// Registers the simulator window frmMain with the manager. The lab database and the logo are
// looked for in the program's folder: the executable's folder unless another is given.
void registerLabCatalogueWindows(WindowManager &manager, const QString &programFolder = QString());

} // namespace vornpro
