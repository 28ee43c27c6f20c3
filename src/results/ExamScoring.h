#pragma once

#include "platform/Error.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vornpro {

struct ExamState;

// The lowest passing score, of 1000.
constexpr qint16 PassMark = 780;

// The score sheet has ten slots for section-wise results.
constexpr int MaxScoredCategories = 10;

// One category of the section-wise breakdown, as written to cat_scores.
struct CategoryScore
{
    int total = 0; // drawn questions of the category
    int correct = 0; // of those, answered correctly
    int percentage = 0; // truncated; 0 for a category without questions
};

// A row of the category list (table cat), as the score sheet shows it.
struct CategoryRow
{
    QString serialNumber; // sl_no
    QString description; // cat_desc
};

// A row of cat_scores as read back after writing: the two fields the percentage grid binds.
struct CategoryScoreRow
{
    QString percentCorrect; // Cat_correct, kept hidden
    QString percentage; // cat_scores, shown under "% Correct"
};

// Everything the score sheet shows, worked out once when it is created.
struct ExamScore
{
    bool scored = false; // false when no exam was named or the question bank could not be read
    int wrong = 0;
    int score = 0;
    bool passed = false;
    QList<CategoryScore> categories; // category order, at most MaxScoredCategories
    QList<CategoryRow> categoryRows;
    QList<CategoryScoreRow> categoryScoreRows;
    QStringList notes; // what the candidate must be told about the content (shown on the sheet)
    Error error; // the question bank could not be read or written
};

// floor(((questionCount - wrong) / questionCount) x 1000), in double precision.
int scoreFor(int wrong, int questionCount);
// floor((correct / total) x 100), divided first, then multiplied, then truncated; 0 when the
// category has no question.
int percentageCorrect(int correct, int total);

// Scores the exam that state.ExamMode names, in the order the score sheet relies on: sets
// ExamQuestionCount to 73, empties cat_scores whatever ExamMode holds, counts the wrong
// answers, works out the score, sets PassScore to 780, decides pass or fail, then counts every
// category's questions, then its correct answers, then writes each category's percentage row
// to cat_scores. The category list and the rows written are read back for the sheet's grids.
// cat_scores changes only as a whole: a failure part-way leaves it as it was.
ExamScore scoreExam(const QSqlDatabase &db, ExamState &state);

// The same over a direct opening of the question bank in the working folder.
ExamScore scoreExam(ExamState &state);

} // namespace vornpro
