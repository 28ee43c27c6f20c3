/*
 * Keeps at most one widget per registered name, made on demand by that name's factory. Windows are
 * held through QPointer, so a window deleted elsewhere simply reads as absent. load creates and
 * tags a window, and show, hide and find build on it. close and release both go through destroy,
 * which runs a ManagedWindow's unload and defers deletion. The event filter turns a frame close
 * into the window's own request or into a close by name.
 */
#include "shell/WindowManager.h"

#include "shell/ManagedWindow.h"

#include <QCloseEvent>

namespace vornpro {

WindowManager::WindowManager(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("WindowManager"));
}

WindowManager::~WindowManager()
{
    // Windows still standing when the manager goes are deleted at once, not deferred; entries
    // whose widget is already gone give null, which delete ignores.
    for (const QPointer<QWidget> &w : std::as_const(m_windows))
        delete w.data();
}

void WindowManager::registerWindow(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool WindowManager::isRegistered(const QString &name) const
{
    return m_factories.contains(name);
}

QWidget *WindowManager::load(const QString &name)
{
    if (QWidget *existing = find(name))
        return existing;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend())
        return nullptr;
    QWidget *window = (*factory)(*this);
    if (!window)
        return nullptr;
    window->setObjectName(name);
    // Only ManagedWindow subclasses get the manager and their name; other widgets are kept as they
    // are.
    if (auto *managed = dynamic_cast<ManagedWindow *>(window)) {
        managed->m_manager = this;
        managed->m_name = name;
    }
    window->installEventFilter(this);
    m_windows.insert(name, window);
    return window;
}

QWidget *WindowManager::show(const QString &name)
{
    QWidget *window = load(name);
    if (!window)
        return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowManager::hide(const QString &name)
{
    if (QWidget *window = find(name))
        window->hide();
}

void WindowManager::close(const QString &name)
{
    destroy(name);
}

void WindowManager::release(const QString &name)
{
    destroy(name);
    m_variables.remove(name);
}

QWidget *WindowManager::find(const QString &name) const
{
    return m_windows.value(name).data();
}

bool WindowManager::isVisible(const QString &name) const
{
    const QWidget *window = find(name);
    return window && window->isVisible();
}

void WindowManager::destroy(const QString &name)
{
    QPointer<QWidget> window = m_windows.take(name);
    if (!window)
        return;
    if (auto *managed = dynamic_cast<ManagedWindow *>(window.data()))
        managed->unload();
    // unload may have deleted the window, so the QPointer is checked again before the widget is
    // touched.
    if (!window)
        return;
    window->removeEventFilter(this);
    window->hide();
    // The window may be closing itself from one of its own handlers: let that handler return
    // before the controls go. Its name is freed at once, so a new one can be created meanwhile.
    window->setObjectName(QString());
    window->deleteLater();
}

bool WindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        auto *window = qobject_cast<QWidget *>(watched);
        const QString name = window ? window->objectName() : QString();
        // Only the window stored under its own object name is handled; a window already renamed by
        // destroy, and any other widget, pass through.
        if (window && m_windows.value(name) == window) {
            // Ignoring the event stops the frame from closing on its own; the window's
            // frameCloseRequested, or close by name, decides instead.
            event->ignore();
            if (auto *managed = dynamic_cast<ManagedWindow *>(window))
                managed->frameCloseRequested();
            else
                close(name);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vornpro
