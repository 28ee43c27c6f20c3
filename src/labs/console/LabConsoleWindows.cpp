#include "labs/console/LabConsoleWindows.h"

#include "labs/console/LabConsoleWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerLabConsoleWindows(WindowManager &manager)
{
    manager.registerWindow(QStringLiteral("frmLabPractise"), [](WindowManager &) -> QWidget * {
        auto *window = new LabConsoleWindow;
        // A failed loading has shown its report; the window closes before it is ever shown.
        if (!window->loadExercise()) {
            delete window;
            return nullptr;
        }
        return window;
    });
}

QWidget *showLabConsole(WindowManager &manager)
{
    for (const char *aid : {"frmLabNetDgm", "frmShowAnswer", "frmFlashCard"})
        manager.close(QString::fromLatin1(aid));
    manager.close(QStringLiteral("frmLabPractise"));
    return manager.show(QStringLiteral("frmLabPractise"));
}

} // namespace vornpro
