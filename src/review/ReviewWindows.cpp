#include "review/ReviewWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerReviewWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
