#pragma once

namespace vornpro {

class WindowManager;

// Registers the help windows Form31 to Form34 and the about box frmAbout with the manager.
void registerHelpWindows(WindowManager &manager);

} // namespace vornpro
