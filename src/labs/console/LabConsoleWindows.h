#pragma once

namespace vornpro {

class WindowManager;

// Registers the console window frmLabPractise with the manager. Showing it loads the sublab
// named by CurrentSublabName; closing it closes the lab aids opened from it.
void registerLabConsoleWindows(WindowManager &manager);

} // namespace vornpro
