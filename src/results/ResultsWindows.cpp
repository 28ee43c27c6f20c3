#include "results/ResultsWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerResultsWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
