/*
 * By default the frame's close button asks the attached manager to close this window by name. The
 * manager must be attached first.
 */
#include "shell/ManagedWindow.h"

#include "shell/WindowManager.h"

namespace vornpro {

void ManagedWindow::frameCloseRequested()
{
    m_manager->close(m_name);
}

} // namespace vornpro
