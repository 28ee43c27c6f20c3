/*
 * Works out what the score sheet shows: a score out of 1000 from the number of wrong answers, a
 * pass or fail decision, and each category's totals, correct answers and percentage, which are
 * written into cat_scores. scoreExam opens a transaction, empties cat_scores, and runs scoreInto
 * to do the counting and writing. It then commits, or rolls back if any step failed. After a
 * successful commit it reads the written rows back for the sheet. ExamState is changed in place:
 * ExamQuestionCount is set to 73 and PassScore to PassMark. The second overload opens its own
 * connection and delegates to the first.
 */
#include "results/ExamScoring.h"

#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "shell/ExamState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace vornpro {

namespace {

// Used as the score's denominator however many questions are drawn into tblRandom.
constexpr qint16 QuestionsPerExam = 73;

Error transactionFailure(const QSqlDatabase &db)
{
    return questionBankFailure(db, db.lastError(),
            QStringLiteral("The question bank could not record the section-wise results"));
}

Result<QList<CategoryRow>> readCategories(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statements::categoriesStatement()))
        return questionBankFailure(db, query.lastError(),
                QStringLiteral("The question bank's categories cannot be read"));
    const QSqlRecord columns = query.record();
    const int serial = columns.indexOf(QStringLiteral("sl_no"));
    const int description = columns.indexOf(QStringLiteral("cat_desc"));
    QList<CategoryRow> rows;
    while (query.next())
        rows.append({query.value(serial).toString(), query.value(description).toString()});
    return rows;
}

Result<QList<CategoryScoreRow>> readCategoryScores(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statements::categoryScoresStatement()))
        return questionBankFailure(db, query.lastError(),
                QStringLiteral("The section-wise results cannot be read back"));
    const QSqlRecord columns = query.record();
    const int percent = columns.indexOf(QStringLiteral("Cat_correct"));
    const int shown = columns.indexOf(QStringLiteral("cat_scores"));
    QList<CategoryScoreRow> rows;
    while (query.next())
        rows.append({query.value(percent).toString(), query.value(shown).toString()});
    return rows;
}

// QList::value returns a default CategoryRow for an index out of range. That row has an empty
// description, so such a category is named by number: category 0 becomes "Category 1".
QString categoryName(const QList<CategoryRow> &rows, int category)
{
    const QString description = rows.value(category).description.trimmed();
    return description.isEmpty() ? QStringLiteral("Category %1").arg(category + 1)
                                 : QStringLiteral("The category \"%1\"").arg(description);
}

// Steps 3 to 12, inside the transaction that step 2 opened. Returns the first failure.
Error scoreInto(ExamScore &result, const QSqlDatabase &db, ExamState &state)
{
    // When ExamMode names no valid exam, this returns no error and scored stays false. The caller
    // still commits, so cat_scores ends up empty.
    const ExamTables exam = examTables(state.ExamMode);
    if (!exam.isValid())
        return {};

    const Result<int> wrong = statements::countWrongAnswers(db, exam);
    if (!wrong.ok())
        return wrong.error();
    result.wrong = wrong.value();
    // With 73 questions and 10 wrong, floor(63 / 73 x 1000) = 863. 16 wrong gives 780, which
    // passes; 17 wrong gives 767, which fails.
    result.score = scoreFor(result.wrong, state.ExamQuestionCount);

    state.PassScore = PassMark;
    result.passed = result.score >= state.PassScore;

    Result<QList<CategoryRow>> categories = readCategories(db);
    if (!categories.ok())
        return categories.error();
    result.categoryRows = categories.value();
    const int n = int(result.categoryRows.size());
    if (n == 0)
        result.notes << QStringLiteral("The question bank lists no categories, so there is no "
                                       "section-wise scoring.");
    else if (n > MaxScoredCategories)
        result.notes << QStringLiteral("The question bank lists %1 categories; the score sheet "
                                       "has room for %2, so only the first %2 are scored "
                                       "section-wise.")
                                .arg(n)
                                .arg(MaxScoredCategories);
    // Categories past MaxScoredCategories are not counted or written at all.
    const int scored = qMin(n, MaxScoredCategories);
    result.categories.resize(scored);

    // Category positions are used as catid values, so the i-th row of cat is matched to catid i,
    // not to its sl_no. All totals are counted first, then all correct answers, then the rows are
    // written, in the order the header sets out.
    for (int i = 0; i < scored; ++i) {
        const Result<int> total = statements::countQuestionsInCategory(db, exam, i);
        if (!total.ok())
            return total.error();
        result.categories[i].total = total.value();
    }
    for (int i = 0; i < scored; ++i) {
        const Result<int> correct = statements::countCorrectInCategory(db, exam, i);
        if (!correct.ok())
            return correct.error();
        result.categories[i].correct = correct.value();
    }
    for (int i = 0; i < scored; ++i) {
        CategoryScore &category = result.categories[i];
        // For example, 7 correct of 9 gives floor(77.7...) = 77.
        category.percentage = percentageCorrect(category.correct, category.total);
        if (category.total == 0)
            result.notes << QStringLiteral("%1 has no questions in this exam; it is shown as 0.")
                                    .arg(categoryName(result.categoryRows, i));
        // Any failed write returns at once. The caller then rolls back, so the rows already
        // written disappear with it.
        if (Error e = statements::appendCategoryScore(
                    db, category.total, category.correct, category.percentage);
                e.isError())
            return e;
    }
    // Set only once every category row has been written.
    result.scored = true;
    return {};
}

} // namespace

int scoreFor(int wrong, int questionCount)
{
    // Avoids dividing by zero; a count of 0 or less scores 0.
    if (questionCount <= 0)
        return 0;
    return int(std::floor((double(questionCount - wrong) / double(questionCount)) * 1000.0));
}

int percentageCorrect(int correct, int total)
{
    if (total <= 0)
        return 0;
    // Dividing first and truncating after means 2 correct of 3 gives 66, not 67.
    return int(std::floor((double(correct) / double(total)) * 100.0));
}

ExamScore scoreExam(const QSqlDatabase &db, ExamState &state)
{
    // Set before anything can fail, so the state holds 73 even when the result carries an error.
    state.ExamQuestionCount = QuestionsPerExam;
    ExamScore result;
    // QSqlDatabase is a handle to the same connection. The copy only exists because transaction(),
    // commit() and rollback() cannot be called through a const reference.
    QSqlDatabase connection = db;
    if (!connection.transaction()) {
        result.error = transactionFailure(connection);
        return result;
    }
    // cat_scores is emptied before ExamMode is checked, so it is emptied in every case where the
    // transaction opens.
    Error failure = statements::emptyCategoryScores(connection);
    if (!failure.isError())
        failure = scoreInto(result, connection, state);
    if (!failure.isError() && !connection.commit())
        failure = transactionFailure(connection);
    // The rollback undoes both the emptying and any rows written. A fresh ExamScore is returned so
    // the sheet shows none of the partial figures.
    if (failure.isError()) {
        connection.rollback();
        ExamScore failed;
        failed.error = failure;
        return failed;
    }
    // This runs after the commit, so a read-back failure only sets the error. The figures and the
    // written rows remain.
    if (result.scored) {
        Result<QList<CategoryScoreRow>> written = readCategoryScores(connection);
        if (written.ok())
            result.categoryScoreRows = written.value();
        else
            result.error = written.error();
    }
    return result;
}

ExamScore scoreExam(ExamState &state)
{
    state.ExamQuestionCount = QuestionsPerExam;
    // The connection closes when bank goes out of scope, after the inner scoreExam has returned.
    QuestionBankConnection bank;
    if (!bank.isOpen()) {
        ExamScore failed;
        failed.error = bank.error();
        return failed;
    }
    return scoreExam(bank.database(), state);
}

} // namespace vornpro
