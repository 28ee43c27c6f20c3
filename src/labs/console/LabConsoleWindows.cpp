#include "labs/console/LabConsoleWindows.h"

#include "labs/console/LabConsoleWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerLabConsoleWindows(WindowManager &manager)
{
    const QString name = QStringLiteral("frmLabPractise");
    manager.registerWindow(name, [name](WindowManager &m) -> QWidget * {
        auto *window = new LabConsoleWindow(m.variables<LabConsoleVariables>(name));
        // A failed loading has shown its report; the window closes before it is ever shown.
        if (!window->loadExercise()) {
            delete window;
            return nullptr;
        }
        return window;
    });
}

} // namespace vornpro
