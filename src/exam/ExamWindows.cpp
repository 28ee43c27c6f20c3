#include "exam/ExamWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerExamWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
