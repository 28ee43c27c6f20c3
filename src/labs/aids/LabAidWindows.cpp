#include "labs/aids/LabAidWindows.h"

#include "labs/aids/FlashCardWindow.h"
#include "labs/aids/LabAnswerWindow.h"
#include "labs/aids/LabScoreWindow.h"
#include "labs/aids/NetworkDiagramWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

namespace {
const QString scoreWindow = QStringLiteral("frmScore");
}

void registerLabAidWindows(WindowManager &manager)
{
    manager.registerWindow(QStringLiteral("frmLabNetDgm"),
            [](WindowManager &m) { return new NetworkDiagramWindow(m); });
    manager.registerWindow(QStringLiteral("frmShowAnswer"),
            [](WindowManager &m) { return new LabAnswerWindow(m); });
    manager.registerWindow(QStringLiteral("frmFlashCard"),
            [](WindowManager &m) { return new FlashCardWindow(m); });
    manager.registerWindow(scoreWindow, [](WindowManager &m) { return new LabScoreWindow(m); });
}

QWidget *showLabScore(WindowManager &manager)
{
    if (auto *earlier = manager.findAs<LabScoreWindow>(scoreWindow))
        earlier->showExercise();
    return manager.show(scoreWindow);
}

} // namespace vornpro
