#pragma once

namespace vornpro {

class WindowManager;

// Registers frmLabNetDgm, frmShowAnswer, frmFlashCard and frmScore with the manager.
void registerLabAidWindows(WindowManager &manager);

} // namespace vornpro
