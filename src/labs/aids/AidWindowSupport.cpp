/*
 * Helpers shared by the aid windows: a fixed frame with only a title and a close button, a
 * fixed-size logo label, CRLF-to-newline conversion for shown text, a warning when the lab
 * database cannot be read, and a close that waits until the window's creation is over.
 */
#include "labs/aids/AidWindowSupport.h"

#include "platform/Dialogs.h"
#include "shell/WindowManager.h"

#include <QLabel>
#include <QWidget>

namespace vornpro {

void setFixedAidFrame(QWidget *window)
{
    // Replacing the flags with CustomizeWindowHint plus only these hints leaves out the minimise
    // and maximise buttons; the fixed-size hint takes effect only on Windows.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

QLabel *makeLogoBox(QWidget *window)
{
    auto *logo = new QLabel(window);
    logo->setObjectName(QStringLiteral("Picture1"));
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return logo;
}

QString shownText(const QString &crlfText)
{
    // The text is copied before replacing. For example, "a\r\nb" becomes "a\nb", while a lone "\r"
    // is left as it is.
    return QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void reportLabDatabaseUnreadable(const QString &what, const QString &reason)
{
    Dialogs::message(QStringLiteral("%1 cannot be shown, because the lab database cannot be "
                                    "read.\n\n%2")
                             .arg(what, reason),
            MessageButtons::Ok, MessageIcon::Warning);
}

void closeWhenCreated(WindowManager &manager, QWidget *window)
{
    // The queued call runs only once control returns to the event loop, after the creating code
    // has finished. Qt drops it if the window is deleted first, and the manager must still exist
    // when it runs because it is captured by reference.
    QMetaObject::invokeMethod(
            window,
            [&manager, window] {
                // The manager names the window once its creation is over.
                if (manager.find(window->objectName()) == window)
                    manager.close(window->objectName());
            },
            Qt::QueuedConnection);
}

} // namespace vornpro
