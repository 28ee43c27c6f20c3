#pragma once

namespace vornpro {

class WindowManager;

// Registers the simulator window frmMain with the manager.
void registerLabCatalogueWindows(WindowManager &manager);

} // namespace vornpro
