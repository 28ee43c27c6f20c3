/*
 * Checks a finished question bank against what the exam program expects and returns every problem
 * found, not just the first. checkBank opens the file read-only under a unique connection name and
 * hands it to Checker, whose run checks the schema first and stops there if it fails. Otherwise
 * run checks the categories, each of the three exams against its key table, and the test
 * information. Every check appends a BankIssue to m_issues. Table rows are read into maps keyed by
 * lower-cased column names, and BankIssue::text formats an issue for display.
 */
#include "BankChecker.h"

#include "questionbank/ExamTables.h"
#include "questionbank/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace vornpro::content {

QString BankIssue::text() const
{
    // aboutQuestion decides the format even when table is empty.
    if (aboutQuestion)
        return QStringLiteral("%1, question %2: %3").arg(table).arg(id).arg(message);
    if (!table.isEmpty())
        return QStringLiteral("%1: %2").arg(table, message);
    return message;
}

namespace {

// The minimum count of distinct IDs in each exam's question table. Duplicate rows do not raise the
// count.
constexpr int questionsPerExam = 73;
constexpr int maxCategories = 10;

// textColumns must not be blank. sharedColumns must hold the same text in an exam's question row
// and its key row.
const QStringList textColumns = {QStringLiteral("question"), QStringLiteral("answer1"),
        QStringLiteral("answer2"), QStringLiteral("answer3"), QStringLiteral("answer4"),
        QStringLiteral("explanation")};
const QStringList sharedColumns
        = textColumns + QStringList {QStringLiteral("question_type"), QStringLiteral("diagram1")};

struct Row
{
    QVariantMap values;
    // A column the row lacks yields an invalid QVariant, whose text is empty, so a missing column
    // reads as an empty one.
    QVariant operator[](const QString &column) const { return values.value(column); }
};

// Rows of a table in stored order, keyed by ID (the order kept separately).
struct Table
{
    // ids keeps every ID in rowid order, repeats included. rows keeps the last row read for each
    // ID, because insert replaces. duplicates gets one entry per repeat, so an ID that appears
    // three times is listed twice.
    QList<qint32> ids;
    QMap<qint32, Row> rows;
    QList<qint32> duplicates;
};

class Checker
{
public:
    Checker(const QSqlDatabase &db, const QString &folder)
        : m_db(db)
        , m_folder(folder)
    {
    }

    // The schema check comes first because every later query assumes that the tables and columns
    // exist.
    QList<BankIssue> run()
    {
        const Error schema
                = checkQuestionBankSchema(m_db, QFileInfo(m_db.databaseName()).fileName());
        if (schema.isError()) {
            m_issues << BankIssue {QString(), 0, false, schema.description};
            return m_issues;
        }
        const QStringList categories = checkCategories();
        // Exams are numbered 1 to 3.
        for (int n = 1; n <= 3; ++n)
            checkExam(examTables(n), categories);
        checkInformation();
        return m_issues;
    }

private:
    void tableIssue(const QString &table, const QString &message)
    {
        m_issues << BankIssue {table, 0, false, message};
    }
    void questionIssue(const QString &table, qint32 id, const QString &message)
    {
        m_issues << BankIssue {table, id, true, message};
    }

    // Column names are lower-cased, so a lookup of "id" finds a column named "ID". A failed query
    // adds a single issue with no table and returns no rows, so callers then see an empty table as
    // well.
    QList<QVariantMap> readAll(const QString &sql)
    {
        QList<QVariantMap> rows;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            tableIssue(
                    QString(), QStringLiteral("cannot be read: %1").arg(query.lastError().text()));
            return rows;
        }
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i).toLower(), query.value(i));
            rows << row;
        }
        return rows;
    }

    Table readTable(const QString &table)
    {
        Table t;
        for (const QVariantMap &values :
                readAll(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            // A missing or non-numeric ID reads as 0.
            const qint32 id = values.value(QStringLiteral("id")).toInt();
            if (t.rows.contains(id))
                t.duplicates << id;
            t.ids << id;
            t.rows.insert(id, Row {values});
        }
        return t;
    }

    QStringList checkCategories()
    {
        QStringList names;
        const auto rows = readAll(QStringLiteral("SELECT sl_no, cat_desc FROM cat ORDER BY rowid"));
        if (rows.isEmpty() || rows.size() > maxCategories)
            tableIssue(QStringLiteral("cat"),
                    QStringLiteral("holds %1 categories; the score sheet needs 1 to %2")
                            .arg(rows.size())
                            .arg(maxCategories));
        for (int i = 0; i < rows.size(); ++i) {
            const QString name = rows.at(i).value(QStringLiteral("cat_desc")).toString();
            // Categories are reported by 0-based index, which is the value catid uses, and by
            // 1-based row.
            if (name.trimmed().isEmpty())
                tableIssue(QStringLiteral("cat"),
                        QStringLiteral("category %1 (row %2) has no name in cat_desc")
                                .arg(i)
                                .arg(i + 1));
            names << name;
        }
        return names;
    }

    // A value is valid only if it is non-null, is an integer 0 or 1, and its text equals that
    // number's text. For example, "01" converts to 1, but its text "01" differs from "1", so it is
    // rejected. The converted value is returned even when it is invalid, and callers then ignore
    // it.
    static int markValue(const Row &row, int k, bool &valid)
    {
        const QVariant v = row[QStringLiteral("correctanswer%1").arg(k)];
        bool ok = false;
        const int value = v.toInt(&ok);
        valid = !v.isNull() && ok && (value == 0 || value == 1)
                && v.toString() == QString::number(value);
        return value;
    }

    void checkExam(const ExamTables &exam, const QStringList &categories)
    {
        const Table questions = readTable(exam.examTable);
        const Table keys = readTable(exam.keyTable);
        for (qint32 id : questions.duplicates)
            questionIssue(exam.examTable, id, QStringLiteral("the ID is used twice"));
        for (qint32 id : keys.duplicates)
            questionIssue(exam.keyTable, id, QStringLiteral("the ID is used twice"));
        if (questions.rows.size() < questionsPerExam)
            tableIssue(exam.examTable,
                    QStringLiteral("holds %1 questions; an exam draws %2")
                            .arg(questions.rows.size())
                            .arg(questionsPerExam));

        // One counter per category, indexed by catid.
        QList<int> perCategory(categories.size(), 0);
        for (qint32 id : questions.ids) {
            // The lookup on a const QMap returns a copy, which this reference keeps alive for the
            // loop body.
            const Row &q = questions.rows[id];
            const auto issue
                    = [&](const QString &message) { questionIssue(exam.examTable, id, message); };
            // Without a key row, the other checks on this question are skipped.
            if (!keys.rows.contains(id)) {
                issue(QStringLiteral("has no key row in %1").arg(exam.keyTable));
                continue;
            }
            const Row &key = keys.rows[id];
            int correct = 0;
            // Every mark in the question table must be 0, while valid marks in the key row are
            // added up as the number of correct answers.
            for (int k = 1; k <= 4; ++k) {
                bool valid = false;
                const int mark = markValue(q, k, valid);
                if (!valid)
                    issue(QStringLiteral("correctanswer%1 holds \"%2\"; Yes/No columns hold 0 or 1")
                                    .arg(k)
                                    .arg(q[QStringLiteral("correctanswer%1").arg(k)].toString()));
                else if (mark != 0)
                    issue(QStringLiteral(
                            "correctanswer%1 is marked; between exams every mark is No")
                                    .arg(k));
                const int keyMark = markValue(key, k, valid);
                if (!valid)
                    questionIssue(exam.keyTable, id,
                            QStringLiteral("correctanswer%1 holds \"%2\"; Yes/No columns "
                                           "hold 0 or 1")
                                    .arg(k)
                                    .arg(key[QStringLiteral("correctanswer%1").arg(k)].toString()));
                else
                    correct += keyMark;
            }
            // The type is read from the key row. For example, key marks 1,1,0,0 give correct == 2,
            // which fails for "single_answer". Any other type, an empty one included, needs at
            // least two correct answers.
            const QString type = key[QStringLiteral("question_type")].toString();
            if (type == QLatin1String("single_answer") && correct != 1)
                issue(QStringLiteral("a single_answer question has exactly one correct answer; "
                                     "the key marks %1")
                                .arg(correct));
            else if (type != QLatin1String("single_answer") && correct < 2)
                issue(QStringLiteral("a multiple-answer question (type \"%1\") has at least two "
                                     "correct answers; the key marks %2")
                                .arg(type)
                                .arg(correct));
            for (const QString &column : textColumns) {
                if (q[column].toString().trimmed().isEmpty())
                    issue(QStringLiteral("%1 is empty").arg(column));
            }
            // The values are compared as text.
            for (const QString &column : sharedColumns) {
                if (q[column].toString() != key[column].toString())
                    issue(QStringLiteral("%1 differs between %2 and %3")
                                    .arg(column, exam.examTable, exam.keyTable));
            }
            checkCategoryOf(exam, id, q, categories, perCategory);
            checkExhibit(exam, id, q[QStringLiteral("diagram1")].toString());
        }
        // Key rows whose ID has no row in the question table are reported here.
        for (qint32 id : keys.ids) {
            if (!questions.rows.contains(id))
                questionIssue(exam.keyTable, id,
                        QStringLiteral("has no question row in %1").arg(exam.examTable));
        }
        // Each category needs at least one question in each exam.
        for (int c = 0; c < categories.size(); ++c) {
            if (perCategory.at(c) == 0)
                tableIssue(exam.examTable,
                        QStringLiteral("has no question in category %1 (\"%2\"); "
                                       "every category needs one in every exam")
                                .arg(c)
                                .arg(categories.at(c)));
        }
    }

    // catid is a 0-based index into the cat rows in rowid order, not sl_no. With four categories,
    // 0 to 3 are accepted, and "4" is reported with the range "0 to 3". The count is raised before
    // the name check, so a question with a mismatched cat_desc still counts for its category.
    void checkCategoryOf(const ExamTables &exam, qint32 id, const Row &q,
            const QStringList &categories, QList<int> &perCategory)
    {
        bool ok = false;
        const int c = q[QStringLiteral("catid")].toInt(&ok);
        if (!ok || c < 0 || c >= categories.size()) {
            questionIssue(exam.examTable, id,
                    QStringLiteral("catid \"%1\" names no row of cat (0 to %2)")
                            .arg(q[QStringLiteral("catid")].toString())
                            .arg(categories.size() - 1));
            return;
        }
        ++perCategory[c];
        const QString desc = q[QStringLiteral("cat_desc")].toString();
        if (desc != categories.at(c))
            questionIssue(exam.examTable, id,
                    QStringLiteral("cat_desc \"%1\" differs from the name of category %2, "
                                   "\"%3\"")
                            .arg(desc)
                            .arg(c)
                            .arg(categories.at(c)));
    }

    // An empty diagram means the question has no exhibit. Any path containing "..", including a
    // name such as "a..png", is rejected. Readability is judged by QImageReader's size, which is
    // empty when the picture's header cannot be read.
    void checkExhibit(const ExamTables &exam, qint32 id, const QString &diagram)
    {
        if (diagram.isEmpty())
            return;
        const QString path = QDir(m_folder).filePath(diagram);
        if (QDir::isAbsolutePath(diagram) || diagram.contains(QStringLiteral("..")))
            questionIssue(exam.examTable, id,
                    QStringLiteral("exhibit \"%1\" must be a path inside the working folder")
                            .arg(diagram));
        else if (!QFileInfo::exists(path))
            questionIssue(exam.examTable, id,
                    QStringLiteral("exhibit file \"%1\" does not exist").arg(diagram));
        else if (QImageReader(path).size().isEmpty())
            questionIssue(exam.examTable, id,
                    QStringLiteral("exhibit file \"%1\" is not a readable picture").arg(diagram));
    }

    // Only the first row is checked. Values are trimmed, so a value of only spaces counts as
    // empty, while a number_of_questions of 0 reads as "0" and passes.
    void checkInformation()
    {
        const QString table = QStringLiteral("Test Information");
        const auto rows
                = readAll(QStringLiteral("SELECT * FROM \"Test Information\" ORDER BY rowid"));
        if (rows.isEmpty()) {
            tableIssue(
                    table, QStringLiteral("is empty; the information window shows its first row"));
            return;
        }
        for (const QString &column : {QStringLiteral("test_name"), QStringLiteral("author_name"),
                     QStringLiteral("copyright_date"), QStringLiteral("test_description"),
                     QStringLiteral("test_disclaimer"), QStringLiteral("number_of_questions")}) {
            if (rows.first().value(column).toString().trimmed().isEmpty())
                tableIssue(table, QStringLiteral("%1 is empty").arg(column));
        }
    }

    QSqlDatabase m_db;
    QString m_folder;
    QList<BankIssue> m_issues;
};

} // namespace

// A path that is not a regular file gets a single "no such file" issue and is never opened.
QList<BankIssue> checkBank(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {BankIssue {QString(), 0, false, QStringLiteral("%1: no such file").arg(path)}};
    const QString name = QUuid::createUuid().toString();
    QList<BankIssue> issues;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The read-only option keeps checking from changing the bank.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            issues << BankIssue {QString(), 0, false,
                    QStringLiteral("%1 cannot be opened: %2").arg(path, db.lastError().text())};
        else
            issues = Checker(db, QFileInfo(path).absolutePath()).run();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return issues;
}

} // namespace vornpro::content
