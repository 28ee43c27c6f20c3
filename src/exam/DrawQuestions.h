#pragma once

#include "platform/Error.h"
#include "questionbank/ExamTables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <random>

namespace vornpro {

// The message of a draw that asks for more questions than the exam table holds.
QString drawRefusalText();

enum class DrawOutcome { Drawn, Refused, Failed };

// Beyond this many expected attempts, drawing by rejection would keep the candidate waiting.
constexpr double rejectionAttemptLimit = 100000.0;

// The attempts that drawing `count` of `available` IDs spread over `span` numbers takes by
// rejection on average: each new ID needs span / (IDs still free) attempts.
double expectedRejectionAttempts(double span, int available, int count);

// Picks `count` distinct IDs out of `ids` (ascending, distinct, at least `count` of them) in
// drawing order. A number between the first and the last ID is drawn uniformly and kept only
// when it is an ID not drawn yet. When the IDs are so sparse that this would take too long,
// the IDs themselves are drawn uniformly instead: both ways make every order of every choice
// of distinct IDs equally likely.
QList<qint32> pickQuestionIds(const QList<qint32> &ids, int count, std::mt19937_64 &random);

// The whole draw against the question bank, as one transaction: empties tblRandom, clears the
// exam table's marks (a run stopped mid-exam must not leave marks that the next exam counts),
// and, unless the exam table holds fewer than `count` questions, records `count` distinct IDs
// with sl_no 1, 2, ... in drawing order.
Result<DrawOutcome> drawQuestions(
        const QSqlDatabase &db, const ExamTables &exam, int count, quint64 seed);

// A fresh seed from the clock, for every draw.
quint64 clockSeed();

// DrawQuestions: draws `count` questions of the exam that ExamMode names into tblRandom, over
// a direct opening of the question bank. A refusal and a failure are reported to the user.
DrawOutcome DrawQuestions(int count);

} // namespace vornpro
