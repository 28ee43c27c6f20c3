/*
 * Tests the lab content tool's library and program. parseLabSource turns lab source into
 * LabContent and names the line of each source error. checkLabContent reports errors and warnings
 * about content that parses but would make the program fail. writeLabDatabase and readLabDatabase
 * store content with fixed column positions and read it back. The parsed helper feeds the checks,
 * and devicesSource produces sublabs with a chosen number of devices. The last test runs the built
 * tool as a process and checks its exit codes for building, checking and an unknown command.
 */
#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabSource.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace vornpro::labcontent;
using namespace vornpro::test;

namespace {

// Covers comments, blank lines, "|" continuation lines (one of them empty), a response left out, a
// written-out "Null" prompt, an empty next prompt, and lab 2 with no sublabs.
const char *const sampleSource = R"(# A comment, then a lab.
lab 1: First Steps

sublab 3: Naming a router
description:
| Give the router
|
| its name.
diagram: nets/one.png
card heading: Names
card: Short card
instruction 1 on R1: Enter privileged mode.
command 2: enable
prompt: >
next prompt: #
instruction 4 on S1: Pick the command line.
command 5: k
prompt: Null
response:
| Switch ready
| done
next prompt:
lab 2: Empty
)";

// Parse errors are only logged, so a test goes on with whatever content was filled and its own
// comparisons show the result.
LabContent parsed(const QString &source)
{
    LabContent content;
    const QStringList errors = parseLabSource(source, QStringLiteral("t.lab"), &content);
    if (!errors.isEmpty())
        qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
    return content;
}

// Each problem becomes text such as "error: t.lab:2: ...", in the order checkLabContent returns
// them.
QStringList problemTexts(const QString &source)
{
    QStringList texts;
    for (const LabProblem &problem : checkLabContent(parsed(source)))
        texts << problem.toString();
    return texts;
}

QString devicesSource(int devices)
{
    QString source = QStringLiteral("lab 1: L\nsublab 1: S\n");
    for (int i = 1; i <= devices; ++i)
        source += QStringLiteral("instruction %1 on R%2: go\ncommand %1: c\nprompt: >\n"
                                 "next prompt: >\n")
                          .arg(i)
                          .arg(i);
    // A device already listed adds nothing.
    return source + QStringLiteral("instruction 99 on R1: again\n");
}

} // namespace

class TestLabContent : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheSourceFormat();
    void sourceErrorsNameTheLine_data();
    void sourceErrorsNameTheLine();
    void checkFindsWhatMakesTheProgramFail_data();
    void checkFindsWhatMakesTheProgramFail();
    void databaseKeepsTheFixedPositionsAndRoundTrips();
    void readingReportsColumnsOutOfPlace();
    void keysAreIntegersAndJoinsAreIndexed();
    void toolBuildsAndChecks();

private:
    // The program path comes from the VORNPRO_CONTENT_TOOL macro.
    QString tool() const { return QStringLiteral(VORNPRO_CONTENT_TOOL); }
};

void TestLabContent::parsesTheSourceFormat()
{
    const LabContent content = parsed(QString::fromUtf8(sampleSource));
    QCOMPARE(content.labs.size(), 2);
    const Lab &lab = content.labs[0];
    QCOMPARE(lab.key, QStringLiteral("1"));
    QCOMPARE(lab.name, QStringLiteral("First Steps"));
    QCOMPARE(lab.sublabs.size(), 1);
    const Sublab &sublab = lab.sublabs[0];
    QCOMPARE(sublab.key, QStringLiteral("3"));
    QCOMPARE(sublab.name, QStringLiteral("Naming a router"));
    // The "|" lines are joined with "\r\n", and the empty "|" line keeps a blank line between
    // them.
    QCOMPARE(sublab.description, QStringLiteral("Give the router\r\n\r\nits name."));
    QCOMPARE(sublab.diagram, QStringLiteral("nets/one.png"));
    QCOMPARE(sublab.cardHeading, QStringLiteral("Names"));
    QCOMPARE(sublab.cardText, QStringLiteral("Short card"));
    QCOMPARE(sublab.instructions.size(), 2);
    const LabInstruction &second = sublab.instructions[1];
    QCOMPARE(second.key, QStringLiteral("4"));
    QCOMPARE(second.device, QStringLiteral("S1"));
    QCOMPARE(second.text, QStringLiteral("Pick the command line."));
    const LabCommand &first = sublab.instructions[0].commands[0];
    QCOMPARE(first.command, QStringLiteral("enable"));
    QCOMPARE(first.response, QStringLiteral("nill")); // a response left out is the marker
    QCOMPARE(first.comprompt, QStringLiteral(">"));
    QCOMPARE(first.resprompt, QStringLiteral("#"));
    const LabCommand &k = second.commands[0];
    // "Null" is kept as written. An empty next prompt stays an empty string and does not become a
    // marker.
    QCOMPARE(k.comprompt, QStringLiteral("Null"));
    QCOMPARE(k.response, QStringLiteral("Switch ready\r\ndone"));
    QCOMPARE(k.resprompt, QString());
    QVERIFY(content.labs[1].sublabs.isEmpty());
}

void TestLabContent::sourceErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("error");
    // Each source must give exactly one error, beginning with "file:line:" and the expected words.
    QTest::newRow("sublab before lab") << "sublab 1: S\n"
                                       << "t.lab:1: sublab 1 before any lab";
    QTest::newRow("no colon") << "lab 1 Name\n"
                              << "t.lab:1: expected";
    QTest::newRow("unknown field") << "lab 1: L\nsublab 1: S\ncolour: red\n"
                                   << "t.lab:3: unknown field \"colour\"";
    QTest::newRow("field twice") << "lab 1: L\nsublab 1: S\ndiagram: a\ndiagram: b\n"
                                 << "t.lab:4: \"diagram\" given twice";
    QTest::newRow("command without prompts")
            << "lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\ncommand 1: c\nprompt: >\n"
            << "t.lab:4: command 1 has no \"next prompt\"";
    QTest::newRow("instruction without on") << "lab 1: L\nsublab 1: S\ninstruction 1 at R1: i\n"
                                            << "t.lab:3: expected";
    QTest::newRow("continuation without field") << "lab 1: L\n| text\n"
                                                << "t.lab:2: a \"|\" line must follow a field";
    QTest::newRow("sublab field after instructions")
            << "lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\ncard: late\n"
            << "t.lab:4: \"card\" belongs before the sublab's instructions";
}

void TestLabContent::sourceErrorsNameTheLine()
{
    QFETCH(QString, source);
    QFETCH(QString, error);
    LabContent content;
    const QStringList errors = parseLabSource(source, QStringLiteral("t.lab"), &content);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
}

void TestLabContent::checkFindsWhatMakesTheProgramFail_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("problems");

    const QString command = QStringLiteral("instruction 1 on R1: i\ncommand 1: c\nprompt: >\n"
                                           "next prompt: >\n");
    // Without lab 2, which has no sublabs, the sample draws no problem at all.
    QTest::newRow("sound content")
            << QString::fromUtf8(sampleSource).remove(QStringLiteral("lab 2: Empty\n"))
            << QStringList();
    // Lab, sublab, instruction and command keys must lie from 1 to 32767.
    QTest::newRow("sublab key 0") << "lab 1: L\nsublab 0: S\n"
                    + command << QStringList {"error: t.lab:2: sublab key 0 is outside 1 to 32767"};
    QTest::newRow("command key above 32767")
            << "lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\ncommand 32768: c\nprompt: >\n"
               "next prompt: >\n"
            << QStringList {"error: t.lab:4: command key 32768 is outside 1 to 32767"};
    QTest::newRow("instruction key not a number")
            << "lab 1: L\nsublab 1: S\ninstruction x: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"
            << QStringList {"error: t.lab:3: instruction key \"x\" is not a whole number"};
    QTest::newRow("sublab key twice")
            << "lab 1: L\nsublab 1: S\n" + command + "lab 2: M\nsublab 1: T\n"
            << QStringList {"error: t.lab:8: sublab key 1 is already used at t.lab:2",
                       "warning: t.lab:8: sublab 1 has no commands to practise"};
    QTest::newRow("sublab names alike")
            << "lab 1: L\nsublab 1: S\n" + command
                    + "sublab 2: S\ninstruction 2 on R1: i\n"
                      "command 2: c\nprompt: >\nnext prompt: >\n"
            << QStringList {"error: t.lab:7: sublab name \"S\" is already used at t.lab:2"};
    QTest::newRow("lab number twice")
            << "lab 1: L\nsublab 1: S\n" + command + "lab 1: Again\n"
            << QStringList {"error: t.lab:7: lab number 1 is already used at t.lab:1: its sublabs "
                            "would be listed twice",
                       "warning: t.lab:7: lab 1 has no sublabs and is not listed"};
    // Lab numbers outside 1 to 10 only warn: the lab is kept but not offered.
    QTest::newRow("labs not offered")
            << "lab 11: L\nsublab 1: S\n" + command + "lab 0: M\n"
            << QStringList {"warning: t.lab:1: lab number \"11\" is not one "
                            "of 1 to 10: the lab is not offered",
                       "warning: t.lab:7: lab number \"0\" is not one "
                       "of 1 to 10: the lab is not offered",
                       "warning: t.lab:7: lab 0 has no sublabs and is "
                       "not listed"};
    // "01" counts as the same number as 1, and the message quotes it as written.
    QTest::newRow("lab number twice, once with a leading zero")
            << "lab 1: L\nsublab 1: S\n" + command + "lab 01: Again\n"
            << QStringList {"error: t.lab:7: lab number 01 is already used at t.lab:1: its "
                            "sublabs would be listed twice",
                       "warning: t.lab:7: lab 01 has no sublabs and is not listed"};
    QTest::newRow("nine devices fit") << devicesSource(9) << QStringList();
    QTest::newRow("a tenth device")
            << devicesSource(10)
            << QStringList {"error: t.lab:39: sublab 1 uses a tenth device \"R10\"; at most 9 "
                            "devices fit in a sublab"};
    // Case variants of a marker warn and are taken as text. The marker for diagram and card is
    // "nill", and for prompt it is "Null".
    QTest::newRow("marker look-alikes")
            << "lab 1: L\nsublab 1: S\ndiagram: Nill\ncard: nil\n"
               "instruction 1 on R1: i\ncommand 1: c\nprompt: null\nnext prompt: >\n"
            << QStringList {"warning: t.lab:2: diagram \"Nill\" is not the marker \"nill\" and is "
                            "taken as text",
                       "warning: t.lab:2: card \"nil\" is not the marker \"nill\" and is taken "
                       "as text",
                       "warning: t.lab:6: prompt \"null\" is not the marker \"Null\" and is "
                       "taken as text"};
    QTest::newRow("first instruction without commands")
            << "lab 1: L\nsublab 1: S\ninstruction 3 on R1: i\n" + command
            << QStringList {"warning: t.lab:3: the first instruction of sublab 1 has no commands"};
}

void TestLabContent::checkFindsWhatMakesTheProgramFail()
{
    QFETCH(QString, source);
    QFETCH(QStringList, problems);
    QCOMPARE(problemTexts(source), problems);
}

void TestLabContent::databaseKeepsTheFixedPositionsAndRoundTrips()
{
    TemporaryWorkingFolder folder;
    const QString file = folder.filePath(QStringLiteral("labs.mdb"));
    const LabContent content = parsed(QString::fromUtf8(sampleSource));
    QCOMPARE(writeLabDatabase(content, file), QString());

    const QStringList positions
            = {queryValue(file,
                       QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('sublab')"))
                            .toString(),
                    queryValue(file,
                            QStringLiteral("SELECT group_concat(name) FROM "
                                           "pragma_table_info('instructions')"))
                            .toString(),
                    queryValue(file,
                            QStringLiteral("SELECT group_concat(name) FROM "
                                           "pragma_table_info('comrestble')"))
                            .toString()};
    QCOMPARE(positions,
            QStringList({"index,sublabnane,netdiagram,ref,cardtext,cardheading,description",
                    "index,instruction,ref,flashcard,remark,device",
                    "index,command,response,comprompt,resprompt,remark,ref1"}));

    // The round trip must keep multi-line text with its "\r\n", the device, and the number of
    // problems found.
    LabContent back;
    QCOMPARE(readLabDatabase(file, &back), QStringList());
    QCOMPARE(back.labs.size(), 2);
    const Sublab &sublab = back.labs[0].sublabs.value(0);
    QCOMPARE(sublab.description, content.labs[0].sublabs[0].description);
    QCOMPARE(sublab.instructions.size(), 2);
    QCOMPARE(sublab.instructions[1].commands.value(0).response,
            QStringLiteral("Switch ready\r\ndone"));
    QCOMPARE(sublab.instructions[1].device, QStringLiteral("S1"));
    QCOMPARE(checkLabContent(back).size(), checkLabContent(content).size());
}

// The console reads one sublab's rows by the sublab's and the instruction's keys.
void TestLabContent::keysAreIntegersAndJoinsAreIndexed()
{
    // Every [index] value in the four tables is stored as an integer. The labs column is also
    // declared INTEGER.
    TemporaryWorkingFolder folder;
    const QString file = folder.filePath(QStringLiteral("labs.mdb"));
    QCOMPARE(writeLabDatabase(parsed(QString::fromUtf8(sampleSource)), file), QString());
    for (const char *table : {"labs", "sublab", "instructions", "comrestble"})
        QCOMPARE(queryValue(file,
                         QStringLiteral("SELECT group_concat(DISTINCT typeof([index])) FROM %1")
                                 .arg(QLatin1String(table)))
                         .toString(),
                QStringLiteral("integer"));
    QCOMPARE(queryValue(file,
                     QStringLiteral(
                             "SELECT type FROM pragma_table_info('labs') WHERE name = 'index'"))
                     .toString(),
            QStringLiteral("INTEGER"));
    const auto indexedColumns = [&](const char *table) {
        return queryValue(file,
                QStringLiteral("SELECT group_concat(ii.name) FROM pragma_index_list('%1') il, "
                               "pragma_index_info(il.name) ii")
                        .arg(QLatin1String(table)))
                .toString();
    };
    QCOMPARE(indexedColumns("instructions"), QStringLiteral("ref"));
    QCOMPARE(indexedColumns("comrestble"), QStringLiteral("ref1"));
}

void TestLabContent::readingReportsColumnsOutOfPlace()
{
    TemporaryWorkingFolder folder;
    const QString file = folder.filePath(QStringLiteral("labs.mdb"));
    // Statement 1 of the schema is replaced by a sublab table with ref and netdiagram swapped,
    // which puts netdiagram at position 3. Removing statement 3 leaves comrestble out. Reading
    // must report both.
    QStringList schema = labDatabaseSchema();
    schema[1]
            = QStringLiteral("CREATE TABLE sublab ([index] INTEGER, sublabnane TEXT, ref INTEGER, "
                             "netdiagram TEXT, cardtext TEXT, cardheading TEXT, description TEXT)");
    schema.removeAt(3);
    QVERIFY(runStatements(file, schema));
    LabContent content;
    QCOMPARE(readLabDatabase(file, &content),
            QStringList({"sublab.netdiagram stands at position 3; readers take it at 2",
                    "table comrestble is missing"}));
}

// build-labs exits 1 on content with an error (sublab 0) and leaves no output file; it exits 0 on
// the sample. check-labs passes the result, then exits 1 once a sublab key is set to 40000,
// outside 1 to 32767. An unknown command exits 2.
void TestLabContent::toolBuildsAndChecks()
{
    TemporaryWorkingFolder folder;
    QDir().mkdir(folder.filePath(QStringLiteral("src")));
    auto writeSource = [&](const QString &text) {
        QFile file(folder.filePath(QStringLiteral("src/a.lab")));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(text.toUtf8()) > 0;
    };
    auto run = [&](const QStringList &args) {
        QProcess process;
        process.start(tool(), args);
        // exitCode is read after the wait, so the tool's exit status is what is compared.
        process.waitForFinished();
        return process.exitCode();
    };
    const QString out = folder.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeSource(QStringLiteral("lab 1: L\nsublab 0: S\n")));
    QCOMPARE(run({QStringLiteral("build-labs"), folder.filePath(QStringLiteral("src")), out}), 1);
    QVERIFY(!QFile::exists(out));

    QVERIFY(writeSource(QString::fromUtf8(sampleSource)));
    QCOMPARE(run({QStringLiteral("build-labs"), folder.filePath(QStringLiteral("src")), out}), 0);
    QCOMPARE(run({QStringLiteral("check-labs"), out}), 0);
    QVERIFY(runStatements(out, {QStringLiteral("UPDATE sublab SET [index] = 40000")}));
    QCOMPARE(run({QStringLiteral("check-labs"), out}), 1);
    QCOMPARE(run({QStringLiteral("frobnicate")}), 2);
}

QTEST_GUILESS_MAIN(TestLabContent)
#include "tst_labcontent.moc"
