/*
 * Draws a random set of the running exam's question IDs into tblRandom inside one transaction.
 * DrawQuestions opens the question bank through a retrying action, seeds a generator from the
 * clock and calls drawQuestions. drawQuestions begins the transaction and calls drawInTransaction,
 * which empties tblRandom, clears the marks, reads the exam's IDs and stores the IDs that
 * pickQuestionIds chooses. pickQuestionIds uses either rejection sampling over the ID range or a
 * partial shuffle of the IDs, whichever the expected number of rejection attempts allows.
 */
#include "exam/DrawQuestions.h"

#include "platform/Dialogs.h"
#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "shell/ExamState.h"

#include <QSet>
#include <QSqlError>

#include <array>
#include <chrono>
#include <cmath>

namespace vornpro {

namespace {

// Requires the IDs to be ascending and non-empty, with at least count of them. Each loop turn
// draws one number over [first, last] and keeps it only when it is an exam ID that has not been
// drawn yet.
QList<qint32> pickByRejection(const QList<qint32> &ids, int count, std::mt19937_64 &random)
{
    const QSet<qint32> existing(ids.cbegin(), ids.cend());
    QSet<qint32> drawn;
    QList<qint32> picked;
    picked.reserve(count);
    const qint64 first = ids.front();
    const qint64 last = ids.back();
    const double span = double(last) - double(first) + 1.0;
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    while (picked.size() < count) {
        // Example: IDs 5 to 14 give a span of 10, and a fraction of 0.37 gives floor(3.7 + 5) = 8.
        const qint64 candidate = qint64(std::floor(span * fraction(random) + double(first)));
        if (candidate > last)
            continue; // a fraction rounded up to 1
        const auto id = qint32(candidate);
        if (!existing.contains(id) || drawn.contains(id))
            continue;
        drawn.insert(id);
        picked.append(id);
    }
    return picked;
}

// This is a partial Fisher-Yates shuffle. Step k swaps a uniformly chosen item from positions k to
// the end into place k, so the first count items are the draw, in drawing order.
QList<qint32> pickAmongIds(QList<qint32> ids, int count, std::mt19937_64 &random)
{
    for (int k = 0; k < count; ++k) {
        std::uniform_int_distribution<qsizetype> position(k, ids.size() - 1);
        ids.swapItemsAt(k, position(random));
    }
    ids.resize(count);
    return ids;
}

Error transactionFailure(const QSqlDatabase &db)
{
    return questionBankFailure(
            db, db.lastError(), QStringLiteral("The question bank could not record the draw"));
}

Result<DrawOutcome> drawInTransaction(
        const QSqlDatabase &db, const ExamTables &exam, int count, quint64 seed)
{
    if (Error e = statements::emptyRandomTable(db); e.isError())
        return e;
    if (Error e = statements::resetMarks(db, exam); e.isError())
        return e;
    const Result<QList<qint32>> ids = statements::examIds(db, exam);
    if (!ids.ok())
        return ids.error();
    // Too few IDs is a refusal rather than an error, so the transaction still commits the emptied
    // table and the cleared marks.
    if (ids.value().size() < count)
        return DrawOutcome::Refused;
    // A count of zero or less draws nothing but still keeps the clearing.
    if (count <= 0)
        return DrawOutcome::Drawn;
    std::mt19937_64 random(seed);
    const QList<qint32> picked = pickQuestionIds(ids.value(), count, random);
    for (int k = 0; k < picked.size(); ++k) {
        if (Error e = statements::appendRandomRow(db, k + 1, picked[k]); e.isError())
            return e;
    }
    return DrawOutcome::Drawn;
}

} // namespace

QString drawRefusalText()
{
    return QStringLiteral("Request is greated than the total number of records.");
}

double expectedRejectionAttempts(double span, int available, int count)
{
    double attempts = 0.0;
    // Sums span / free for free running from available down to available - count + 1. Example:
    // span 10, available 4 and count 2 give 10/4 + 10/3 ≈ 5.83.
    for (int free = available; free > available - count && free > 0; --free)
        attempts += span / free;
    return attempts;
}

QList<qint32> pickQuestionIds(const QList<qint32> &ids, int count, std::mt19937_64 &random)
{
    // A count of zero or less, or too few IDs, gives an empty list.
    if (count <= 0 || ids.size() < count)
        return {};
    const double span = double(ids.back()) - double(ids.front()) + 1.0;
    // Dense IDs are drawn by rejection. When the expected attempts pass the limit, as with a few
    // IDs spread over a very wide range, the IDs themselves are shuffled instead.
    if (expectedRejectionAttempts(span, ids.size(), count) <= rejectionAttemptLimit)
        return pickByRejection(ids, count, random);
    return pickAmongIds(ids, count, random);
}

Result<DrawOutcome> drawQuestions(
        const QSqlDatabase &db, const ExamTables &exam, int count, quint64 seed)
{
    // A copy of the handle shares the same connection, so the transaction runs on db's connection
    // while db itself stays const.
    QSqlDatabase connection = db;
    if (!connection.transaction())
        return transactionFailure(connection);
    Result<DrawOutcome> outcome = drawInTransaction(connection, exam, count, seed);
    if (!outcome.ok()) {
        connection.rollback();
        return outcome;
    }
    // The failure is built before the rollback, so that it carries the commit's error.
    if (!connection.commit()) {
        const Error failure = transactionFailure(connection);
        connection.rollback();
        return failure;
    }
    return outcome;
}

quint64 clockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch();
    // The wall clock and the high-resolution clock each give two 32-bit halves. seed_seq mixes all
    // four into two words, which are then joined high word first into the 64-bit seed.
    std::seed_seq seq {quint32(now.count()), quint32(quint64(now.count()) >> 32),
            quint32(ticks.count()), quint32(quint64(ticks.count()) >> 32)};
    std::array<quint32, 2> words {};
    seq.generate(words.begin(), words.end());
    return (quint64(words[0]) << 32) | words[1];
}

DrawOutcome DrawQuestions(int count)
{
    // Without a valid table set for the running exam, the draw fails at once, before the question
    // bank is opened.
    const ExamTables exam = examTables(runningExam());
    if (!exam.isValid())
        return DrawOutcome::Failed;
    DrawOutcome outcome = DrawOutcome::Failed;
    // Opening is retried too: another program's lock can also stop it.
    const Error failure = runRetryingQuestionBankAction([&]() -> Error {
        // Each attempt opens its own connection and draws with a fresh seed.
        QuestionBankConnection connection;
        if (!connection.isOpen())
            return connection.error();
        const Result<DrawOutcome> drawn
                = drawQuestions(connection.database(), exam, count, clockSeed());
        if (!drawn.ok())
            return drawn.error();
        // Only a completed draw sets the outcome, so a run that never succeeds leaves it at
        // Failed.
        outcome = drawn.value();
        return {};
    });
    if (failure.isError())
        return DrawOutcome::Failed;
    // Of all the outcomes, only a refusal gets a message here.
    if (outcome == DrawOutcome::Refused)
        Dialogs::message(drawRefusalText());
    return outcome;
}

} // namespace vornpro
