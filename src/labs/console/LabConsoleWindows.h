#pragma once

namespace vornpro {

class WindowManager;

// Registers the console window frmLabPractise with the manager.
void registerLabConsoleWindows(WindowManager &manager);

} // namespace vornpro
