#include "platform/ProgramLifetime.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace vornpro {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void endProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    // Leaving through exit() runs no more handlers of any window, even from inside a modal box.
    std::exit(0);
}

void setEndProgramHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

} // namespace vornpro
