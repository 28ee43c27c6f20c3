/*
 * Measures exam banks against the standards in exams/standards.txt under the content folder, and
 * reports the same figures as text. readStandards fills a ContentStandards from the first record
 * of that file. examFigures tallies one exam's answer keys, longest-answer keys, categories,
 * topics and troubleshooting exhibits. checkStandards and standardsReport both call examFigures
 * once per exam and sum topic counts across the bank. checkStandards turns each shortfall into a
 * diagnostic, and does nothing when the standards file was not found.
 */
#include "ContentStandards.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace vornpro::content {

namespace {

// The six two-letter keys, letters ascending as keyLetters builds them; each is inserted at zero,
// so a pair that never occurs still gets a 0 % share that can fail the minimum and still shows in
// the report.
const QStringList allPairs = {QStringLiteral("AB"), QStringLiteral("AC"), QStringLiteral("AD"),
        QStringLiteral("BC"), QStringLiteral("BD"), QStringLiteral("CD")};

// Letters of the correct answers in A-D order, e.g. {false, true, false, true} gives "BD"; the
// length tells single, pair, triple or all four, and an empty key (no correct answer) is counted
// in none of these.
QString keyLetters(const std::array<bool, 4> &correct)
{
    QString letters;
    for (int i = 0; i < 4; ++i) {
        if (correct[i])
            letters += QLatin1Char(char('A' + i));
    }
    return letters;
}

// Numbers of a standards field; false (and a problem) when they are not `count` whole numbers.
bool numbers(const SourceField &f, int count, QList<int> &out, const QString &path,
        Diagnostics &diagnostics)
{
    // Cleared first, so a failed read never leaves the previous field's numbers in out.
    out.clear();
    const QStringList words = f.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the first count words are read and later words are ignored, which lets
    // topic-share-limit carry topic names after its number; reading stops at the first word that
    // is not a whole number.
    for (int i = 0; i < count && i < words.size(); ++i) {
        bool ok = false;
        out << words.at(i).toInt(&ok);
        if (!ok)
            break;
    }
    // Too few words or a non-number leaves out short; for a range "20 30" passes but "30 20" is
    // rejected.
    if (out.size() != count || (count == 2 && out.at(0) > out.at(1))) {
        diagnostics.add(path, f.line,
                QStringLiteral("\"%1:\" reads %2")
                        .arg(f.key,
                                count == 1 ? QStringLiteral("one whole number")
                                           : QStringLiteral("two whole numbers, the lower first")));
        return false;
    }
    return true;
}

// Rounded to the nearest whole percent, e.g. 1 of 3 gives 33; a zero whole gives 0, so with no
// single-answer keys every position reads 0 %.
int percent(int part, int whole)
{
    return whole == 0 ? 0 : int(std::lround(100.0 * part / whole));
}

} // namespace

// A missing or unreadable file returns with present false, which makes checkStandards skip
// everything; a field that fails to parse keeps its value from ContentStandards and adds a
// diagnostic.
ContentStandards readStandards(const QString &contentFolder, Diagnostics &diagnostics)
{
    ContentStandards s;
    s.file = QDir(contentFolder).filePath(QStringLiteral("exams/standards.txt"));
    if (!QFileInfo::exists(s.file))
        return s;
    SourceFile file;
    if (!readSourceFile(s.file, file, diagnostics))
        return s;
    s.present = true;
    if (file.records.isEmpty())
        return s;
    QList<int> n;
    // Only the first record is read; any further records are ignored.
    for (const SourceField &f : file.records.first().fields) {
        if (f.key == QLatin1String("minimum-questions")) {
            if (numbers(f, 1, n, s.file, diagnostics))
                s.minimumQuestions = n.at(0);
        } else if (f.key == QLatin1String("key-position-share")) {
            if (numbers(f, 2, n, s.file, diagnostics))
                std::tie(s.keyShareMin, s.keyShareMax) = std::pair(n.at(0), n.at(1));
        } else if (f.key == QLatin1String("two-answer-pair-share")) {
            if (numbers(f, 2, n, s.file, diagnostics))
                std::tie(s.pairShareMin, s.pairShareMax) = std::pair(n.at(0), n.at(1));
        } else if (f.key == QLatin1String("longest-key-share")) {
            if (numbers(f, 1, n, s.file, diagnostics))
                s.longestKeyShare = n.at(0);
        } else if (f.key == QLatin1String("same-position-ceiling")) {
            if (numbers(f, 1, n, s.file, diagnostics))
                s.samePositionCeiling = n.at(0);
        } else if (f.key == QLatin1String("topic-minimum")) {
            if (numbers(f, 1, n, s.file, diagnostics))
                s.topicMinimum = n.at(0);
        } else if (f.key == QLatin1String("topic-share-limit")) {
            if (numbers(f, 1, n, s.file, diagnostics)) {
                s.topicShareLimit = n.at(0);
                // E.g. "40 subnetting ipv6" gives limit 40 and the limited topics subnetting and
                // ipv6.
                s.limitedTopics = f.value.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
            }
        } else if (f.key == QLatin1String("troubleshooting")) {
            // The number follows the last space so the category may contain spaces:
            // "Troubleshooting and repair 6" gives the category "Troubleshooting and repair" and
            // minimum 6; with no space the minimum is 0 and ok stays false, so a diagnostic is
            // added.
            const int space = int(f.value.lastIndexOf(QLatin1Char(' ')));
            bool ok = false;
            s.troubleshootingMinimum = space > 0 ? f.value.mid(space + 1).toInt(&ok) : 0;
            s.troubleshootingCategory = f.value.left(space).trimmed();
            if (!ok)
                diagnostics.add(s.file, f.line,
                        QStringLiteral("\"troubleshooting:\" reads a category name and a number"));
        } else {
            diagnostics.add(s.file, f.line, QStringLiteral("unknown field \"%1\"").arg(f.key));
        }
    }
    return s;
}

ExamFigures examFigures(const ContentSource &content, const ExamSource &exam,
        const QString &troubleshootingCategory)
{
    ExamFigures f;
    f.exam = exam.exam;
    f.questions = int(exam.questions.size());
    for (const QString &pair : allPairs)
        f.pairs.insert(pair, 0);
    QMap<QString, int> triples;
    int allFour = 0;
    for (const SourceQuestion &q : exam.questions) {
        ++f.categories[q.category];
        for (const QString &topic : q.topics)
            ++f.topics[topic];
        const QString key = keyLetters(q.correct);
        if (key.size() == 1) {
            const int at = key.at(0).unicode() - 'A';
            ++f.singles;
            ++f.singleKeys[at];
            // q.answers and q.correct are indexed by the same position, 0 for A to 3 for D.
            const qsizetype keyLength = q.answers[at].size();
            bool longest = true;
            for (int i = 0; i < 4; ++i)
                longest = longest && (i == at || q.answers[i].size() < keyLength);
            f.longestKeys += longest ? 1 : 0;
        } else if (key.size() == 2) {
            ++f.twoAnswer;
            ++f.pairs[key];
        } else if (key.size() == 3) {
            ++triples[key];
        } else if (key.size() == 4) {
            ++allFour;
        }
        // A troubleshooting question counts only when its exhibit is found and holds at least two
        // cli blocks; an empty category name switches this tally off.
        if (!troubleshootingCategory.isEmpty() && q.category == troubleshootingCategory) {
            const auto exhibit = content.exhibits.constFind(q.exhibit);
            if (exhibit != content.exhibits.cend() && cliBlockCount(*exhibit) >= 2)
                ++f.troubleshooting;
        }
    }
    // The kinds of question are independent choices of such a candidate: the best of each adds up.
    const auto best = [](const auto &counts, QString &which) {
        // Strict > keeps the first key in map order on a tie, e.g. "A" before "C"; an all-zero or
        // empty map returns 0 and leaves which unchanged.
        int top = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > top) {
                top = it.value();
                which = it.key();
            }
        }
        return top;
    };
    QMap<QString, int> singles;
    for (int i = 0; i < 4; ++i)
        singles.insert(QString(QLatin1Char(char('A' + i))), f.singleKeys[i]);
    QString single, pair, triple;
    // Marks from the multiple-answer questions: the most common pair plus the most common triple
    // plus every all-four key, as won by a candidate who always marks that pair and that triple.
    f.otherBest = best(f.pairs, pair) + best(triples, triple) + allFour;
    const int right = best(singles, single) + f.otherBest;
    // Score per thousand, truncated: 40 questions, best single 12, best pair 5, no triples or
    // all-four keys give (12 + 5) * 1000 / 40 = 425.
    f.samePositionScore = f.questions == 0 ? 0 : right * 1000 / f.questions;
    QStringList strategy = {single, pair};
    // A triple joins the strategy text only when some three-answer key occurs.
    if (!triple.isEmpty())
        strategy << triple;
    f.samePositionStrategy = strategy.join(QStringLiteral(", "));
    return f;
}

void checkStandards(
        const ContentSource &content, const ContentStandards &s, Diagnostics &diagnostics)
{
    if (!s.present)
        return;
    QMap<QString, int> bankTopics;
    for (const ExamSource &exam : content.exams) {
        const ExamFigures f = examFigures(content, exam, s.troubleshootingCategory);
        const auto problem = [&](const QString &message) {
            diagnostics.add(
                    exam.file, 0, QStringLiteral("exam %1: %2").arg(exam.exam).arg(message));
        };
        for (auto it = f.topics.cbegin(); it != f.topics.cend(); ++it)
            bankTopics[it.key()] += it.value();

        if (f.questions < s.minimumQuestions)
            problem(QStringLiteral("%1 questions; at least %2 are needed, so that two attempts "
                                   "share only part of their draw")
                            .arg(f.questions)
                            .arg(s.minimumQuestions));
        // Checked even when an exam has no single-answer keys, where percent returns 0 for every
        // position and each share is judged against the minimum.
        for (int i = 0; i < 4; ++i) {
            const int share = percent(f.singleKeys[i], f.singles);
            if (share < s.keyShareMin || share > s.keyShareMax)
                problem(QStringLiteral("%1 holds %2 % of the single-answer keys (%3 of %4); "
                                       "each position should hold %5-%6 %")
                                .arg(QLatin1Char(char('A' + i)))
                                .arg(share)
                                .arg(f.singleKeys[i])
                                .arg(f.singles)
                                .arg(s.keyShareMin)
                                .arg(s.keyShareMax));
        }
        for (auto it = f.pairs.cbegin(); it != f.pairs.cend(); ++it) {
            const int share = percent(it.value(), f.twoAnswer);
            // Skipped when the exam has no two-answer questions, since every pair share would then
            // be 0.
            if (f.twoAnswer > 0 && (share < s.pairShareMin || share > s.pairShareMax))
                problem(QStringLiteral("the pair %1 holds %2 % of the two-answer keys (%3 of %4); "
                                       "each pair should hold %5-%6 %")
                                .arg(it.key())
                                .arg(share)
                                .arg(it.value())
                                .arg(f.twoAnswer)
                                .arg(s.pairShareMin)
                                .arg(s.pairShareMax));
        }
        if (percent(f.longestKeys, f.singles) > s.longestKeyShare)
            problem(QStringLiteral("the key is the longest answer in %1 of %2 single-answer "
                                   "questions; at most %3 % may be")
                            .arg(f.longestKeys)
                            .arg(f.singles)
                            .arg(s.longestKeyShare));
        // The ceiling itself fails: the score must stay strictly below it.
        if (f.samePositionScore >= s.samePositionCeiling)
            problem(QStringLiteral("always marking %1 scores %2 of 1000; it must stay below %3")
                            .arg(f.samePositionStrategy)
                            .arg(f.samePositionScore)
                            .arg(s.samePositionCeiling));
        // A question tagged with two limited topics counts once.
        int limited = 0;
        for (const SourceQuestion &q : exam.questions) {
            limited += std::any_of(q.topics.cbegin(), q.topics.cend(),
                               [&](const QString &t) { return s.limitedTopics.contains(t); })
                    ? 1
                    : 0;
        }
        // Compared unrounded and with >=, so 12 of 30 questions (40.0 %) fails a limit of 40.
        if (!s.limitedTopics.isEmpty() && f.questions > 0
                && 100.0 * limited / f.questions >= s.topicShareLimit)
            problem(QStringLiteral("%1 of %2 questions are about %3; they must stay below %4 %")
                            .arg(limited)
                            .arg(f.questions)
                            .arg(s.limitedTopics.join(QStringLiteral(" or ")))
                            .arg(s.topicShareLimit));
        if (f.troubleshooting < s.troubleshootingMinimum)
            problem(QStringLiteral("%1 %2 questions read two or more configurations or outputs "
                                   "(a cli exhibit of two blocks); at least %3 are needed")
                            .arg(f.troubleshooting)
                            .arg(s.troubleshootingCategory)
                            .arg(s.troubleshootingMinimum));
    }
    // Judged over the whole bank rather than per exam; limited topics are exempt, and a listed
    // topic no exam tags counts as 0.
    for (const QString &topic : content.topics) {
        if (s.limitedTopics.contains(topic))
            continue;
        if (bankTopics.value(topic) < s.topicMinimum)
            diagnostics.add(content.topicsFile, 0,
                    QStringLiteral(
                            "topic \"%1\" has %2 questions in the bank; at least %3 are needed")
                            .arg(topic)
                            .arg(bankTopics.value(topic))
                            .arg(s.topicMinimum));
    }
}

// Reads the figures without judging them; unlike checkStandards it also runs when the standards
// file is absent, and then troubleshooting figures are left out.
QString standardsReport(const ContentSource &content, const ContentStandards &s)
{
    QString text;
    QTextStream out(&text);
    QMap<QString, int> bankTopics;
    for (const ExamSource &exam : content.exams) {
        const ExamFigures f = examFigures(content, exam, s.troubleshootingCategory);
        out << "exam " << f.exam << ": " << f.questions << " questions\n";
        out << "  single-answer keys (" << f.singles << "):";
        for (int i = 0; i < 4; ++i)
            out << ' ' << char('A' + i) << ' ' << f.singleKeys[i] << " ("
                << percent(f.singleKeys[i], f.singles) << " %)";
        out << "\n  two-answer keys (" << f.twoAnswer << "):";
        for (auto it = f.pairs.cbegin(); it != f.pairs.cend(); ++it)
            out << ' ' << it.key() << ' ' << it.value();
        out << "\n  key is the longest answer: " << f.longestKeys << " of " << f.singles
            << "\n  always the same position: best " << f.samePositionScore << " of 1000 ("
            << f.samePositionStrategy << ")";
        for (int i = 0; i < 4; ++i) {
            // Each position's score adds the best multiple-answer marks (otherBest) to that
            // letter's single keys, so the highest of the four equals the samePositionScore above.
            out << (i == 0 ? "\n  always " : ", ") << char('A' + i) << ": "
                << (f.questions == 0 ? 0 : (f.singleKeys[i] + f.otherBest) * 1000 / f.questions);
        }
        out << " (with the best pair and triple on multiple-answer questions)\n  categories:";
        for (auto it = f.categories.cbegin(); it != f.categories.cend(); ++it)
            out << "\n    " << it.value() << "  " << it.key();
        if (!s.troubleshootingCategory.isEmpty())
            out << "\n  troubleshooting from two or more blocks: " << f.troubleshooting;
        out << '\n';
        for (auto it = f.topics.cbegin(); it != f.topics.cend(); ++it)
            bankTopics[it.key()] += it.value();
    }
    out << "topics in the bank:";
    for (const QString &topic : content.topics)
        out << "\n  " << bankTopics.value(topic) << "  " << topic;
    out << '\n';
    return text;
}

} // namespace vornpro::content
