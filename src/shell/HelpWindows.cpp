#include "shell/HelpWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerHelpWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
