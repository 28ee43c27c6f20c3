#include "shell/HelpWindows.h"

#include "shell/AboutBox.h"
#include "shell/HelpTextWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerHelpWindows(WindowManager &manager)
{
    for (const HelpWindowDescriptor &help : helpWindowDescriptors())
        manager.registerWindow(
                help.windowName, [help](WindowManager &) { return new HelpTextWindow(help); });
    // Standing over the main window, the box gets no task-bar entry of its own.
    manager.registerWindow(QStringLiteral("frmAbout"),
            [](WindowManager &m) { return new AboutBox(m.find(QStringLiteral("Form1"))); });
}

} // namespace vornpro
