/*
 * Writes a content folder of plain-text files: a category list, test information, two exhibit
 * descriptions and one file per exam with count questions each. Questions are built by a fixed
 * rule, then handed with their exam and index to the optional tweak, and only then rendered, so a
 * test can change any field of any question. render turns one FixtureQuestion into a block that
 * opens with its ID and ends with a blank line.
 */
#include "ContentFixture.h"

#include "support/TestSupport.h"

#include <QDir>

namespace vornpro::test {

namespace {

// Answers are numbered 1 to 4 and marked [x] when correct, [ ] otherwise. extraLines are appended
// as given, after the explanation.
QString render(const FixtureQuestion &q)
{
    QString text
            = QStringLiteral("=== %1\ncategory: %2\ntype: %3\n").arg(q.id).arg(q.category, q.type);
    if (!q.exhibit.isEmpty())
        text += QStringLiteral("exhibit: %1\n").arg(q.exhibit);
    text += QStringLiteral("question:\n    %1\n    Second line of %2.\n").arg(q.question).arg(q.id);
    for (int k = 0; k < 4; ++k)
        text += QStringLiteral("[%1] Answer %2 of question %3\n")
                        .arg(q.correct[k] ? QLatin1Char('x') : QLatin1Char(' '))
                        .arg(k + 1)
                        .arg(q.id);
    text += QStringLiteral("explanation:\n    Why %1 is answered so.\n").arg(q.id);
    for (const QString &line : q.extraLines)
        text += line + QLatin1Char('\n');
    return text + QLatin1Char('\n');
}

} // namespace

// Question i takes category i % 4, so each group of four consecutive questions uses every category
// once.
QStringList fixtureCategories()
{
    return {QStringLiteral("Addressing"), QStringLiteral("Static routing"), QStringLiteral("OSPF"),
            QStringLiteral("BGP")};
}

void writeContentFixture(const QString &folder,
        const std::function<void(int, int, FixtureQuestion &)> &tweak, int count)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("exams"));
    dir.mkpath(QStringLiteral("exhibits"));
    writeFile(dir.filePath(QStringLiteral("exams/categories.txt")),
            (QStringLiteral("# categories\n") + fixtureCategories().join(QLatin1Char('\n')) + '\n')
                    .toUtf8());
    writeFile(dir.filePath(QStringLiteral("exams/test-information.txt")),
            QStringLiteral("name: Fixture exam\nauthor: Tests\ncopyright: 2026\nquestions: 73\n"
                           "description:\n    First line.\n\n    Second paragraph.\n"
                           "disclaimer:\n    Sample only.\n")
                    .toUtf8());
    writeFile(dir.filePath(QStringLiteral("exhibits/diagram.txt")),
            QStringLiteral("kind: topology\nformat: gif\ntitle: Two routers\nsize: 300x160\n"
                           "router: R1 60 90\nrouter: R2 240 90 ABR\n"
                           "link: R1 R2 10.0.12.0/30 | .1 | .2\nzone: 10 40 280 110 Area 0\n"
                           "note: 10 150 a note\n")
                    .toUtf8());
    writeFile(dir.filePath(QStringLiteral("exhibits/table.txt")),
            QStringLiteral("kind: text\nformat: jpeg\ntitle: A table\ntext:\n"
                           "    C  10.1.1.0/24 connected\n    S  0.0.0.0/0 via 10.1.1.254\n")
                    .toUtf8());
    for (int exam = 1; exam <= 3; ++exam) {
        QString text = QStringLiteral("# exam %1\n\n").arg(exam);
        for (int i = 0; i < count; ++i) {
            FixtureQuestion q;
            // IDs are exam * 100 + i + 1, so exam 2 with i = 0 gives 201.
            q.id = exam * 100 + i + 1;
            q.category = fixtureCategories().at(i % 4);
            // Question i is multiple-answer when i % 4 == 3, with answers 1 and 3 correct; the
            // others mark answer i % 4 + 1.
            const bool multiple = i % 4 == 3;
            q.type = multiple ? QStringLiteral("multiple") : QStringLiteral("single");
            if (multiple)
                q.correct = {true, false, true, false};
            else
                q.correct[i % 4] = true;
            q.question = QStringLiteral("Question %1?%2")
                                 .arg(q.id)
                                 .arg(multiple ? QStringLiteral(" (Choose two.)") : QString());
            // The first two questions of each exam refer to the two exhibits written above, by
            // name without extension.
            if (i == 0)
                q.exhibit = QStringLiteral("diagram");
            if (i == 1)
                q.exhibit = QStringLiteral("table");
            // Called after every default is set, so a tweak can override anything, the ID
            // included.
            if (tweak)
                tweak(exam, i, q);
            text += render(q);
        }
        writeFile(dir.filePath(QStringLiteral("exams/exam%1.txt").arg(exam)), text.toUtf8());
    }
}

} // namespace vornpro::test
