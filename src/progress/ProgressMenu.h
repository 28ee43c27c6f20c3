#pragma once

#include <QString>

#include <functional>

class QMenuBar;
class QWidget;

namespace vornpro {
class WindowManager;
}

namespace vornpro::progress {

// The windows of the Progress menu: frmProgress, frmPractice and dlgPractiseSection.
void registerProgressWindows(WindowManager &windows);

// Adds mnuProgress "&Progress" after the menus already in the bar, with its four items, and
// registers the windows they open if the manager does not know them yet.
void addProgressMenu(QMenuBar *bar, WindowManager &windows);

void openProgressReport(WindowManager &windows);
void openMissedPractice(WindowManager &windows);
void openSectionPractice(WindowManager &windows);
// Asks for a folder and writes the two CSV files of the history into it.
void exportHistory(WindowManager &windows, QWidget *parent);

// The folder dialog of the export; a test gives its own answer (empty: cancelled).
using FolderChooser = std::function<QString(QWidget *parent)>;
void setExportFolderChooser(FolderChooser chooser);

} // namespace vornpro::progress
