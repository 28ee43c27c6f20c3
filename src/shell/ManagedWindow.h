#pragma once

#include <QString>

namespace vornpro {

class WindowManager;

// What the window manager needs of a window beyond QWidget. A window class inherits it next to
// its Qt base; the manager attaches itself before the window is first shown.
class ManagedWindow
{
public:
    virtual ~ManagedWindow() = default;

    // Unload steps, run by close and release before the controls are destroyed.
    virtual void unload() { }

    // The window frame's close button (or Alt+F4). By default the window closes, as by the
    // manager's close; windows with other needs override it.
    virtual void frameCloseRequested();

    WindowManager &manager() const { return *m_manager; }
    const QString &windowName() const { return m_name; }

private:
    friend class WindowManager;
    WindowManager *m_manager = nullptr;
    QString m_name;
};

} // namespace vornpro
