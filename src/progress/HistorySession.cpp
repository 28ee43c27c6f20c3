/*
 * Keeps one HistoryStore for the run and a queue of attempts not yet saved; store() reopens the
 * file when needed, and saveKept() drains the queue through it.
 */
#include "progress/HistorySession.h"

#include "progress/HistoryStore.h"
#include "shell/WindowManager.h"

namespace vornpro::progress {

HistorySession::HistorySession() = default;
HistorySession::~HistorySession() = default;

HistorySession &HistorySession::of(WindowManager &windows)
{
    return windows.variables<HistorySession>(QStringLiteral("frmProgress"));
}

HistoryStore &HistorySession::store()
{
    // Reopens when there is no store, the store says it is not open, or the default path has
    // changed. The old store is destroyed first, so its connection is closed before the new one
    // opens.
    if (!m_store || !m_store->isOpen() || m_store->filePath() != HistoryStore::defaultFilePath()) {
        m_store.reset();
        m_store = std::make_unique<HistoryStore>();
        m_openError = m_store->open();
    }
    return *m_store;
}

void HistorySession::keep(AttemptRecord attempt)
{
    m_kept.append(std::move(attempt));
}

Error HistorySession::saveKept()
{
    HistoryStore &history = store();
    if (m_openError.isError() && !m_kept.isEmpty()) {
        m_failure = m_openError;
        return m_failure;
    }
    while (!m_kept.isEmpty()) {
        if (Error e = history.recordAttempt(m_kept.first()); e.isError()) {
            m_failure = e;
            return e;
        }
        // An attempt is dropped only after it is saved, so a later call cannot save it twice.
        m_kept.removeFirst();
    }
    m_failure = {};
    return {};
}

} // namespace vornpro::progress
