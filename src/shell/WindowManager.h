#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace vornpro {

// Owns every window by name and gives the four verbs the windows rely on:
// show (create if missing, which runs its load steps; make visible; bring to the front),
// hide (contents, current rows and timers stay), close (unload steps, controls destroyed, the
// window's own variables kept for its next load) and release (everything discarded).
// Each window exists at most once. Windows ask the manager for each other by name.
class WindowManager : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *(WindowManager &)>;

    explicit WindowManager(QObject *parent = nullptr);
    ~WindowManager() override;

    void registerWindow(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;

    // Returns the window shown, or nullptr when no window of that name is registered.
    QWidget *show(const QString &name);
    // Creates the window (running its load steps) without showing it.
    QWidget *load(const QString &name);
    void hide(const QString &name);
    void close(const QString &name);
    void release(const QString &name);

    QWidget *find(const QString &name) const;
    template<class T>
    T *findAs(const QString &name) const
    {
        return qobject_cast<T *>(find(name));
    }
    bool isVisible(const QString &name) const;

    // The window's own variables: they outlive close and go with release.
    template<class T>
    T &variables(const QString &name)
    {
        std::shared_ptr<void> &slot = m_variables[name];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T *>(slot.get());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void destroy(const QString &name);

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
    QHash<QString, std::shared_ptr<void>> m_variables;
};

} // namespace vornpro
