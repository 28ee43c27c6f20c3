/*
 * Gives the window manager a factory for Form3 and one for each wrong-answer layout; each lambda
 * keeps a reference into the static layout table, which outlives it.
 */
#include "results/ResultsWindows.h"

#include "results/ScoreSheet.h"
#include "results/WrongAnswerWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerResultsWindows(WindowManager &manager)
{
    manager.registerWindow(QStringLiteral("Form3"), [](WindowManager &) { return new ScoreSheet; });
    for (const WrongAnswerWindowLayout &layout : wrongAnswerWindowLayouts())
        manager.registerWindow(QString::fromLatin1(layout.windowName),
                [&layout](WindowManager &) { return new WrongAnswerWindow(layout); });
}

} // namespace vornpro
