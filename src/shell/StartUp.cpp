/*
 * Creates the single WindowManager on first use and registers every window factory before anything
 * is shown. Form1 is registered first, then each area's windows. startUp sets the application's
 * name, version, desktop file name, icon and style, then shows Form1, which creates the manager if
 * it does not yet exist. releaseManager is added as a post routine, so the manager and its windows
 * are deleted while the application is being torn down.
 */
#include "shell/StartUp.h"

#include "exam/ExamWindows.h"
#include "labs/aids/LabAidWindows.h"
#include "labs/catalogue/LabCatalogueWindows.h"
#include "labs/catalogue/ProgramFolder.h"
#include "labs/console/LabConsoleWindows.h"
#include "platform/AppInfo.h"
#include "platform/PaintedIconsStyle.h"
#include "platform/ProgramEmblem.h"
#include "progress/ProgressMenu.h"
#include "results/ResultsWindows.h"
#include "review/ReviewWindows.h"
#include "shell/HelpWindows.h"
#include "shell/MainWindow.h"
#include "shell/WindowManager.h"

#include <QApplication>

namespace vornpro {

namespace {
// Null until the first windowManager call, and again after release.
WindowManager *theManager = nullptr;

// The windows go while the application still stands, before its own teardown.
void releaseManager()
{
    delete theManager;
    theManager = nullptr;
}
} // namespace

WindowManager &windowManager()
{
    if (!theManager) {
        theManager = new WindowManager;
        // The routine runs when the QCoreApplication is destroyed, so the first call needs an
        // application object to exist.
        qAddPostRoutine(releaseManager);
        theManager->registerWindow(
                QStringLiteral("Form1"), [](WindowManager &m) { return new MainWindow(m); });
        registerExamWindows(*theManager);
        registerResultsWindows(*theManager);
        registerReviewWindows(*theManager);
        registerHelpWindows(*theManager);
        // The lab catalogue receives the program folder at registration.
        registerLabCatalogueWindows(*theManager, programFolder());
        registerLabConsoleWindows(*theManager);
        registerLabAidWindows(*theManager);
        progress::registerProgressWindows(*theManager);
    }
    return *theManager;
}

void startUp()
{
    QApplication::setApplicationName(QStringLiteral("vornpro"));
    // Builds "major.minor.patch" from the three build-time version macros.
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(VORNPRO_VERSION_MAJOR)
                                                .arg(VORNPRO_VERSION_MINOR)
                                                .arg(VORNPRO_VERSION_PATCH));
    QGuiApplication::setDesktopFileName(appId());
    QApplication::setWindowIcon(programIcon());
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new PaintedIconsStyle);
    windowManager().show(QStringLiteral("Form1"));
}

} // namespace vornpro
