/*
 * Looks up the console window frmLabPractise by name through the window manager, to enable it or
 * reach its ConsoleLink; each helper does nothing further when no such window is open.
 */
#include "labs/console/ConsoleLink.h"

#include "shell/WindowManager.h"

namespace vornpro {

namespace {
const QString consoleWindow = QStringLiteral("frmLabPractise");
}

ConsoleLink *findConsoleLink(WindowManager &manager)
{
    return dynamic_cast<ConsoleLink *>(manager.find(consoleWindow));
}

void enableConsole(WindowManager &manager)
{
    if (QWidget *console = manager.find(consoleWindow))
        console->setEnabled(true);
}

void giveConsoleBack(WindowManager &manager)
{
    enableConsole(manager);
    if (ConsoleLink *link = findConsoleLink(manager))
        link->focusConsole();
}

} // namespace vornpro
