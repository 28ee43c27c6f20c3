/*
 * Registers one factory for each of the four aid windows with the manager, under its form name.
 * Every call of a factory builds a new window bound to the manager that calls it.
 */
#include "labs/aids/LabAidWindows.h"

#include "labs/aids/FlashCardWindow.h"
#include "labs/aids/LabAnswerWindow.h"
#include "labs/aids/LabScoreWindow.h"
#include "labs/aids/NetworkDiagramWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerLabAidWindows(WindowManager &manager)
{
    manager.registerWindow(QStringLiteral("frmLabNetDgm"),
            [](WindowManager &m) { return new NetworkDiagramWindow(m); });
    manager.registerWindow(QStringLiteral("frmShowAnswer"),
            [](WindowManager &m) { return new LabAnswerWindow(m); });
    manager.registerWindow(QStringLiteral("frmFlashCard"),
            [](WindowManager &m) { return new FlashCardWindow(m); });
    manager.registerWindow(
            QStringLiteral("frmScore"), [](WindowManager &m) { return new LabScoreWindow(m); });
}

} // namespace vornpro
