/*
 * Orders questions for the two kinds of practice round. dueQuestions keeps only the schedule cards
 * LeitnerSchedule counts as due and sorts them. sectionQuestions filters the bank's questions by
 * category, ranks them by the candidate's history and cuts the list to the requested size. Both
 * use exam then ID as the last tie-breaker, so the same input always gives the same order.
 */
#include "progress/PracticeSelection.h"

#include <algorithm>
#include <tuple>

namespace vornpro::progress::PracticeSelection {

namespace {

bool byExamAndId(const QuestionRef &a, const QuestionRef &b)
{
    // Compares by exam first and then by ID, so (2, 1) comes before (3, 0).
    return std::tie(a.exam, a.id) < std::tie(b.exam, b.id);
}

} // namespace

QList<QuestionRef> dueQuestions(const QList<ScheduleCard> &cards, const QDate &today)
{
    QList<ScheduleCard> due;
    for (const ScheduleCard &card : cards) {
        if (LeitnerSchedule::isDue(card, today))
            due.append(card);
    }
    // Card A due on the 3rd comes before card B due on the 5th. If both are due on the 5th, the
    // card in box 1 comes before the card in box 2.
    std::sort(due.begin(), due.end(), [](const ScheduleCard &a, const ScheduleCard &b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.box != b.box)
            return a.box < b.box;
        return byExamAndId(a.question, b.question);
    });
    QList<QuestionRef> refs;
    for (const ScheduleCard &card : std::as_const(due))
        refs.append(card.question);
    return refs;
}

QList<QuestionRef> sectionQuestions(const QList<SectionQuestion> &questions,
        const QSet<int> &categories, const QHash<QuestionRef, QuestionHistory> &histories,
        int count)
{
    struct Candidate
    {
        QuestionRef ref;
        QDate lastSeen; // invalid: never seen
        int missed = 0;
    };
    QList<Candidate> candidates;
    for (const SectionQuestion &q : questions) {
        if (!categories.contains(q.category))
            continue;
        // A question with no history gets a default-constructed entry: its lastSeen is invalid and
        // its missed count is 0.
        const QuestionHistory history = histories.value(q.ref);
        // date() drops the time of day, so two questions seen at different hours on the same day
        // tie here and fall through to the missed count.
        candidates.append({q.ref, history.lastSeen.date(), history.timesMissed});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.lastSeen != b.lastSeen) {
            // An invalid date, meaning never seen, sorts before any real date, so unseen questions
            // lead the list.
            if (!a.lastSeen.isValid() || !b.lastSeen.isValid())
                return !a.lastSeen.isValid();
            return a.lastSeen < b.lastSeen;
        }
        if (a.missed != b.missed)
            return a.missed > b.missed;
        return byExamAndId(a.ref, b.ref);
    });
    QList<QuestionRef> refs;
    // A count of zero or less gives an empty list, and the caller treats that as having no
    // questions.
    for (qsizetype i = 0; i < candidates.size() && i < count; ++i)
        refs.append(candidates[i].ref);
    return refs;
}

} // namespace vornpro::progress::PracticeSelection
