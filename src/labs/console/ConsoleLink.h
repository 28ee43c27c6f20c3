#pragma once

#include "labs/console/ConsoleEngine.h"

#include <QList>
#include <QString>

namespace vornpro {

class WindowManager;

// What the lab aids need of the console window frmLabPractise. The aids reach the console only
// by its name through the window manager and this interface, so that they never depend on how
// the console is built. Texts are the console's own: lines separated by CR LF.
class ConsoleLink
{
public:
    virtual ~ConsoleLink() = default;

    virtual QString consoleText() const = 0;
    virtual void replaceConsoleText(const QString &text) = 0;
    // Keystrokes handled like the user's own keys, after the current one.
    virtual void sendConsoleKeys(const QList<ConsoleKey> &keys) = 0;
    // Gives the console text box txtRC the keyboard focus.
    virtual void focusConsole() = 0;
};

// The console window's link, or nullptr when no console window is open.
ConsoleLink *findConsoleLink(WindowManager &manager);

// Enables the console window again (an aid disables it while it is open).
void enableConsole(WindowManager &manager);

// Enables the console window and gives txtRC the focus: what every aid does when it closes.
void giveConsoleBack(WindowManager &manager);

} // namespace vornpro
