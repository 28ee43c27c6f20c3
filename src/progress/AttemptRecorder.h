#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"
#include "progress/BankReader.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace vornpro {
struct ExamScore;
struct ExamState;
class WindowManager;
} // namespace vornpro

namespace vornpro::progress {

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

// Records one attempt in the history of this run: reads the exam's drawn questions from the
// question bank, builds the attempt and saves it after any kept back. A failure keeps it back.
Error recordAttempt(WindowManager &windows, int exam, const QString &candidate,
        const ExamScore &score, const ExamObservations &seen);

// Called when the score sheet has computed its result: records the exam that the exam window
// ran, if any. It shows nothing and changes nothing of the exam windows or the question bank;
// a failure is kept for the progress window to show.
void recordExamAttempt(const ExamState &state, const ExamScore &score);

} // namespace vornpro::progress
