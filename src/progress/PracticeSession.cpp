/*
 * Drives one practice round. showFrom walks the question list and skips any question the bank
 * cannot return. It leaves the session in Answering, or in Finished once no questions remain.
 * check() scores the marks, moves the question's card in a local copy of the schedule, and saves
 * both through HistoryStore. next() goes back into showFrom, and tick() can end a timed round at
 * any point. The store and the bank are held by reference, so they must outlive the session.
 */
#include "progress/PracticeSession.h"

#include <optional>

namespace vornpro::progress {

PracticeSession::PracticeSession(HistoryStore &store, const BankReader &bank, Clock clock,
        PracticeKind kind, QList<QuestionRef> questions, const QList<ScheduleCard> &cards,
        int timeLimitSeconds)
    : m_store(store)
    , m_bank(bank)
    , m_clock(std::move(clock))
    , m_kind(kind)
    , m_questions(std::move(questions))
    , m_timeLimit(qMax(0, timeLimitSeconds))
    , m_secondsLeft(m_timeLimit)
{
    // If a question appears on more than one card, the last card in the list is the one kept.
    for (const ScheduleCard &card : cards)
        m_cards.insert(card.question, card);
}

void PracticeSession::start()
{
    showFrom(0);
}

void PracticeSession::showFrom(qsizetype index)
{
    // Each question the bank cannot return adds to m_skipped, so count() shrinks and number()
    // counts only the questions actually shown.
    for (; index < m_questions.size(); ++index) {
        Result<PracticeQuestion> question = m_bank.question(m_questions[index]);
        if (!question.ok()) {
            ++m_skipped;
            continue;
        }
        m_index = index;
        m_current = question.value();
        m_marks = {};
        ++m_number;
        m_state = State::Answering;
        return;
    }
    m_index = m_questions.size();
    m_current = {};
    m_state = State::Finished;
}

const ScheduleCard *PracticeSession::card() const
{
    const auto found = m_cards.constFind(m_current.ref);
    // The pointer points into m_cards, so it is valid only until the next check() inserts a moved
    // card.
    return found == m_cards.cend() ? nullptr : &*found;
}

void PracticeSession::toggle(int k)
{
    if (m_state != State::Answering || k < 1 || k > 4)
        return;
    if (m_current.isSingleAnswer()) {
        for (int j = 0; j < 4; ++j)
            m_marks[j] = j == k - 1;
    } else {
        m_marks[k - 1] = !m_marks[k - 1];
    }
}

void PracticeSession::check()
{
    if (m_state != State::Answering)
        return;
    // All four marks must equal the key exactly. Marking one right answer out of two counts as
    // wrong.
    m_lastRight = m_marks == m_current.key;
    ++m_answered;
    if (m_lastRight)
        ++m_right;
    m_state = State::Checked;

    const QDateTime now = m_clock();
    const auto found = m_cards.find(m_current.ref);
    const bool onSchedule = found != m_cards.end();
    // Drilling a section puts a missed question on the schedule but leaves the boxes of the
    // others to their own due days.
    std::optional<ScheduleCard> moved;
    // In a missed round, a scheduled card moves either way. In every other case only a wrong
    // answer moves a card: a question not yet on the schedule gets a fresh box 1 card, due
    // tomorrow. A right answer outside the missed schedule stores no card.
    if (m_kind == PracticeKind::Missed && onSchedule)
        moved = LeitnerSchedule::answered(*found, m_lastRight, now.date());
    else if (!m_lastRight)
        moved = LeitnerSchedule::answered(
                onSchedule ? *found : ScheduleCard {m_current.ref, 1, {}, false}, false,
                now.date());
    if (moved)
        m_cards.insert(m_current.ref, *moved);
    // Each check overwrites the previous save result, so saveError reflects only the latest
    // answer.
    m_saveError = m_store.recordPracticeAnswer(
            m_current.ref, m_lastRight, now, m_kind, moved ? &*moved : nullptr);
}

void PracticeSession::next()
{
    if (m_state == State::Checked)
        showFrom(m_index + 1);
}

bool PracticeSession::tick()
{
    if (!isTimed() || m_state == State::Finished)
        return false;
    // With a 3-second limit, the first two ticks leave 2 and then 1, and the third tick ends the
    // round.
    if (--m_secondsLeft > 0)
        return false;
    m_secondsLeft = 0;
    m_state = State::Finished;
    return true;
}

} // namespace vornpro::progress
