#pragma once

#include <QList>
#include <QString>

namespace vornpro::content {

struct BankIssue
{
    QString table; // empty for a problem of the whole file
    qint32 id = 0; // the question, when the issue is about one
    bool aboutQuestion = false;
    QString message;

    // "exam1, question 17: message", "cat: message" or "message".
    QString text() const;
};

// Checks a question bank for everything the program relies on: its tables and columns, at
// least the 73 questions an exam draws in every exam table with a key row for each, Yes/No
// values of 0 or 1, no marks left
// from an exam, 1 to 10 categories each present in every exam with cat_desc equal to the
// category's name, one correct answer for a "single_answer" question and at least two for any
// other, filled texts, equal texts in an exam table and its key, readable exhibit files
// (relative to the bank's folder), and the exam description. Opens the file read-only.
QList<BankIssue> checkBank(const QString &path);

} // namespace vornpro::content
