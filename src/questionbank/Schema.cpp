#include "questionbank/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vornpro {

namespace {

// The thirteen columns that every exam table and every key table share. The exam tables add catid
// and cat_desc to these.
const QStringList questionColumns = {
        QStringLiteral("ID"),             QStringLiteral("question"),
        QStringLiteral("answer1"),        QStringLiteral("answer2"),
        QStringLiteral("answer3"),        QStringLiteral("answer4"),
        QStringLiteral("correctanswer1"), QStringLiteral("correctanswer2"),
        QStringLiteral("correctanswer3"), QStringLiteral("correctanswer4"),
        QStringLiteral("question_type"),  QStringLiteral("diagram1"),
        QStringLiteral("explanation")};

// The table name is inserted unquoted, so it must be a plain identifier. The columns come out in
// the same order as questionColumns. For example, ("exam11", false) gives a table that ends "...
// diagram1 TEXT, explanation TEXT)".
QString examTableDdl(const QString &table, bool withCategory)
{
    QString ddl = QStringLiteral(
                          "CREATE TABLE %1 (ID INTEGER NOT NULL, question TEXT, answer1 TEXT, "
                          "answer2 TEXT, answer3 TEXT, answer4 TEXT, ")
                          .arg(table);
    // QString::arg replaces every %1 in the string, so both the column name and its CHECK get k.
    // For k = 2 this adds "correctanswer2 INTEGER NOT NULL DEFAULT 0 CHECK (correctanswer2 IN (0,
    // 1)), ". The trailing ", " is what the next append relies on.
    for (int k = 1; k <= 4; ++k)
        ddl += QStringLiteral("correctanswer%1 INTEGER NOT NULL DEFAULT 0 "
                              "CHECK (correctanswer%1 IN (0, 1)), ")
                       .arg(k);
    ddl += QStringLiteral("question_type TEXT, diagram1 TEXT, explanation TEXT");
    if (withCategory)
        ddl += QStringLiteral(", catid INTEGER, cat_desc TEXT");
    // Closes the parenthesis opened after the table name.
    return ddl + QLatin1Char(')');
}

} // namespace

const QList<TableColumns> &requiredQuestionBankColumns()
{
    // A function-local static, filled by a lambda that runs only on the first call. The reference
    // returned stays valid for the rest of the program.
    static const QList<TableColumns> tables = [] {
        QList<TableColumns> list;
        for (int n = 1; n <= 3; ++n) {
            // "exam%1%1".arg(1) fills both placeholders and gives "exam11". So the pairs are
            // exam1/exam11, exam2/exam22 and exam3/exam33, and only the first table of each pair
            // needs catid and cat_desc.
            list.append({QStringLiteral("exam%1").arg(n),
                         questionColumns + QStringList{QStringLiteral("catid"),
                                                       QStringLiteral("cat_desc")}});
            list.append({QStringLiteral("exam%1%1").arg(n), questionColumns});
        }
        list.append({QStringLiteral("tblRandom"), {QStringLiteral("ID"), QStringLiteral("sl_no")}});
        list.append({QStringLiteral("showans"), {QStringLiteral("id")}});
        list.append({QStringLiteral("cat"), {QStringLiteral("sl_no"), QStringLiteral("cat_desc")}});
        list.append({QStringLiteral("cat_scores"),
                     {QStringLiteral("Cat_correct"), QStringLiteral("cat_scores")}});
        list.append({QStringLiteral("Test Information"),
                     {QStringLiteral("test_name"), QStringLiteral("author_name"),
                      QStringLiteral("copyright_date"), QStringLiteral("test_description"),
                      QStringLiteral("test_disclaimer"), QStringLiteral("number_of_questions")}});
        return list;
    }();
    return tables;
}

QStringList questionBankSchemaStatements()
{
    QStringList statements;
    for (int n = 1; n <= 3; ++n) {
        const QString exam = QStringLiteral("exam%1").arg(n);
        const QString key = QStringLiteral("exam%1%1").arg(n);
        // Each table is created before its index, because the index needs the table to exist. The
        // indexes are named like exam1_primaryKey.
        statements << examTableDdl(exam, true)
                   << QStringLiteral("CREATE UNIQUE INDEX %1_primaryKey ON %1 (ID)").arg(exam)
                   << examTableDdl(key, false)
                   << QStringLiteral("CREATE UNIQUE INDEX %1_primaryKey ON %1 (ID)").arg(key);
    }
    // tblRandom's UNIQUE on ID makes a second insert of the same ID fail. In showans and
    // cat_scores, autokey is the first column and SQLite fills it itself.
    statements << QStringLiteral("CREATE TABLE tblRandom (ID INTEGER NOT NULL UNIQUE, "
                                 "sl_no INTEGER NOT NULL)")
               << QStringLiteral("CREATE TABLE showans (autokey INTEGER PRIMARY KEY, id INTEGER)")
               << QStringLiteral("CREATE TABLE cat (sl_no INTEGER, cat_desc TEXT)")
               << QStringLiteral("CREATE TABLE cat_scores (autokey INTEGER PRIMARY KEY, "
                                 "Cat_correct REAL, cat_total INTEGER, cat_correct_count INTEGER, "
                                 "cat_scores INTEGER)")
               << QStringLiteral("CREATE TABLE \"Test Information\" (test_name TEXT, "
                                 "author_name TEXT, copyright_date TEXT, test_description TEXT, "
                                 "test_disclaimer TEXT, number_of_questions TEXT)");
    return statements;
}

// Tables are checked in list order and only the first problem is returned. A missing table is
// therefore reported even if later tables have missing columns as well.
Error checkQuestionBankSchema(const QSqlDatabase &db, const QString &fileName)
{
    for (const TableColumns &t : requiredQuestionBankColumns()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // For a table that does not exist, SQLite's table_info returns no rows rather than an
        // error. An error here means the bank itself could not be queried.
        if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.table)))
            return {ErrorCode::DatabaseError,
                    QStringLiteral("The question bank \"%1\" cannot be read: %2")
                            .arg(fileName, query.lastError().text())};
        QStringList present;
        while (query.next())
            present << query.value(1).toString().toLower();
        // No rows means the table does not exist.
        if (present.isEmpty())
            return {ErrorCode::TableNotFound,
                    QStringLiteral("The question bank \"%1\" has no table \"%2\".")
                            .arg(fileName, t.table)};
        for (const QString &column : t.columns) {
            if (!present.contains(column.toLower()))
                return {ErrorCode::ItemNotFound,
                        QStringLiteral("The question bank \"%1\" has no column \"%2\" in its "
                                       "table \"%3\".")
                                .arg(fileName, column, t.table)};
        }
    }
    // An empty Error means every required table and column was found.
    return {};
}

} // namespace vornpro
