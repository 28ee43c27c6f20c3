#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace vornpro {
class WindowManager;
}

namespace vornpro::progress {

class HistoryStore;

// The history as one run of the program uses it, kept with the progress window's own variables,
// which last as long as the program: one history store held open, so that recording an attempt
// does not wait for the file to be opened and synced on every close, and the attempts that
// could not be saved, with the reason, until they can be.
class HistorySession
{
public:
    HistorySession();
    ~HistorySession();

    static HistorySession &of(WindowManager &windows);

    // The store of the user's data folder, opened on first use; opened again after a failure
    // or when the data folder has moved.
    HistoryStore &store();
    const Error &openError() const { return m_openError; }

    // Keeps an attempt back until saveKept() can save it.
    void keep(AttemptRecord attempt);
    // Saves the attempts kept back, oldest first; stops at the first that still fails.
    Error saveKept();
    const QList<AttemptRecord> &kept() const { return m_kept; }
    // Why the attempts kept back could not be saved.
    const Error &failure() const { return m_failure; }

    // Attempts saved with less than usual, and why.
    QStringList notes;

private:
    std::unique_ptr<HistoryStore> m_store;
    Error m_openError;
    QList<AttemptRecord> m_kept;
    Error m_failure;
};

} // namespace vornpro::progress
