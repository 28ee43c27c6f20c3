#pragma once

#include "progress/BankReader.h"
#include "progress/HistoryStore.h"
#include "progress/LeitnerSchedule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

namespace vornpro::progress {

// Which questions a practice round asks, and in which order.
namespace PracticeSelection {

// The cards due today: the longest overdue first, then the lower box, then by exam and ID.
QList<QuestionRef> dueQuestions(const QList<ScheduleCard> &cards, const QDate &today);

// The questions of the chosen sections, at most count of them: those not seen for the longest
// come first (never seen before any seen; compared by day), and among those seen on the same
// day the most often missed; then by exam and ID.
QList<QuestionRef> sectionQuestions(const QList<SectionQuestion> &questions,
        const QSet<int> &categories, const QHash<QuestionRef, QuestionHistory> &histories,
        int count);

} // namespace PracticeSelection

} // namespace vornpro::progress
