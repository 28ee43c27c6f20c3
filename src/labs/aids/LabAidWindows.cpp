#include "labs/aids/LabAidWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerLabAidWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
