// Building a question bank from content sources, and the checker's rules.
#include "BankBuilder.h"
#include "BankChecker.h"
#include "ContentFixture.h"
#include "ExamCommands.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace vornpro;
using namespace vornpro::content;
using vornpro::test::FixtureQuestion;

using Tweak = std::function<void(int, int, FixtureQuestion &)>;
// Registering the callable type lets it travel in a QTest data column. The fixture calls it with
// the exam number, a zero-based index within that exam and the question to change, before it
// writes the sources. The expected messages show how IDs follow from this: exam 1, index 4 is
// question 105, and exam 3, index 5 is question 306.
Q_DECLARE_METATYPE(Tweak)

namespace {

// Puts each message on its own line, so a failing check prints every diagnostic rather than just
// the first.
QString joined(const QStringList &messages)
{
    return messages.join(QLatin1Char('\n'));
}

// Reduces the checker's issues to plain strings, so tests can search them with contains() or match
// a whole line exactly.
QStringList issueTexts(const QList<BankIssue> &issues)
{
    QStringList texts;
    for (const BankIssue &issue : issues)
        texts << issue.text();
    return texts;
}

} // namespace

// Each test function gets a fresh temporary folder from init(). Every bank, content folder and
// exhibit lives inside it, so no test can see another test's files.
class TestBankBuilder : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() before every test function and before every data row. As a result, each
    // row of a data-driven test starts with an empty folder.
    void init();
    void buildsTheProgramsLayout();
    void writesExhibitsInTheirFormats();
    void sourceProblems_data();
    void sourceProblems();
    void failedBuildLeavesTheBankAlone();
    void checkerRules_data();
    void checkerRules();
    void checkerReportsMissingExhibits();
    void checkerRefusesWhatIsNoBank();
    void exhibitProblems_data();
    void exhibitProblems();
    void buildIsReproducible();
    void commands_data();
    void commands();

private:
    // Several tests need a sound bank to start from, and this is the shared step that provides it.
    // Other tests change or break that bank afterwards.
    QString buildValid();

    // Held through a pointer so that init() can drop the previous folder and create a new one for
    // each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBankBuilder::init()
{
    // Replacing the pointer destroys the earlier QTemporaryDir, which by default removes its
    // folder and everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    // A temporary folder that could not be created would make every later path meaningless, so the
    // test stops here.
    QVERIFY(m_dir->isValid());
}

QString TestBankBuilder::buildValid()
{
    // Writes the unmodified fixture, which has 73 questions in each exam and correct keys
    // throughout.
    test::writeContentFixture(m_dir->filePath(QStringLiteral("content")));
    const QString bank = m_dir->filePath(QStringLiteral("run/vorn09.mdb"));
    Diagnostics d;
    // A failed build only logs a warning here and still returns the path. Callers notice the
    // failure through their own checks, such as QFile::exists or checkBank.
    if (!buildBankFromFolder(m_dir->filePath(QStringLiteral("content")), bank, d))
        qWarning("%s", qPrintable(joined(d.messages())));
    return bank;
}

void TestBankBuilder::buildsTheProgramsLayout()
{
    const QString bank = buildValid();
    // Existence alone is not enough, so the next line also runs the full checker. Its issue texts
    // appear in the failure message.
    QVERIFY(QFile::exists(bank));
    QVERIFY2(checkBank(bank).isEmpty(), qPrintable(joined(issueTexts(checkBank(bank)))));
    // The builder writes to a side file with the ".building" suffix. After a successful build that
    // file must be gone.
    QVERIFY(!QFile::exists(bank + QStringLiteral(".building")));

    // 73 is the number of questions an exam draws, as the "too few questions" rule states. Each
    // exam table must hold exactly that many.
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT count(*) FROM exam2")).toInt(), 73);
    // The cat rows must keep the fixture's order. The test compares them as a single '|'-joined
    // string ordered by rowid.
    QCOMPARE(test::queryValue(bank,
                     QStringLiteral("SELECT group_concat(cat_desc, '|') FROM "
                                    "(SELECT cat_desc FROM cat ORDER BY rowid)"))
                     .toString(),
            test::fixtureCategories().join(QLatin1Char('|')));
    // The expectations in this file show sl_no as one above the category number that catid and the
    // messages use. Row 2 is category 1, and a row inserted with sl_no 5 becomes category 4, so
    // OSPF with sl_no 3 is category 2.
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT sl_no FROM cat WHERE cat_desc = 'OSPF'"))
                     .toInt(),
            3);
    // Question 4 of exam 1 (ID 104): multiple answer, answers 1 and 3, category 3.
    QCOMPARE(test::queryValue(bank,
                     QStringLiteral("SELECT correctanswer1 || correctanswer2 || "
                                    "correctanswer3 || correctanswer4 FROM exam11 "
                                    "WHERE ID = 104"))
                     .toString(),
            QStringLiteral("1010"));
    // The source says "multiple", but the stored type is the longer spelling "multiple_answer".
    QCOMPARE(
            test::queryValue(bank, QStringLiteral("SELECT question_type FROM exam1 WHERE ID = 104"))
                    .toString(),
            QStringLiteral("multiple_answer"));
    // The question row carries both catid and the category name. A later checker rule requires the
    // two to match.
    QCOMPARE(test::queryValue(bank,
                     QStringLiteral("SELECT catid || ':' || cat_desc FROM exam1 "
                                    "WHERE ID = 104"))
                     .toString(),
            QStringLiteral("3:BGP"));
    // The question tables hold no marks between exams, so the four answer columns of exam3 must
    // add up to 0. Only the key tables hold the correct answers.
    QCOMPARE(test::queryValue(bank,
                     QStringLiteral("SELECT sum(correctanswer1 + correctanswer2 + "
                                    "correctanswer3 + correctanswer4) FROM exam3"))
                     .toInt(),
            0);
    // Stored order is the source order, and multi-line texts use CR LF.
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT ID FROM exam33 ORDER BY rowid LIMIT 1"))
                     .toInt(),
            301);
    // Line breaks in the source are stored as CR LF in the bank.
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT question FROM exam1 WHERE ID = 102"))
                     .toString(),
            QStringLiteral("Question 102?\r\nSecond line of 102."));
    // The table name contains a space, so SQL needs it in double quotes. A blank line in the
    // source becomes two CR LF pairs in a row.
    QCOMPARE(test::queryValue(bank,
                     QStringLiteral("SELECT test_description FROM "
                                    "\"Test Information\""))
                     .toString(),
            QStringLiteral("First line.\r\n\r\nSecond paragraph."));
}

// Exhibit columns hold paths relative to the bank's folder. Each exhibit is written in the format
// its source names: GIF for the diagram and JPEG for the table.
void TestBankBuilder::writesExhibitsInTheirFormats()
{
    const QString bank = buildValid();
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT diagram1 FROM exam22 WHERE ID = 201"))
                     .toString(),
            QStringLiteral("exhibits/diagram.gif"));
    QCOMPARE(test::queryValue(bank, QStringLiteral("SELECT diagram1 FROM exam1 WHERE ID = 102"))
                     .toString(),
            QStringLiteral("exhibits/table.jpg"));
    // Exhibits are resolved against the folder that holds the bank, not against the current
    // directory.
    const QDir run(QFileInfo(bank).absolutePath());
    // QImageReader detects the format from the file's contents, so this checks the real encoding
    // and not just the file extension.
    QImageReader gif(run.filePath(QStringLiteral("exhibits/diagram.gif")));
    QCOMPARE(gif.format(), QByteArray("gif"));
    // 300 by 160 is the canvas size the fixture gives the diagram.
    QCOMPARE(gif.read().size(), QSize(300, 160));
    QImageReader jpeg(run.filePath(QStringLiteral("exhibits/table.jpg")));
    QCOMPARE(jpeg.format(), QByteArray("jpeg"));
    // JPEG is lossy, so only a successful decode is checked, not the exact pixels.
    QVERIFY(!jpeg.read().isNull());
}

// Each row changes a valid fixture in one way and names the diagnostic the build must produce. The
// "file" column is matched as a substring. A trailing colon, as in "exam1.txt:", asks for the
// file:line prefix of a message tied to a source line.
void TestBankBuilder::sourceProblems_data()
{
    QTest::addColumn<Tweak>("tweak");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    // An empty Tweak leaves every question alone. Only the question count drops to 72, one short
    // of what an exam draws.
    QTest::newRow("72 questions") << Tweak() << 72 << "exam1.txt"
                                  << "exam1: holds 72 questions; an exam draws 73";
    QTest::newRow("two correct in a single-answer question")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 1 && i == 4)
                       q.correct = {true, true, false, false};
               })
            << 73 << "exam1.txt:"
            << "exam1, question 105: a single_answer question has exactly one correct answer; "
               "the key marks 2";
    QTest::newRow("none correct in a single-answer question")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 3 && i == 5)
                       q.correct = {false, false, false, false};
               })
            << 73 << "exam3.txt:"
            << "exam3, question 306: a single_answer question has exactly "
               "one correct answer; the key marks 0";
    // Every BGP question in exam 2 moves to OSPF, so exam 2 ends up with no question in category
    // 3. That is an error for each exam on its own.
    QTest::newRow("category missing from an exam")
            << Tweak([](int exam, int, FixtureQuestion &q) {
                   if (exam == 2 && q.category == QLatin1String("BGP"))
                       q.category = QStringLiteral("OSPF");
               })
            << 73 << "exam2.txt"
            << "exam2: has no question in category 3 (\"BGP\")";
    QTest::newRow("unknown category") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 1 && i == 6)
            q.category = QStringLiteral("Nope");
    }) << 73 << "exam1.txt:"
                                      << "question 107: category \"Nope\" is not listed";
    QTest::newRow("unknown exhibit") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 2 && i == 8)
            q.exhibit = QStringLiteral("missing");
    }) << 73 << "exam2.txt:"
                                     << "question 209: exhibit \"missing\" has no source";
    // A fifth answer line makes five answers, one more than the fixed four.
    QTest::newRow("five answers") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 1 && i == 9)
            q.extraLines << QStringLiteral("[ ] a fifth answer");
    }) << 73 << "exam1.txt:"
                                  << "question 110: has 5 answers; a question has four";
    QTest::newRow("bad type") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 1 && i == 2)
            q.type = QStringLiteral("several");
    }) << 73 << "exam1.txt:"
                              << "question 103: \"type:\" must be single or multiple";
    // Index 10 is question 211, and giving it ID 201 repeats exam 2's first question. The message
    // points back to the first occurrence's line.
    QTest::newRow("ID twice") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 2 && i == 10)
            q.id = 201;
    }) << 73 << "exam2.txt:"
                              << "question 201 is given twice (first at line";
    // Question 104 says "(Choose two.)" in the fixture, so a key marking three answers contradicts
    // it.
    QTest::newRow("choose count disagrees with the key")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 1 && i == 3)
                       q.correct = {true, true, true, false};
               })
            << 73 << "exam1.txt:"
            << "question 104: says \"(Choose two.)\" but the key marks 3 answers";
    QTest::newRow("multiple answer without choose count")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 1 && i == 7)
                       q.question = QStringLiteral("Which ones?");
               })
            << 73 << "exam1.txt:"
            << "question 108: a multiple-answer question says how many";
    QTest::newRow("single answer with choose count")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 1 && i == 0)
                       q.question = QStringLiteral("Which one? (Choose two.)");
               })
            << 73 << "exam1.txt:"
            << "question 101: a single-answer question must not say";
    QTest::newRow("unknown field") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 1 && i == 11)
            q.extraLines << QStringLiteral("colour: red");
    }) << 73 << "exam1.txt:"
                                   << "question 112: unknown field \"colour\"";
    QTest::newRow("false computed claim")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 3 && i == 12)
                       q.extraLines << QStringLiteral("check: network 10.1.1.77/26 = 10.1.1.0/26");
               })
            << 73 << "exam3.txt:"
            << "question 313: the claim \"network 10.1.1.77/26 = 10.1.1.0/26\" is false: the "
               "tool computes 10.1.1.64/26";
    // The claim itself is true, since a /26 has 2^6 − 2 = 62 hosts. The build fails anyway,
    // because no correct answer of question 113 contains 62.
    QTest::newRow("checked value in no correct answer")
            << Tweak([](int exam, int i, FixtureQuestion &q) {
                   if (exam == 1 && i == 12)
                       q.extraLines << QStringLiteral("check: hosts /26 = 62");
               })
            << 73 << "exam1.txt:"
            << "question 113: the checked value 62 appears in no correct answer";
    // A "fact:" line uses the claim syntax. "teleport" is no known function, so the claim cannot
    // be read at all.
    QTest::newRow("unreadable claim") << Tweak([](int exam, int i, FixtureQuestion &q) {
        if (exam == 2 && i == 12)
            q.extraLines << QStringLiteral("fact: teleport 10.0.0.1 = yes");
    }) << 73 << "exam2.txt:"
                                      << "question 213: unknown claim function \"teleport\"";
}

// A failed build must leave neither the bank nor the ".building" side file behind. The file
// fragment and the message fragment must both appear in the same diagnostic line.
void TestBankBuilder::sourceProblems()
{
    QFETCH(Tweak, tweak);
    QFETCH(int, count);
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString content = m_dir->filePath(QStringLiteral("content"));
    test::writeContentFixture(content, tweak, count);
    const QString bank = m_dir->filePath(QStringLiteral("run/vorn09.mdb"));
    Diagnostics d;
    QVERIFY(!buildBankFromFolder(content, bank, d));
    QVERIFY(!QFile::exists(bank));
    QVERIFY(!QFile::exists(bank + QStringLiteral(".building")));
    const QString all = joined(d.messages());
    bool found = false;
    for (const QString &m : d.messages())
        found = found || (m.contains(file) && m.contains(message));
    QVERIFY2(found, qPrintable(all));
}

// Proves that a failing build never touches an existing bank, by comparing hashes before and
// after. It then proves that a sound build does replace it.
void TestBankBuilder::failedBuildLeavesTheBankAlone()
{
    const QString bank = buildValid();
    const QByteArray before = test::fileHash(bank);
    // With 72 questions the build is sure to fail, and it does so while a valid bank already sits
    // at the target path.
    test::writeContentFixture(m_dir->filePath(QStringLiteral("content")), {}, 72);
    Diagnostics d;
    QVERIFY(!buildBankFromFolder(m_dir->filePath(QStringLiteral("content")), bank, d));
    QCOMPARE(test::fileHash(bank), before);

    // A sound rebuild replaces a bank that an exam left marked.
    QVERIFY(test::runStatements(bank, {QStringLiteral("UPDATE exam1 SET correctanswer1 = 1")}));
    test::writeContentFixture(m_dir->filePath(QStringLiteral("content")));
    Diagnostics again;
    QVERIFY2(buildBankFromFolder(m_dir->filePath(QStringLiteral("content")), bank, again),
            qPrintable(joined(again.messages())));
    QCOMPARE(
            test::queryValue(bank, QStringLiteral("SELECT sum(correctanswer1) FROM exam1")).toInt(),
            0);
}

// Each row of SQL statements damages a freshly built, valid bank in one way. The checker must then
// report the given text, matched as a substring.
void TestBankBuilder::checkerRules_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message");

    QTest::newRow("question without key row") << QStringList {"DELETE FROM exam11 WHERE ID = 105"}
                                              << "exam1, question 105: has no key row in exam11";
    QTest::newRow("key row without question")
            << QStringList {"DELETE FROM exam2 WHERE ID = 210"}
            << "exam22, question 210: has no question row in exam2";
    QTest::newRow("too few questions") << QStringList {"DELETE FROM exam3 WHERE ID = 373"}
                                       << "exam3: holds 72 questions; an exam draws 73";
    // Switching off SQLite's CHECK enforcement lets the text 'Yes' be stored at all, so the rule
    // being tested is the checker's and not the schema's.
    QTest::newRow("Yes/No as text")
            << QStringList {"PRAGMA ignore_check_constraints = ON",
                       "UPDATE exam22 SET correctanswer2 = 'Yes' WHERE ID = 202"}
            << "exam22, question 202: correctanswer2 holds \"Yes\"; Yes/No columns hold 0 or 1";
    QTest::newRow("Yes/No as -1") << QStringList {"PRAGMA ignore_check_constraints = ON",
            "UPDATE exam1 SET correctanswer4 = -1 WHERE ID = 120"}
                                  << "exam1, question 120: correctanswer4 holds \"-1\"";
    // A mark in a question table, as opposed to a key table, is what an exam leaves behind.
    // Between exams it must be 0.
    QTest::newRow("marks left from an exam")
            << QStringList {"UPDATE exam2 SET correctanswer3 = 1 WHERE ID = 203"}
            << "exam2, question 203: correctanswer3 is marked; between exams every mark is No";
    QTest::newRow("multiple answer with one correct")
            << QStringList {"UPDATE exam33 SET correctanswer3 = 0 WHERE ID = 304"}
            << "exam3, question 304: a multiple-answer question (type \"multiple_answer\") has at "
               "least two correct answers; the key marks 1";
    // Both tables change so that the two copies still agree. That way only the type rule fires,
    // and an empty type counts as multiple-answer.
    QTest::newRow("empty type counts as multiple")
            << QStringList {"UPDATE exam1 SET question_type = '' WHERE ID = 101",
                       "UPDATE exam11 SET question_type = '' WHERE ID = 101"}
            << "exam1, question 101: a multiple-answer question (type \"\") has at least two";
    QTest::newRow("no categories") << QStringList {"DELETE FROM cat"}
                                   << "cat: holds 0 categories; the score sheet needs 1 to 10";
    // Four rows plus four copies plus three more (sl_no 1 to 3) make 11 categories, one over the
    // limit of 10.
    QTest::newRow("eleven categories") << QStringList {"INSERT INTO cat SELECT sl_no + 4, cat_desc "
                                                       "|| ' b' FROM cat",
            "INSERT INTO cat SELECT sl_no + 8, cat_desc || ' c' FROM cat WHERE sl_no < 4"}
                                       << "cat: holds 11 categories";
    // A name made only of a space counts as no name. The row with sl_no 2 is category 1.
    QTest::newRow("category without name")
            << QStringList {"UPDATE cat SET cat_desc = ' ' WHERE sl_no = 2"}
            << "cat: category 1 (row 2) has no name in cat_desc";
    // sl_no 5 becomes category 4. No question uses it, so every exam misses it.
    QTest::newRow("category empty in an exam")
            << QStringList {"INSERT INTO cat VALUES (5, 'Extra')"}
            << "exam1: has no question in category 4 (\"Extra\")";
    QTest::newRow("cat_desc differs from the category")
            << QStringList {"UPDATE exam1 SET cat_desc = 'Other' WHERE ID = 102"}
            << "exam1, question 102: cat_desc \"Other\" differs from the name of category 1, "
               "\"Static routing\"";
    // A NULL cat_desc is reported as the empty string "".
    QTest::newRow("cat_desc empty")
            << QStringList {"UPDATE exam2 SET cat_desc = NULL WHERE ID = 202"}
            << "exam2, question 202: cat_desc \"\" differs";
    QTest::newRow("catid outside cat") << QStringList {"UPDATE exam1 SET catid = 7 WHERE ID = 103"}
                                       << "exam1, question 103: catid \"7\" names no row of cat";
    QTest::newRow("texts differ from the key")
            << QStringList {"UPDATE exam11 SET answer2 = 'x' WHERE ID = 110"}
            << "exam1, question 110: answer2 differs between exam1 and exam11";
    // Clearing both copies keeps them equal, so the empty-explanation rule fires rather than the
    // rule about texts that differ.
    QTest::newRow("empty explanation")
            << QStringList {"UPDATE exam3 SET explanation = '' WHERE ID = 310",
                       "UPDATE exam33 SET explanation = '' WHERE ID = 310"}
            << "exam3, question 310: explanation is empty";
    // The path goes up out of the bank's folder with "..", which the rule rejects.
    QTest::newRow("exhibit outside the working folder")
            << QStringList {"UPDATE exam1 SET diagram1 = '../x.png' WHERE ID = 105",
                       "UPDATE exam11 SET diagram1 = '../x.png' WHERE ID = 105"}
            << "exam1, question 105: exhibit \"../x.png\" must be a path inside the working folder";
    QTest::newRow("no test information")
            << QStringList {"DELETE FROM \"Test Information\""} << "Test Information: is empty";
    QTest::newRow("empty disclaimer")
            << QStringList {"UPDATE \"Test Information\" SET test_disclaimer = ''"}
            << "Test Information: test_disclaimer is empty";
    QTest::newRow("missing table")
            << QStringList {"DROP TABLE cat_scores"} << "has no table \"cat_scores\"";
}

// The first check proves the bank is clean before the statements run, so any issue found
// afterwards comes from them.
void TestBankBuilder::checkerRules()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    const QString bank = buildValid();
    QVERIFY(checkBank(bank).isEmpty());
    // If the statements fail, the check stops there instead of running against a bank that was
    // never changed.
    QVERIFY(test::runStatements(bank, statements));
    const QStringList texts = issueTexts(checkBank(bank));
    QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                     [&](const QString &t) { return t.contains(message); }),
            qPrintable(joined(texts)));
}

// Exhibit files are checked on disk. A missing file and a file that does not decode as a picture
// each give their own message. table.jpg is used by question 302 of exam 3, and the test expects
// that question in the message.
void TestBankBuilder::checkerReportsMissingExhibits()
{
    const QString bank = buildValid();
    const QDir run(QFileInfo(bank).absolutePath());
    QVERIFY(QFile::remove(run.filePath(QStringLiteral("exhibits/diagram.gif"))));
    QFile broken(run.filePath(QStringLiteral("exhibits/table.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    const QStringList texts = issueTexts(checkBank(bank));
    QVERIFY2(texts.contains(QStringLiteral(
                     "exam2, question 201: exhibit file \"exhibits/diagram.gif\" does not exist")),
            qPrintable(joined(texts)));
    QVERIFY2(texts.contains(QStringLiteral("exam3, question 302: exhibit file "
                                           "\"exhibits/table.jpg\" is not a readable picture")),
            qPrintable(joined(texts)));
}

// checkBank reports one issue for a missing path and must not create the file. For a file that is
// not a database it reports one issue and must leave the bytes unchanged, which the hash
// comparison proves.
void TestBankBuilder::checkerRefusesWhatIsNoBank()
{
    const QString missing = m_dir->filePath(QStringLiteral("none.mdb"));
    QCOMPARE(checkBank(missing).size(), 1);
    QVERIFY(checkBank(missing).first().text().contains(QStringLiteral("no such file")));
    QVERIFY(!QFile::exists(missing));

    const QString text = m_dir->filePath(QStringLiteral("text.mdb"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QByteArray before = test::fileHash(text);
    QCOMPARE(checkBank(text).size(), 1);
    QCOMPARE(test::fileHash(text), before);
}

void TestBankBuilder::exhibitProblems_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown kind") << "kind: chart\nformat: png\n"
                                  << "broken.txt:1: kind must be text, topology or cli";
    QTest::newRow("unknown format") << "kind: text\nformat: bmp\ntext: x\n"
                                    << "broken.txt:1: format must be png, gif or jpeg";
    QTest::newRow("unknown field") << "kind: text\nformat: png\ncolour: red\ntext: x\n"
                                   << "broken.txt:3: unknown field \"colour\"";
    QTest::newRow("text without text") << "kind: text\nformat: png\ntitle: t\n"
                                       << "a text exhibit needs \"text:\"";
    QTest::newRow("link to an unplaced node")
            << "kind: topology\nformat: png\nrouter: R1 10 10\nlink: R1 R9\n"
            << "broken.txt:4: link reads";
    QTest::newRow("router without position") << "kind: topology\nformat: gif\nrouter: R1\n"
                                             << "broken.txt:3: router reads";
    // A width of 9000 is refused. The message repeats the WIDTHxHEIGHT form that size expects.
    QTest::newRow("huge canvas") << "kind: topology\nformat: png\nsize: 9000x10\n"
                                 << "broken.txt:3: size reads WIDTHxHEIGHT";
}

// The broken exhibit is added to an otherwise valid fixture, so the build's failure comes from it
// alone.
void TestBankBuilder::exhibitProblems()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const QString content = m_dir->filePath(QStringLiteral("content"));
    test::writeContentFixture(content);
    QFile broken(content + QStringLiteral("/exhibits/broken.txt"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(source.toUtf8());
    broken.close();
    Diagnostics d;
    QVERIFY(!buildBankFromFolder(content, m_dir->filePath(QStringLiteral("run/vorn09.mdb")), d));
    QVERIFY2(std::any_of(d.messages().cbegin(), d.messages().cend(),
                     [&](const QString &m) { return m.contains(message); }),
            qPrintable(joined(d.messages())));
}

// Two builds from the same sources into separate folders must produce byte-identical banks and
// exhibits. The hex SHA-style digests from test::fileHash are compared in a fixed file order.
void TestBankBuilder::buildIsReproducible()
{
    const QString content = m_dir->filePath(QStringLiteral("content"));
    test::writeContentFixture(content);
    // One list per run. Index 0 and index 1 are filled by the loop below and compared at the end.
    QStringList hashes[2];
    for (int run = 0; run < 2; ++run) {
        const QString folder = m_dir->filePath(QStringLiteral("run%1").arg(run));
        Diagnostics d;
        QVERIFY(buildBankFromFolder(content, folder + QStringLiteral("/vorn09.mdb"), d));
        for (const QString &name : {QStringLiteral("vorn09.mdb"),
                     QStringLiteral("exhibits/diagram.gif"), QStringLiteral("exhibits/table.jpg")})
            hashes[run] << QString::fromLatin1(
                    test::fileHash(folder + QLatin1Char('/') + name).toHex());
    }
    QCOMPARE(hashes[0], hashes[1]);
}

// The rows show the exit codes: 0 for success, 1 for a failed build or check, and 2 for wrong
// arguments, which also prints usage. Paths are relative to the temporary folder.
void TestBankBuilder::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("build") << "build-bank" << QStringList {"content", "run/vorn09.mdb"} << 0
                           << "build-bank: wrote run/vorn09.mdb";
    QTest::newRow("build without output")
            << "build-bank" << QStringList {"content"} << 2 << "usage: vornpro-content build-bank";
    QTest::newRow("build from nothing") << "build-bank" << QStringList {"none", "run/vorn09.mdb"}
                                        << 1 << "run/vorn09.mdb was not changed";
    QTest::newRow("check a missing bank") << "check-bank" << QStringList {"missing.mdb"} << 1
                                          << "missing.mdb: missing.mdb: no such file";
    QTest::newRow("check two banks")
            << "check-bank" << QStringList {"a", "b"} << 2 << "usage: vornpro-content check-bank";
}

// The command handlers take relative paths, so the current directory moves to the temporary folder
// for the call and moves back before any assertion. A failing QCOMPARE returns early and would
// otherwise leave the working directory changed.
void TestBankBuilder::commands()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    test::writeContentFixture(m_dir->filePath(QStringLiteral("content")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Only "build-bank" goes to the build handler. Every other command name in the data goes to
    // the check handler.
    const int code = command == QLatin1String("build-bank") ? buildBankCommand(args, out, err)
                                                            : checkBankCommand(args, out, err);
    // QTextStream buffers its writes, so the strings hold the output only after a flush.
    out.flush();
    err.flush();
    QDir::setCurrent(previous);
    QCOMPARE(code, exitCode);
    // The expected text may appear in either stream, so standard output and standard error are
    // searched together.
    QVERIFY2((outText + errText).contains(output), qPrintable(outText + errText));
}

QTEST_MAIN(TestBankBuilder)
#include "tst_bankbuilder.moc"
