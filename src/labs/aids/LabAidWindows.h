#pragma once

namespace vornpro {

class WindowManager;

// Registers frmLabNetDgm, frmShowAnswer, frmFlashCard and frmScore with the manager. The
// console opens them by these names.
void registerLabAidWindows(WindowManager &manager);

} // namespace vornpro
