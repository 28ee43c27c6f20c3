#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/Error.h"

namespace vornpro {

struct TableColumns
{
    QString table;
    QStringList columns;
};

// Every table and column the program reads or writes in the question bank.
const QList<TableColumns> &requiredQuestionBankColumns();

// The statements that create an empty question bank of the program's layout: Yes/No columns
// hold 0 or 1 only, rows keep the order they were stored in (rowid), showans and cat_scores
// start with an automatic key column. Used by the content tool and by test fixtures.
QStringList questionBankSchemaStatements();

// Checks an open question bank for every required table and column; the description names the
// file and what is missing.
Error checkQuestionBankSchema(const QSqlDatabase &db, const QString &fileName);

} // namespace vornpro
