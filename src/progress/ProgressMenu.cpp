/*
 * Registers the factories of the three Progress windows with the window manager and builds the
 * Progress menu, whose actions either open a window by name or export the history. The open
 * functions call WindowManager::show with a registered name and start the returned window's work
 * only when it casts to the expected class. exportHistory runs one pass through the shared history
 * session: it checks for an open error, reads the attempts, asks for a folder, confirms replacing
 * existing files and writes the two CSV files, ending with a message at the first failure or
 * refusal.
 */
#include "progress/ProgressMenu.h"

#include "platform/Dialogs.h"
#include "progress/HistoryExport.h"
#include "progress/HistorySession.h"
#include "progress/HistoryStore.h"
#include "progress/PracticeWindow.h"
#include "progress/ProgressWindow.h"
#include "progress/SectionPracticeDialog.h"
#include "shell/WindowManager.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

namespace vornpro::progress {

// Each factory ignores its manager argument and makes a new window; the three names must match the
// ones the open functions pass to show.
void registerProgressWindows(WindowManager &windows)
{
    windows.registerWindow(
            QStringLiteral("frmProgress"), [](WindowManager &) { return new ProgressWindow; });
    windows.registerWindow(
            QStringLiteral("frmPractice"), [](WindowManager &) { return new PracticeWindow; });
    windows.registerWindow(QStringLiteral("dlgPractiseSection"),
            [](WindowManager &) { return new SectionPracticeDialog; });
}

void addProgressMenu(QMenuBar *bar, WindowManager &windows)
{
    QMenu *menu = bar->addMenu(QStringLiteral("&Progress"));
    menu->setObjectName(QStringLiteral("mnuProgress"));
    const auto item = [menu](const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    // The window manager is the context object of the first three connections, so they end with
    // it; the export connection uses the menu bar instead.
    QObject::connect(item("mnuProgressReport", QStringLiteral("Progress &Report")),
            &QAction::triggered, &windows, [&windows] { openProgressReport(windows); });
    QObject::connect(item("mnuPractiseMissed", QStringLiteral("Practise &Missed Questions")),
            &QAction::triggered, &windows, [&windows] { openMissedPractice(windows); });
    QObject::connect(item("mnuPractiseSection", QStringLiteral("Practise by &Section...")),
            &QAction::triggered, &windows, [&windows] { openSectionPractice(windows); });
    QObject::connect(item("mnuExportHistory", QStringLiteral("&Export History...")),
            &QAction::triggered, bar, [&windows] { exportHistory(windows); });
}

void openProgressReport(WindowManager &windows)
{
    windows.show(QStringLiteral("frmProgress"));
}

void openMissedPractice(WindowManager &windows)
{
    // qobject_cast gives null when show returns nothing or another kind of widget, and then no
    // round is started.
    if (auto *practice
            = qobject_cast<PracticeWindow *>(windows.show(QStringLiteral("frmPractice"))))
        practice->startMissed();
}

void openSectionPractice(WindowManager &windows)
{
    if (auto *dialog = qobject_cast<SectionPracticeDialog *>(
                windows.show(QStringLiteral("dlgPractiseSection"))))
        dialog->loadSections();
}

void exportHistory(WindowManager &windows)
{
    HistorySession &history = HistorySession::of(windows);
    HistoryStore &store = history.store();
    // An error from opening the store stops the export before any read, with its description added
    // to the message.
    if (const Error &e = history.openError(); e.isError()) {
        Dialogs::message(QStringLiteral("The history cannot be exported. %1").arg(e.description),
                MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    // A read error is shown with the store's own description and nothing else.
    const Result<QList<AttemptRecord>> attempts = store.attempts(true);
    if (!attempts.ok()) {
        Dialogs::message(attempts.error().description, MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    // An empty history ends here, before any folder is asked for.
    if (attempts.value().isEmpty()) {
        Dialogs::message(QStringLiteral("There is no history to export yet: take an exam first."),
                MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    const QString folder = Dialogs::chooseFolder(
            QStringLiteral("Export History: choose a folder for the two CSV files"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // An empty path from the folder dialog ends the export without a message.
    if (folder.isEmpty())
        return;
    // The closing message reads paths[0] and paths[1], so filePaths must give at least two paths.
    const QStringList paths = HistoryExport::filePaths(folder);
    QStringList existing;
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            existing << QDir::toNativeSeparators(path);
    }
    // Only files that already exist are listed; one such file takes the singular wording, two read
    // "A and B already exist. Replace them?", and any answer but Yes ends the export.
    if (!existing.isEmpty()
            && Dialogs::message(
                       (existing.size() == 1 ? QStringLiteral("%1 already exists. Replace it?")
                                             : QStringLiteral("%1 already exist. Replace them?"))
                               .arg(existing.join(QStringLiteral(" and "))),
                       MessageButtons::YesNo, MessageIcon::Question)
                    != MessageAnswer::Yes)
        return;
    // A failed write shows its description and skips the success message.
    if (Error e = HistoryExport::writeFiles(attempts.value(), folder); e.isError()) {
        Dialogs::message(e.description, MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    Dialogs::message(
            QStringLiteral("The history was exported to:\r\n%1\r\n%2")
                    .arg(QDir::toNativeSeparators(paths[0]), QDir::toNativeSeparators(paths[1])),
            MessageButtons::Ok, MessageIcon::Information);
}

} // namespace vornpro::progress
