#include "labs/catalogue/LabCatalogueWindows.h"

#include "shell/WindowManager.h"

namespace vornpro {

void registerLabCatalogueWindows(WindowManager &manager)
{
    Q_UNUSED(manager);
}

} // namespace vornpro
