// Exhibits of router configuration and output (checked by the routing suite's own parser), topic
// tags, and the standards the shipped exams are held to.
#include "BankBuilder.h"
#include "ContentFixture.h"
#include "ContentStandards.h"
#include "ExamCommands.h"
#include "Exhibits.h"
#include "RouterConfigCheck.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace vornpro;
using namespace vornpro::content;
using vornpro::test::FixtureQuestion;
using vornpro::test::writeFile;

using Tweak = std::function<void(int, int, FixtureQuestion &)>;
// Registers the callback type with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Tweak)

namespace {

const QString twoRouters = QStringLiteral(
        "kind: cli\n"
        "format: png\n"
        "title: R1 and R2\n"
        "config R1:\n"
        "    interface eth0\n"
        "     ip address 10.1.12.1/24\n"
        "     ip ospf network point-to-point\n"
        "    exit\n"
        "    !\n"
        "    router ospf\n"
        "     ospf router-id 1.1.1.1\n"
        "     network 10.1.12.0/24 area 0\n"
        "    exit\n"
        "show R2: show ip ospf neighbor\n"
        "    Neighbor ID     Pri State           Up Time         Dead Time Address\n"
        "    1.1.1.1           1 Full/-          1m02s             32.408s 10.1.12.1\n"
        "config R2:\n"
        "    router ospf\n"
        "     ospf router-id 2.2.2.2\n"
        "    exit\n"
        "note:\n"
        "    Both interfaces are up.\n");

// Single-answer keys run A, B, C, D in turn and two-answer keys through the six pairs, so that
// the fixture meets every position standard; each test then spoils one thing.
void balance(int, int i, FixtureQuestion &q)
{
    // All six ways to mark exactly two of the four answers, in the order AB, AC, AD, BC, BD, CD.
    static const std::array<std::array<bool, 4>, 6> pairs = {{{true, true, false, false},
            {true, false, true, false}, {true, false, false, true}, {false, true, true, false},
            {false, true, false, true}, {false, false, true, true}}};
    // The pair moves on every four indices and wraps after six. For example, i = 9 gives (9 / 4) %
    // 6 = 2, which is the pair A+D.
    if (q.type == QLatin1String("multiple"))
        q.correct = pairs[(i / 4) % 6];
    else
        q.correct = {i % 4 == 0, i % 4 == 1, i % 4 == 2, false};
    // Overrides the mod-4 choice for indices 12 to 15 of every sixteen, and only on "single"
    // questions. For example, i = 13 gives (13 / 4) % 4 = 3, so the key is D. The report test
    // expects 18 of each letter among 72 singles.
    if (q.type == QLatin1String("single") && (i / 4) % 4 == 3)
        q.correct = {false, false, false, true};
}

} // namespace

// Covers exhibit source parsing and drawing, the vtysh configuration check, topic tags, exam
// figures, the standards file, and the report command. Every test writes into its own temporary
// folder.
class TestContentStandards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keysWithAnArgument();
    void cliExhibitIsDrawnBlockByBlock();
    void cliExhibitProblems_data();
    void cliExhibitProblems();
    void configurationsGoThroughTheRoutersParser();
    void parserReportsTheSourceLine();
    void topicTags();
    void figuresOfAnExam();
    void standards_data();
    void standards();
    void reportCommand();

private:
    // The fixture writer, loadContent and buildBankFromFolder all read this "content" folder
    // inside the per-test temporary directory.
    QString content() const { return m_dir->filePath(QStringLiteral("content")); }
    void writeStandards(const QString &text) const
    {
        // QVERIFY returns from this helper on failure. The test is then marked failed, but the
        // caller keeps running.
        QVERIFY(writeFile(
                QDir(content()).filePath(QStringLiteral("exams/standards.txt")), text.toUtf8()));
    }
    void writeTopics() const
    {
        // The "#" line is not a tag, and only the first word of each line is. topicTags expects
        // exactly bfd, nat and subnetting, in this order.
        QVERIFY(writeFile(QDir(content()).filePath(QStringLiteral("exams/topics.txt")),
                "# tags\nbfd      detection\nnat      translation\nsubnetting  arithmetic\n"));
    }

    // Replaced in init(), which QTest calls before each test function and before each data row, so
    // no test sees files left by another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestContentStandards::init()
{
    // Resetting the pointer destroys the previous QTemporaryDir, which by default removes its
    // folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestContentStandards::keysWithAnArgument()
{
    // One Diagnostics object is reused across both parses. The later count therefore relies on it
    // being empty after the first parse.
    Diagnostics d;
    const SourceFile file = parseSourceText(QStringLiteral("config R1:\n    a\n     b\n"
                                                           "show R2: show ip route\n    c\n"),
            QStringLiteral("f.txt"), d);
    QVERIFY2(d.isEmpty(), qPrintable(d.messages().join('\n')));
    const SourceRecord &r = file.records.first();
    // A key may carry one argument word ("config R1"). The body loses its four-space indent but
    // keeps any extra indentation, so "     b" becomes " b".
    QCOMPARE(r.value(QStringLiteral("config R1")), QStringLiteral("a\n b"));
    // For "show", the text after the colon becomes the first line of the value, ahead of the
    // indented output.
    QCOMPARE(r.value(QStringLiteral("show R2")), QStringLiteral("show ip route\nc"));
    // Three words before the colon are still no key.
    parseSourceText(QStringLiteral("one two three: x\n"), QStringLiteral("f.txt"), d);
    // Exactly one message, since the first parse left none.
    QCOMPARE(d.messages().size(), 1);
}

void TestContentStandards::cliExhibitIsDrawnBlockByBlock()
{
    const QString folder = m_dir->filePath(QStringLiteral("exhibits"));
    QDir().mkpath(folder);
    QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("two.txt")), twoRouters.toUtf8()));
    Diagnostics d;
    const auto exhibits = loadExhibitSources(folder, d);
    QVERIFY2(d.isEmpty(), qPrintable(d.messages().join('\n')));
    const ExhibitSource &e = exhibits.first();
    // The two config blocks and the one show block. The note is not counted.
    QCOMPARE(cliBlockCount(e), 3);

    // Only config blocks, in file order. Each block records the source line of its first body
    // line.
    const QList<DeviceConfiguration> configs = exhibitConfigurations(e);
    QCOMPARE(configs.size(), 2);
    QCOMPARE(configs.at(0).device, QStringLiteral("R1"));
    QVERIFY(configs.at(0).text.startsWith(QStringLiteral("interface eth0\n ip address")));
    QCOMPARE(configs.at(0).sourceLines.first(), 5);
    QCOMPARE(configs.at(1).device, QStringLiteral("R2"));
    QCOMPARE(configs.at(1).sourceLines.first(), 18);

    // The picture holds every line: title, 3 headings, 9 + 2 + 3 lines, a note, 3 gaps.
    const QImage picture = renderExhibit(e, d);
    QVERIFY(d.isEmpty());
    QVERIFY(!picture.isNull());
    // The output name is the source's base name with the "format:" extension. The reader below
    // opens "two.png" next to "two.txt".
    QVERIFY(writeExhibit(e, folder, d));
    QImageReader written(QDir(folder).filePath(QStringLiteral("two.png")));
    QCOMPARE(written.size(), picture.size());
    QVERIFY(picture.height() > 20 * 14);
}

void TestContentStandards::cliExhibitProblems_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    // "text" is not a known field for a cli exhibit.
    QTest::newRow("unknown field") << "kind: cli\nformat: png\ntext:\n    x\n"
                                   << "unknown field \"text\"";
    QTest::newRow("nothing shown") << "kind: cli\nformat: png\ntitle: t\n"
                                   << "shows at least one block";
    QTest::newRow("show without its command") << "kind: cli\nformat: png\nshow R1:\n"
                                              << "\"show R1:\" shows nothing";
    // A block header followed directly by another key has an empty body.
    QTest::newRow("empty configuration") << "kind: cli\nformat: png\nconfig R1:\nnote: x\n"
                                         << "\"config R1:\" shows nothing";
}

void TestContentStandards::cliExhibitProblems()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const QString folder = m_dir->filePath(QStringLiteral("exhibits"));
    QDir().mkpath(folder);
    QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("bad.txt")), source.toUtf8()));
    Diagnostics d;
    loadExhibitSources(folder, d);
    // The check is only that the joined messages contain the expected fragment. Other messages may
    // appear as well.
    QVERIFY2(d.messages().join('\n').contains(message), qPrintable(d.messages().join('\n')));
}

void TestContentStandards::configurationsGoThroughTheRoutersParser()
{
    const RouterConfigCheck parser;
    // The check needs the vtysh program; without it the test is skipped rather than failed.
    if (!parser.available())
        QSKIP("vtysh is not installed (Debian package frr): the parser check cannot run");
    // A valid configuration yields an empty problem list.
    QCOMPARE(parser.check(QStringLiteral("router bgp 65001\n neighbor 192.0.2.1 remote-as 65002\n"
                                         "exit\n"))
                     .size(),
            0);
    // What a reader of invented notation would write is refused, line by line.
    const auto problems = parser.check(QStringLiteral("interface eth0\n"
                                                      " ip address 10.0.0.1/24\n"
                                                      " display ip routing-table\n"
                                                      "exit\n"
                                                      "router ospf\n"
                                                      " area 0 network 10.0.0.0/24\n"
                                                      "exit\n"));
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.at(0).line, 3);
    QVERIFY(problems.at(0).message.startsWith(QStringLiteral("% Unknown command")));
    QVERIFY(problems.at(0).message.contains(QStringLiteral("display ip routing-table")));
    QCOMPARE(problems.at(1).line, 6);
    // A known command missing its argument gives "% Command incomplete" rather than "Unknown
    // command".
    const auto incomplete = parser.check(QStringLiteral("interface eth0\n ip ospf cost\nexit\n"));
    QCOMPARE(incomplete.size(), 1);
    QVERIFY(incomplete.first().message.startsWith(QStringLiteral("% Command incomplete")));
}

void TestContentStandards::parserReportsTheSourceLine()
{
    // Question 5 of exam 2 uses exhibit "config", so the build reads exhibits/config.txt.
    test::writeContentFixture(content(), [](int exam, int i, FixtureQuestion &q) {
        if (exam == 2 && i == 5)
            q.exhibit = QStringLiteral("config");
    });
    QVERIFY(writeFile(QDir(content()).filePath(QStringLiteral("exhibits/config.txt")),
            QString(twoRouters)
                    .replace(QStringLiteral("    router ospf\n     ospf router-id 2"),
                            QStringLiteral("    router ospf\n     bgp local-as 65001\n     ospf "
                                           "router-id 2"))
                    .toUtf8()));
    Diagnostics d;
    const QString bank = m_dir->filePath(QStringLiteral("run/vorn09.mdb"));
    const bool built = buildBankFromFolder(content(), bank, d);
    // Without vtysh, the build still succeeds and leaves one note saying the check was skipped.
    if (!RouterConfigCheck().available()) {
        QVERIFY(built);
        QCOMPARE(d.notes(), QStringList {RouterConfigCheck::missingNote()});
        QSKIP("vtysh is not installed (Debian package frr): only the note was checked");
    }
    QVERIFY(!built);
    // A rejected build leaves no bank file behind at the target path.
    QVERIFY(!QFile::exists(bank));
    // Only R2 is refused; R1's configuration passes.
    QCOMPARE(d.messages().size(), 1);
    QVERIFY2(d.messages().first().contains(QStringLiteral("config.txt:19: configuration of R2 "
                                                          "rejected by vtysh: % Unknown command")),
            qPrintable(d.messages().first()));
}

void TestContentStandards::topicTags()
{
    test::writeContentFixture(content(), [](int exam, int i, FixtureQuestion &q) {
        // The first question keeps both of its tags. The second one names an undeclared tag.
        if (exam == 1 && i == 0)
            q.extraLines << QStringLiteral("topics: bfd, nat");
        if (exam == 1 && i == 1)
            q.extraLines << QStringLiteral("topics: teleport");
    });
    writeTopics();
    Diagnostics d;
    const ContentSource source = loadContent(content(), d);
    // Declared topics follow the order of topics.txt.
    QCOMPARE(source.topics, (QStringList {"bfd", "nat", "subnetting"}));
    QCOMPARE(source.exams.first().questions.at(0).topics, (QStringList {"bfd", "nat"}));
    // The undeclared tag gives one message and does not stop loading.
    QCOMPARE(d.messages().size(), 1);
    QVERIFY2(d.messages().first().contains(
                     QStringLiteral("question 102: topic \"teleport\" is not listed in")),
            qPrintable(d.messages().first()));
}

void TestContentStandards::figuresOfAnExam()
{
    // The fixture's own shape: single keys at A, B, C in turn (never D), two-answer keys all AC.
    test::writeContentFixture(content(), [](int, int i, FixtureQuestion &q) {
        // Moves the first question's single key to D, so D gets exactly one key.
        if (i == 0)
            q.correct = {false, false, false, true};
    });
    Diagnostics d;
    ContentSource source = loadContent(content(), d);
    QVERIFY(d.isEmpty());
    // Lengthens answer B of the second question; the figures then count one longest key.
    source.exams[0].questions[1].answers[1] += QStringLiteral(" and more");
    const ExamFigures f = examFigures(source, source.exams.first(), QString());
    QCOMPARE(f.questions, 73);
    QCOMPARE(f.singles, 55);
    QCOMPARE(f.singleKeys, (std::array<int, 4> {18, 18, 18, 1}));
    QCOMPARE(f.twoAnswer, 18);
    QCOMPARE(f.pairs.value(QStringLiteral("AC")), 18);
    QCOMPARE(f.pairs.value(QStringLiteral("AB")), 0);
    QCOMPARE(f.longestKeys, 1);
    // Always A on single-answer questions and A+C on the others: (18 + 18) of 73.
    QCOMPARE(f.samePositionScore, 36 * 1000 / 73);
    QCOMPARE(f.samePositionStrategy, QStringLiteral("A, AC"));
    QCOMPARE(f.categories.size(), 4);
}

void TestContentStandards::standards_data()
{
    QTest::addColumn<QString>("standards");
    QTest::addColumn<Tweak>("tweak");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message"); // empty: the content meets the standards

    // A full set of standards that the "met" row satisfies with 96 balanced questions and tagged
    // topics.
    const QString all = QStringLiteral("minimum-questions: 80\nkey-position-share: 20 30\n"
                                       "two-answer-pair-share: 8 28\nlongest-key-share: 33\n"
                                       "same-position-ceiling: 400\ntopic-minimum: 3\n"
                                       "topic-share-limit: 10 subnetting\n");
    const Tweak balanced = balance;
    // Wraps balance and tags the first two questions of each exam with bfd and nat, then applies
    // any extra tweak. The "met" row shows this meets "topic-minimum: 3".
    const auto withTopics = [](Tweak more) {
        return Tweak([more](int exam, int i, FixtureQuestion &q) {
            balance(exam, i, q);
            if (i < 2)
                q.extraLines << QStringLiteral("topics: bfd, nat");
            if (more)
                more(exam, i, q);
        });
    };
    // An empty message means the build must succeed.
    QTest::newRow("met") << all << withTopics({}) << 96 << QString();
    // 76 is below "minimum-questions: 80".
    QTest::newRow("too few questions")
            << all << withTopics({}) << 76 << "exam 1: 76 questions; at least 80 are needed";
    QTest::newRow("one position favoured")
            << all << withTopics([](int exam, int i, FixtureQuestion &q) {
                   // In exam 3, every even-indexed single gets B, lifting B's share above the 30 %
                   // ceiling.
                   if (exam == 3 && q.type == QLatin1String("single") && i % 2 == 0)
                       q.correct = {false, true, false, false};
               })
            << 96 << "exam 3: B holds";
    QTest::newRow("pairs not spread") << all << withTopics([](int exam, int, FixtureQuestion &q) {
        // Every two-answer key in exam 2 becomes AB: 100 % against the 28 % ceiling.
        if (exam == 2 && q.type == QLatin1String("multiple"))
            q.correct = {true, true, false, false};
    }) << 96 << "exam 2: the pair AB holds 100 %";
    QTest::newRow("same position scores too much")
            << QStringLiteral("same-position-ceiling: 200\n") << balanced << 96
            << "exam 1: always marking A, AB scores 229 of 1000; it must stay below 200";
    QTest::newRow("topic too thin")
            << all << balanced << 96 << "topic \"bfd\" has 0 questions in the bank";
    QTest::newRow("limited topic over its share")
            << all << withTopics([](int exam, int i, FixtureQuestion &q) {
                   // Indices 2 to 11 make 10 subnetting questions in exam 1. That is 10 of 96, or
                   // about 10.4 %, which is not below the 10 % limit.
                   if (exam == 1 && i >= 2 && i < 12)
                       q.extraLines << QStringLiteral("topics: subnetting");
               })
            << 96 << "exam 1: 10 of 96 questions are about subnetting; they must stay below 10 %";
    QTest::newRow("troubleshooting without two blocks")
            << QStringLiteral("troubleshooting: OSPF 1\n") << balanced << 96
            << "exam 1: 0 OSPF questions read two or more configurations or outputs";
    QTest::newRow("unreadable standard")
            << QStringLiteral("key-position-share: 30 20\n") << balanced << 96
            << "\"key-position-share:\" reads two whole numbers";
}

void TestContentStandards::standards()
{
    QFETCH(QString, standards);
    QFETCH(Tweak, tweak);
    QFETCH(int, count);
    QFETCH(QString, message);
    // The count argument sets the questions per exam, as the 76- and 96-question rows show.
    test::writeContentFixture(content(), tweak, count);
    writeTopics();
    writeStandards(standards);
    Diagnostics d;
    const bool built
            = buildBankFromFolder(content(), m_dir->filePath(QStringLiteral("vorn09.mdb")), d);
    const QString said = d.messages().join('\n');
    if (message.isEmpty()) {
        QVERIFY2(built, qPrintable(said));
    } else {
        QVERIFY(!built);
        QVERIFY2(said.contains(message), qPrintable(said));
    }
}

void TestContentStandards::reportCommand()
{
    test::writeContentFixture(content(), balance, 96);
    writeTopics();
    // 96 questions fail "minimum-questions: 100" in every exam. This makes the command return 1
    // while still printing the figures.
    writeStandards(QStringLiteral("minimum-questions: 100\n"));
    QString out, err;
    QTextStream o(&out), e(&err);
    QCOMPARE(reportBankCommand({content()}, o, e), 1);
    // QTextStream buffers its output, so the strings are complete only after flushing.
    o.flush();
    e.flush();
    QVERIFY2(out.contains(
                     QStringLiteral("exam 2: 96 questions\n  single-answer keys (72): A 18 (25 %) "
                                    "B 18 (25 %) C 18 (25 %) D 18 (25 %)")),
            qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("two-answer keys (24): AB 4 AC 4 AD 4 BC 4 BD 4 CD 4")),
            qPrintable(out));
    // The same 229 per mille worked out for the "same position scores too much" row.
    QVERIFY2(out.contains(QStringLiteral("always the same position: best 229 of 1000 (A, AB)")),
            qPrintable(out));
    // Failed standards go to the error stream, figures to the output stream.
    QVERIFY2(err.contains(QStringLiteral("exam 3: 96 questions; at least 100 are needed")),
            qPrintable(err));
}

QTEST_MAIN(TestContentStandards)
#include "tst_contentstandards.moc"
