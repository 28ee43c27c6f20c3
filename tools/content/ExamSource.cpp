/*
 * Reads a content folder into a ContentSource: the category and topic name lists, the exam
 * description, the exhibit sources and the questions of exam1.txt to exam3.txt. Each question
 * record is parsed by readQuestion against the lists already loaded. Every problem goes to the
 * shared Diagnostics with its file and line, and reading carries on, so one run reports many
 * problems rather than stopping at the first. verifyClaims is a separate pass over the loaded
 * questions. It works out each check: and fact: claim, and ties check: values to a correct answer.
 */
#include "ExamSource.h"

#include "Claims.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vornpro::content {

// Linear search in file order, returning the first question with that id, or nullptr when none has
// it.
const SourceQuestion *ExamSource::find(qint32 id) const
{
    for (const SourceQuestion &q : questions) {
        if (q.id == id)
            return &q;
    }
    return nullptr;
}

namespace {

// Every field key a question record may carry; any other key is reported as unknown.
const QStringList questionKeys = {QStringLiteral("category"), QStringLiteral("type"),
        QStringLiteral("exhibit"), QStringLiteral("question"), QStringLiteral("[ ]"),
        QStringLiteral("[x]"), QStringLiteral("explanation"), QStringLiteral("check"),
        QStringLiteral("fact"), QStringLiteral("topics")};
// Keys that may appear at most once in a question; the answer keys, check: and fact: may repeat.
const QStringList singleKeys = {QStringLiteral("category"), QStringLiteral("type"),
        QStringLiteral("exhibit"), QStringLiteral("question"), QStringLiteral("explanation"),
        QStringLiteral("topics")};

// One name a line, blank lines and "#" comments skipped; a name listed twice is an error.
// `firstWordOnly`: a line is "name  what it covers", and only its first word is the name.
QStringList readNameList(
        const QString &path, const QString &what, bool firstWordOnly, Diagnostics &diagnostics)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        diagnostics.add(path, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
        return {};
    }
    QStringList names;
    // Lines are counted from one for diagnostics, so the line at index i is reported as i + 1.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // With firstWordOnly, "subnetting  Splitting networks" yields the name "subnetting", since
        // the line is cut at its first single space.
        const QString name = firstWordOnly ? line.section(QLatin1Char(' '), 0, 0) : line;
        // A duplicate is reported but still appended, so the list then holds it twice.
        if (names.contains(name))
            diagnostics.add(
                    path, i + 1, QStringLiteral("%1 \"%2\" is listed twice").arg(what, name));
        names << name;
    }
    return names;
}

TestInformation readInformation(const QString &path, Diagnostics &diagnostics)
{
    TestInformation info;
    SourceFile file;
    if (!readSourceFile(path, file, diagnostics))
        return info;
    // An exam description is exactly one record; zero or several records leave info empty.
    if (file.records.size() != 1) {
        diagnostics.add(path, 0, QStringLiteral("holds the fields of one exam description"));
        return info;
    }
    const SourceRecord &r = file.records.first();
    // Each expected key is paired with the TestInformation member it fills; the same table drives
    // the unknown-field check below.
    const std::pair<QString, QString *> fields[]
            = {{QStringLiteral("name"), &info.name}, {QStringLiteral("author"), &info.author},
                    {QStringLiteral("copyright"), &info.copyrightDate},
                    {QStringLiteral("description"), &info.description},
                    {QStringLiteral("disclaimer"), &info.disclaimer},
                    {QStringLiteral("questions"), &info.numberOfQuestions}};
    for (const auto &[key, target] : fields) {
        *target = r.value(key);
        if (target->isEmpty())
            diagnostics.add(path, r.line, QStringLiteral("\"%1:\" is missing or empty").arg(key));
    }
    for (const SourceField &f : r.fields) {
        if (std::none_of(std::begin(fields), std::end(fields),
                    [&](const auto &field) { return field.first == f.key; }))
            diagnostics.add(path, f.line, QStringLiteral("unknown field \"%1\"").arg(f.key));
    }
    return info;
}

// A multiple-answer question tells the candidate how many answers to mark, "(Choose two.)";
// the number must agree with the key, and a single-answer question says nothing of the kind.
template<class Report>
void checkChooseCount(const SourceQuestion &q, Report report)
{
    // Captures the number word of "(Choose two.)"; the pattern is static, so it is compiled once.
    static const QRegularExpression choose(QStringLiteral("\\(Choose (\\w+)\\.\\)"));
    static const QStringList numbers
            = {QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")};
    const auto m = choose.match(q.question);
    const int correct = int(std::count(q.correct.begin(), q.correct.end(), true));
    // A single-answer question may not carry the phrase at all, whatever its key marks.
    if (q.questionType == QLatin1String("single_answer")) {
        if (m.hasMatch())
            report(QStringLiteral("a single-answer question must not say \"%1\"")
                            .arg(m.captured(0)));
        return;
    }
    // An unrecognised type has already been reported by readQuestion, so no count check is made.
    if (q.questionType.isEmpty())
        return;
    if (!m.hasMatch()) {
        report(QStringLiteral("a multiple-answer question says how many to mark, "
                              "\"(Choose two.)\""));
        return;
    }
    // The word's index plus two gives the count: "two" is 0 + 2 = 2, "four" is 2 + 2 = 4.
    const int said = int(numbers.indexOf(m.captured(1))) + 2;
    if (said != correct)
        report(QStringLiteral("says \"%1\" but the key marks %2 answers")
                        .arg(m.captured(0))
                        .arg(correct));
}

SourceQuestion readQuestion(const SourceRecord &r, const QString &path,
        const ContentSource &content, Diagnostics &diagnostics)
{
    SourceQuestion q;
    q.file = path;
    q.line = r.line;
    bool ok = false;
    // A label that does not parse leaves id at 0 and is reported, but reading goes on so the rest
    // of the question is still checked.
    q.id = r.label.toInt(&ok);
    if (!ok || q.id <= 0) {
        diagnostics.add(path, r.line,
                QStringLiteral("a question starts with \"=== <ID>\", ID a positive whole "
                               "number, found \"%1\"")
                        .arg(r.label));
    }
    // Prefixes each message with the raw label, so problems stay attributable even when the ID is
    // not a number.
    const auto problem = [&](int line, const QString &message) {
        diagnostics.add(path, line, QStringLiteral("question %1: %2").arg(r.label, message));
    };
    int answers = 0;
    for (const SourceField &f : r.fields) {
        if (!questionKeys.contains(f.key)) {
            problem(f.line, QStringLiteral("unknown field \"%1\"").arg(f.key));
        } else if (singleKeys.contains(f.key) && r.find(f.key) != &f) {
            problem(f.line, QStringLiteral("\"%1:\" is given twice").arg(f.key));
        } else if (f.key.startsWith(QLatin1Char('['))) {
            if (answers < 4) {
                q.answers[answers] = f.value;
                q.correct[answers] = f.key == QLatin1String("[x]");
            }
            ++answers;
        } else if (f.key == QLatin1String("check") || f.key == QLatin1String("fact")) {
            q.claims << SourceClaim {f.value, f.key == QLatin1String("check"), f.line};
        }
    }
    // Five answers report "has 5 answers". Three answers leave slot 3 empty without an
    // empty-answer report, because the loop below stops at the count.
    if (answers != 4)
        problem(r.line, QStringLiteral("has %1 answers; a question has four").arg(answers));
    for (int i = 0; i < 4 && i < answers; ++i) {
        if (q.answers[i].isEmpty())
            problem(r.line, QStringLiteral("answer %1 is empty").arg(i + 1));
    }

    q.question = r.value(QStringLiteral("question"));
    q.explanation = r.value(QStringLiteral("explanation"));
    if (q.question.isEmpty())
        problem(r.line, QStringLiteral("\"question:\" is missing or empty"));
    if (q.explanation.isEmpty())
        problem(r.line, QStringLiteral("\"explanation:\" is missing or empty"));

    // The source says single or multiple, and the stored type is single_answer or multiple_answer;
    // any other value leaves the type empty.
    const QString type = r.value(QStringLiteral("type"));
    if (type == QLatin1String("single"))
        q.questionType = QStringLiteral("single_answer");
    else if (type == QLatin1String("multiple"))
        q.questionType = QStringLiteral("multiple_answer");
    else
        problem(r.line, QStringLiteral("\"type:\" must be single or multiple"));

    // Runs only after the type is set, since the choose-count rule depends on it.
    checkChooseCount(q, [&](const QString &message) { problem(r.line, message); });

    q.category = r.value(QStringLiteral("category"));
    // The category's position in categories.txt, or -1 when it is not listed.
    q.categoryNumber = int(content.categories.indexOf(q.category));
    if (q.categoryNumber < 0)
        problem(r.line,
                QStringLiteral("category \"%1\" is not listed in %2")
                        .arg(q.category, content.categoriesFile));

    if (const SourceField *f = r.find(QStringLiteral("topics"))) {
        for (const QString &tag : f->value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = tag.trimmed();
            // Each known topic is added once, and a repeated tag is dropped without a report; an
            // unknown tag is reported.
            if (content.topics.contains(t) && !q.topics.contains(t))
                q.topics << t;
            else if (!content.topics.contains(t))
                problem(f->line,
                        QStringLiteral("topic \"%1\" is not listed in %2")
                                .arg(t, content.topicsFile));
        }
    }

    q.exhibit = r.value(QStringLiteral("exhibit"));
    if (!q.exhibit.isEmpty()) {
        const auto it = content.exhibits.constFind(q.exhibit);
        // The lookup is by the exhibit's file name without .txt, and a match supplies the diagram
        // path.
        if (it == content.exhibits.constEnd())
            problem(r.find(QStringLiteral("exhibit"))->line,
                    QStringLiteral("exhibit \"%1\" has no source in the exhibits folder")
                            .arg(q.exhibit));
        else
            q.diagram = it->relativePath();
    }
    return q;
}

} // namespace

ContentSource loadContent(const QString &folder, Diagnostics &diagnostics)
{
    ContentSource content;
    content.folder = folder;
    // Categories, topics and exhibits are loaded first because readQuestion checks each question
    // against them.
    const QDir exams(QDir(folder).filePath(QStringLiteral("exams")));
    content.categoriesFile = exams.filePath(QStringLiteral("categories.txt"));
    content.categories
            = readNameList(content.categoriesFile, QStringLiteral("category"), false, diagnostics);
    content.topicsFile = exams.filePath(QStringLiteral("topics.txt"));
    // A content folder may have no topics list.
    if (QFileInfo::exists(content.topicsFile))
        content.topics
                = readNameList(content.topicsFile, QStringLiteral("topic"), true, diagnostics);
    content.information
            = readInformation(exams.filePath(QStringLiteral("test-information.txt")), diagnostics);
    const QString exhibitFolder = QDir(folder).filePath(QStringLiteral("exhibits"));
    if (QFileInfo(exhibitFolder).isDir())
        content.exhibits = loadExhibitSources(exhibitFolder, diagnostics);

    // There are always three ExamSource entries, even when a file cannot be read; an unreadable
    // file leaves that exam with no questions.
    for (int n = 1; n <= 3; ++n) {
        ExamSource exam;
        exam.exam = n;
        exam.file = exams.filePath(QStringLiteral("exam%1.txt").arg(n));
        SourceFile file;
        if (readSourceFile(exam.file, file, diagnostics)) {
            for (const SourceRecord &r : file.records) {
                // Records before the first "=== <ID>" line have no label; they are reported and
                // skipped.
                if (r.label.isEmpty()) {
                    diagnostics.add(exam.file, r.line,
                            QStringLiteral("fields before the first \"=== <ID>\""));
                    continue;
                }
                SourceQuestion q = readQuestion(r, exam.file, content, diagnostics);
                // Only positive IDs are checked for duplicates, and the first occurrence is kept.
                // A question whose ID failed to parse is still kept, alongside the problem already
                // reported.
                if (const SourceQuestion *other = exam.find(q.id); other && q.id > 0) {
                    diagnostics.add(exam.file, r.line,
                            QStringLiteral("question %1 is given twice (first at line %2)")
                                    .arg(q.id)
                                    .arg(other->line));
                    continue;
                }
                exam.questions << q;
            }
        }
        content.exams << exam;
    }
    return content;
}

void verifyClaims(const ContentSource &content, Diagnostics &diagnostics)
{
    for (const ExamSource &exam : content.exams) {
        for (const SourceQuestion &q : exam.questions) {
            for (const SourceClaim &claim : q.claims) {
                const auto problem = [&](const QString &message) {
                    diagnostics.add(q.file, claim.line,
                            QStringLiteral("question %1: %2").arg(q.id).arg(message));
                };
                // A claim that cannot be worked out is reported with its error description, and
                // its other checks are skipped.
                const Result<ClaimOutcome> outcome = verifyClaim(claim.text);
                if (!outcome.ok()) {
                    problem(outcome.error().description);
                    continue;
                }
                const ClaimOutcome &o = outcome.value();
                if (!o.holds) {
                    problem(QStringLiteral("the claim \"%1\" is false: the tool computes %2")
                                    .arg(claim.text, o.computed));
                    continue;
                }
                // A fact: claim, or a check: claim computing yes or no, needs only to hold. Any
                // other check: value must also appear in a correct answer.
                const bool isYesNo
                        = o.computed == QLatin1String("yes") || o.computed == QLatin1String("no");
                if (!claim.tiedToAnswer || isYesNo)
                    continue;
                bool found = false;
                // containsToken decides the match, so a value found only in an incorrect answer
                // still fails.
                for (int i = 0; i < 4; ++i)
                    found = found || (q.correct[i] && containsToken(q.answers[i], o.computed));
                if (!found)
                    problem(QStringLiteral("the checked value %1 appears in no correct answer; "
                                           "use \"fact:\" for a supporting claim")
                                    .arg(o.computed));
            }
        }
    }
}

} // namespace vornpro::content
