#pragma once

#include "platform/Error.h"
#include "progress/BankReader.h"
#include "progress/Clock.h"
#include "progress/HistoryStore.h"
#include "progress/LeitnerSchedule.h"

#include <QHash>
#include <QList>

namespace vornpro::progress {

// One round of practice: the questions one at a time from the answer-key tables, the
// candidate's marks, the check against the key, and the schedule and history kept with each
// answer. The question bank is only read.
class PracticeSession
{
    Q_DISABLE_COPY_MOVE(PracticeSession)

public:
    enum class State { Answering, Checked, Finished };

    // cards: the schedule as it stands; timeLimitSeconds 0 means untimed.
    PracticeSession(HistoryStore &store, const BankReader &bank, Clock clock, PracticeKind kind,
            QList<QuestionRef> questions, const QList<ScheduleCard> &cards,
            int timeLimitSeconds = 0);

    PracticeKind kind() const { return m_kind; }
    State state() const { return m_state; }
    // Shows the first question that the bank still holds.
    void start();

    const PracticeQuestion &current() const { return m_current; }
    int number() const { return m_number; } // 1-based, among the questions shown
    int count() const { return int(m_questions.size()) - m_skipped; }
    int skipped() const { return m_skipped; } // questions the bank no longer holds
    // The current question's card, when it is on the schedule.
    const ScheduleCard *card() const;

    const AnswerMarks &marks() const { return m_marks; }
    // Answer k (1..4): a single-answer question keeps only the one chosen, any other question
    // ticks or clears it. Only while answering.
    void toggle(int k);

    // Compares the marks with the key, moves the card and saves the answer.
    void check();
    bool lastRight() const { return m_lastRight; }
    // The error of the last save, if the history could not keep the answer.
    const Error &saveError() const { return m_saveError; }

    // The next question, or the end of the round.
    void next();

    int answered() const { return m_answered; }
    int right() const { return m_right; }

    bool isTimed() const { return m_timeLimit > 0; }
    int secondsLeft() const { return m_secondsLeft; }
    // One second of a timed round; at zero the round ends and an unchecked question is not
    // counted. Returns whether the round has just ended.
    bool tick();

private:
    void showFrom(qsizetype index);

    HistoryStore &m_store;
    const BankReader &m_bank;
    Clock m_clock;
    PracticeKind m_kind;
    QList<QuestionRef> m_questions;
    QHash<QuestionRef, ScheduleCard> m_cards;
    int m_timeLimit = 0;
    int m_secondsLeft = 0;

    State m_state = State::Finished;
    qsizetype m_index = -1;
    int m_number = 0;
    int m_skipped = 0;
    PracticeQuestion m_current;
    AnswerMarks m_marks {};
    bool m_lastRight = false;
    Error m_saveError;
    int m_answered = 0;
    int m_right = 0;
};

} // namespace vornpro::progress
