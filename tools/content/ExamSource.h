#pragma once

#include "Exhibits.h"
#include "SourceFile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace vornpro::content {

struct SourceClaim
{
    QString text;
    bool tiedToAnswer = false; // "check:" (its value must be in a correct answer), or "fact:"
    int line = 0;
};

struct SourceQuestion
{
    qint32 id = 0;
    QString file;
    int line = 0;
    QString category;
    int categoryNumber = -1;
    QString questionType; // "single_answer" or "multiple_answer"
    QString question;
    std::array<QString, 4> answers;
    std::array<bool, 4> correct = {false, false, false, false};
    QString exhibit; // exhibit source name, empty when none
    QString diagram; // exhibits/<name>.<suffix>, empty when none
    QString explanation;
    QList<SourceClaim> claims;
    QStringList topics; // tags from topics.txt
};

struct ExamSource
{
    int exam = 0;
    QString file;
    QList<SourceQuestion> questions;

    const SourceQuestion *find(qint32 id) const;
};

struct TestInformation
{
    QString name, author, copyrightDate, description, disclaimer, numberOfQuestions;
};

// Everything a question bank is built from, read from a content folder:
//
//   <folder>/exams/categories.txt        one category name a line, in category order
//   <folder>/exams/test-information.txt  name, author, copyright, description, disclaimer,
//                                        questions
//   <folder>/exams/exam1.txt ... exam3.txt   the questions, "=== <ID>" each (see below)
//   <folder>/exhibits/<name>.txt         exhibit pictures (see Exhibits.h)
//
// A question:
//
//   === 101
//   category: <a name from categories.txt>
//   type: single | multiple
//   exhibit: <exhibit name>             (optional)
//   question:
//       <text, several lines>
//   [ ] <answer>                         four answers, [x] marks the correct ones
//   [x] <answer>
//   [ ] <answer>
//   [ ] <answer>
//   explanation:
//       <text, several lines>
//   check: <claim> = <value>             (any number) a computed answer: the tool works out
//                                        the claim, and the value must appear in a correct answer
//   fact: <claim> = <value>              (any number) a computed supporting fact
//   topics: <tag>, <tag>                 (optional) the subjects it tests, from topics.txt
//
// Optional beside them: <folder>/exams/topics.txt (one tag a line, then its description) and
// <folder>/exams/standards.txt (the standards the exams are held to, see ContentStandards.h).
struct ContentSource
{
    QString folder;
    QString categoriesFile;
    QStringList categories;
    QString topicsFile;
    QStringList topics;
    TestInformation information;
    QList<ExamSource> exams;
    QMap<QString, ExhibitSource> exhibits;
};

// Reads and checks the sources; every problem goes to diagnostics with its file and line.
ContentSource loadContent(const QString &folder, Diagnostics &diagnostics);

// Works out every claim of every question.
void verifyClaims(const ContentSource &content, Diagnostics &diagnostics);

} // namespace vornpro::content
