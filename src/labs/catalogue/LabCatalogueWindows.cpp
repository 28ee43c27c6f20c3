#include "labs/catalogue/LabCatalogueWindows.h"

#include "labs/catalogue/SimulatorWindow.h"
#include "shell/WindowManager.h"

#include <QCoreApplication>

#include <memory>

namespace vornpro {

void registerLabCatalogueWindows(WindowManager &manager, const QString &programFolder)
{
    manager.registerWindow(QStringLiteral("frmMain"), [programFolder](WindowManager &) {
        auto window = std::make_unique<SimulatorWindow>(
                programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
        // A load that failed has shown its report and ended the program; where the ending
        // returns, no half-built window is left behind.
        return window->load() ? static_cast<QWidget *>(window.release()) : nullptr;
    });
}

} // namespace vornpro
