#pragma once

#include "platform/Error.h"
#include "questionbank/ExamTables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>

namespace vornpro {

// The catalogue of every statement the program sends to the question bank, one function each.
// Texts are the program's own, in SQLite's dialect; numbers that follow a text are bound.
// Functions taking ExamTables are made for exam 1, 2 or 3 by the tables they are given.
// "...Statement" functions give the text for a window's data source; the others run it.
namespace statements {

struct IdRange
{
    qint32 first = 0;
    qint32 last = 0;
    qint32 count = 0;
};

using Marks = std::array<bool, 4>;

// 1: empties tblRandom.
Error emptyRandomTable(const QSqlDatabase &db);
// 2: the first and last ID of the exam table in ID order, and its row count.
Result<IdRange> examIdRange(const QSqlDatabase &db, const ExamTables &exam);
// 2: whether the exam table has a question with this ID (through its primary-key index).
Result<bool> examHasId(const QSqlDatabase &db, const ExamTables &exam, qint32 id);
// 2: every ID of the exam table, ascending.
Result<QList<qint32>> examIds(const QSqlDatabase &db, const ExamTables &exam);
// 3: whether tblRandom already holds this ID.
Result<bool> randomTableHasId(const QSqlDatabase &db, qint32 id);
// 3: appends a drawn question.
Error appendRandomRow(const QSqlDatabase &db, qint32 slNo, qint32 id);
// 4: the drawn questions with every column of the exam table, in drawing order.
QString drawnQuestionsStatement(const ExamTables &exam);
// 4: writes the window's marks back to the question's row of the exam table.
Error writeMarks(const QSqlDatabase &db, const ExamTables &exam, qint32 id, const Marks &marks);
// 5: empties showans.
Error emptyShownAnswer(const QSqlDatabase &db);
// 6: records the question whose answer is to be shown.
Error appendShownAnswer(const QSqlDatabase &db, qint32 id);
// 7: the key row of the question recorded in showans.
QString shownAnswerKeyStatement(const ExamTables &exam);
// 8: the descriptive texts of the exam.
QString testInformationStatement();
// 9: the whole key table in its stored order.
QString reviewKeyStatement(const ExamTables &exam);
// 10: empties cat_scores.
Error emptyCategoryScores(const QSqlDatabase &db);
// Statements 11, 13, 14 and 17 count only the questions drawn into tblRandom: a table may hold
// more questions than one exam draws, and the ones left out were never asked.
// 11: the wrongly answered questions, and their number.
QString wrongAnswersStatement(const ExamTables &exam);
Result<int> countWrongAnswers(const QSqlDatabase &db, const ExamTables &exam);
// 12: the categories in their stored order, and their number.
QString categoriesStatement();
Result<int> countCategories(const QSqlDatabase &db);
// 13: the number of drawn questions in a category.
Result<int> countQuestionsInCategory(const QSqlDatabase &db, const ExamTables &exam, int category);
// 14: the number of drawn questions of a category answered correctly.
Result<int> countCorrectInCategory(const QSqlDatabase &db, const ExamTables &exam, int category);
// 15: appends a section-wise result; positions 2, 3 and 4 of cat_scores get the three values.
Error appendCategoryScore(const QSqlDatabase &db, int total, int correct, int percentage);
// 15: the section-wise results in the order written.
QString categoryScoresStatement();
// 16: clears every mark of the exam table.
Error resetMarks(const QSqlDatabase &db, const ExamTables &exam);
// 17: the wrongly answered questions with key, marks, explanation, exhibit and category.
QString wrongAnswerReviewStatement(const ExamTables &exam);

// Runs a statement with bound values.
Error execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The number of rows a statement returns.
Result<int> countRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

} // namespace statements

} // namespace vornpro
