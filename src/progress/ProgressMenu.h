#pragma once

class QMenuBar;

namespace vornpro {
class WindowManager;
}

namespace vornpro::progress {

// The windows of the Progress menu: frmProgress, frmPractice and dlgPractiseSection.
void registerProgressWindows(WindowManager &windows);

// Adds mnuProgress "&Progress" after the menus already in the bar, with its four items.
void addProgressMenu(QMenuBar *bar, WindowManager &windows);

void openProgressReport(WindowManager &windows);
void openMissedPractice(WindowManager &windows);
void openSectionPractice(WindowManager &windows);
// Asks for a folder and writes the two CSV files of the history into it.
void exportHistory(WindowManager &windows);

} // namespace vornpro::progress
