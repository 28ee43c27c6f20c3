#pragma once

class QWidget;

namespace vornpro {

class WindowManager;

// Registers frmLabNetDgm, frmShowAnswer, frmFlashCard and frmScore with the manager.
void registerLabAidWindows(WindowManager &manager);

// Score Exit: shows the score of the exercise that has just ended. A score window of an earlier
// exercise that is still open shows the new exercise's caption and mark, not its old ones.
QWidget *showLabScore(WindowManager &manager);

} // namespace vornpro
