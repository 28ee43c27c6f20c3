#pragma once

class QWidget;

namespace vornpro {

class WindowManager;

// Registers the console window frmLabPractise with the manager.
void registerLabConsoleWindows(WindowManager &manager);

// Opens the console on the sublab named by CurrentSublabName. A console already open, and any
// lab aid it has open, is closed first: choosing a sublab always starts that sublab afresh.
// Returns the console, or nullptr when its loading failed (the failure has been reported).
QWidget *showLabConsole(WindowManager &manager);

} // namespace vornpro
