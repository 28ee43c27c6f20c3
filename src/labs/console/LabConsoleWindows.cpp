#include "labs/console/LabConsoleWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerLabConsoleWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
