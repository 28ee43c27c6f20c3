/*
 * Builds a made-up history of attempt records and writes it into a history store.
 * syntheticAttempts draws every random value from a generator with a fixed seed, so the same
 * arguments give the same history on each run. storeAttempts opens the store once and records each
 * attempt in list order.
 */
#include "ProgressFixture.h"

#include "progress/HistoryStore.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace vornpro::progress::bench {

QList<AttemptRecord> syntheticAttempts(
        int count, const QList<QString> &sections, const QList<QList<qint32>> &idsPerExam)
{
    // A fixed seed gives the same sequence of marks, times and shown answers on every run, so
    // figures taken over the history can be compared between runs.
    QRandomGenerator random(20260302);
    QList<AttemptRecord> attempts;
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 0; n < count; ++n) {
        AttemptRecord a;
        // Exams cycle 1, 2, 3, so idsPerExam needs at least three lists.
        a.exam = n % 3 + 1;
        a.candidate = QStringLiteral("Robin");
        // The last attempt (n = count - 1) ends now and each earlier one a day before, moved back
        // 0 to 4 hours by n % 5; with count 1000, attempt 0 ends 999 days ago.
        a.ended = now.addDays(n - count + 1).addSecs(-3600 * (n % 5));
        const QList<qint32> &ids = idsPerExam[a.exam - 1];
        // Skill grows from 55 % to 90 % over the attempts; the third section stays behind.
        const double skill = 0.55 + 0.35 * double(n + 1) / count;
        QList<int> totals(sections.size()), correct(sections.size());
        int wrong = 0;
        int seconds = 0;
        for (int p = 0; p < 73 && p < ids.size(); ++p) {
            QuestionResult q;
            q.position = p + 1;
            // With 73 IDs, a step of 7 visits every ID exactly once per attempt because 7 and 73
            // share no factor, and n moves the starting point from one attempt to the next.
            q.questionId = ids[(p * 7 + n) % ids.size()];
            q.category = q.questionId % int(sections.size());
            // With five sections, category 2 is the one answered with 0.2 less chance.
            const double chance = q.category == 2 % sections.size() ? skill - 0.2 : skill;
            q.correct = random.generateDouble() < chance;
            q.marks = {q.correct, !q.correct, false, false};
            // Between 15 and 74 seconds, plus 90 for IDs divisible by 11.
            q.seconds = 15 + int(random.bounded(60)) + (q.questionId % 11 == 0 ? 90 : 0);
            q.answerShown = random.bounded(40) == 0;
            seconds += q.seconds;
            ++totals[q.category];
            if (q.correct)
                ++correct[q.category];
            else
                ++wrong;
            a.questions << q;
        }
        for (int s = 0; s < sections.size(); ++s)
            a.sections << SectionResult {s, sections[s], totals[s], correct[s],
                    totals[s] ? correct[s] * 100 / totals[s] : 0};
        // Always counted out of 73, even when an exam has fewer IDs. Sixteen wrong gives int(57 /
        // 73 * 1000) = 780 and passes; seventeen wrong gives 767 and fails.
        a.score = int((73.0 - wrong) / 73.0 * 1000.0);
        a.passed = a.score >= 780;
        a.secondsUsed = std::min(seconds, 4500);
        a.started = a.ended.addSecs(-a.secondsUsed - 30);
        attempts << a;
    }
    return attempts;
}

bool storeAttempts(const QString &historyFile, QList<AttemptRecord> attempts)
{
    HistoryStore store(historyFile);
    // Stops at the first failure and prints its description; the attempts before it have already
    // been handed to the store.
    if (Error e = store.open(); e.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return false;
    }
    for (AttemptRecord &a : attempts) {
        if (Error e = store.recordAttempt(a); e.isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description));
            return false;
        }
    }
    return true;
}

} // namespace vornpro::progress::bench
