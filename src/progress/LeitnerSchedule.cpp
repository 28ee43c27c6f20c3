/*
 * Works out where a spaced-practice card goes next: each call returns a new card by value, with
 * its due day counted from the given day in doubling intervals.
 */
#include "progress/LeitnerSchedule.h"

#include <QtGlobal>

namespace vornpro::progress {

int LeitnerSchedule::intervalDays(int box)
{
    // The box is clamped first, so box 0 gets 1 day and box 9 gets 16; box 3 gets 1 << 2 = 4.
    return 1 << (qBound(1, box, boxCount) - 1);
}

ScheduleCard LeitnerSchedule::missedInExam(const QuestionRef &question, const QDate &today)
{
    return {question, 1, today, false};
}

ScheduleCard LeitnerSchedule::answered(ScheduleCard card, bool right, const QDate &today)
{
    if (!right) {
        card.box = 1;
        card.retired = false;
        card.due = today.addDays(intervalDays(1));
        return card;
    }
    if (card.box >= boxCount) {
        card.box = boxCount;
        card.retired = true;
        card.due = QDate();
        return card;
    }
    // qMax lifts a card stored below box 1 up to box 1. A card in box 2 moves to box 3 and is due
    // today plus 4 days.
    card.box = qMax(1, card.box + 1);
    card.due = today.addDays(intervalDays(card.box));
    return card;
}

} // namespace vornpro::progress
