#pragma once

#include "progress/AttemptRecord.h"

#include <QDate>

namespace vornpro::progress {

// A missed question on the spaced schedule: five boxes; a card in box n comes due
// intervalDays(n) days after it was put there.
struct ScheduleCard
{
    QuestionRef question;
    int box = 1; // 1..5
    QDate due; // due on this day and every day after
    bool retired = false; // answered right in box 5: off the schedule until missed again
};

class LeitnerSchedule
{
public:
    static constexpr int boxCount = 5;

    // 1, 2, 4, 8 and 16 days for boxes 1 to 5.
    static int intervalDays(int box);

    // A question missed in an exam goes into box 1 (a retired card comes back) and is due the
    // same day: the exam showed no key, so it can be practised at once.
    static ScheduleCard missedInExam(const QuestionRef &question, const QDate &today);

    // A practice answer: wrong sends the card back to box 1, due the next day; right moves it one
    // box up, due after that box's interval, and right in box 5 retires it.
    static ScheduleCard answered(ScheduleCard card, bool right, const QDate &today);

    static bool isDue(const ScheduleCard &card, const QDate &today)
    {
        return !card.retired && card.due.isValid() && card.due <= today;
    }
};

} // namespace vornpro::progress
