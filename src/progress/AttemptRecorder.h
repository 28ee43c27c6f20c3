#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"
#include "progress/BankReader.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace vornpro {
struct ExamScore;
struct ExamState;
class WindowManager;
} // namespace vornpro

namespace vornpro::progress {

class HistoryStore;

// What was seen of an exam in the exam window.
struct ExamObservations
{
    QDateTime started;
    QDateTime ended;
    int secondsUsed = 0;
    QHash<qint32, int> secondsPerQuestion;
    QSet<qint32> answersShown;
};

// The attempt as the history keeps it: the score and the sections as the score sheet worked
// them out, and one result per drawn question, right when every mark equals the key.
AttemptRecord buildAttempt(int exam, const QString &candidate, const ExamScore &score,
        const QList<DrawnQuestion> &drawn, const ExamObservations &seen);

// Attempts that could not be saved and the reason, kept with the progress window's own
// variables for as long as the program runs, and saved with the next attempt or when the
// progress window opens.
struct UnsavedHistory
{
    QList<AttemptRecord> attempts;
    Error failure; // the last failure to save; none once everything is saved
    QStringList notes; // attempts kept with less than usual, and why
};

UnsavedHistory &unsavedHistory(WindowManager &windows);

// Saves the attempts kept back, oldest first; stops at the first that still fails.
Error saveUnsaved(WindowManager &windows, HistoryStore &store);

// Records one attempt in the history: reads the exam's drawn questions from the question bank,
// builds the attempt and saves it after any kept back. A failure keeps it back.
Error recordAttempt(WindowManager &windows, int exam, const QString &candidate,
        const ExamScore &score, const ExamObservations &seen);

// Called when the score sheet has computed its result: records the exam that the exam window
// ran, if any. It shows nothing and changes nothing of the exam windows or the question bank;
// a failure is kept for the progress window to show.
void recordExamAttempt(const ExamState &state, const ExamScore &score);

} // namespace vornpro::progress
