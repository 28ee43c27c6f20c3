/*
 * Tests the lab replay by building tiny lab databases from source text and replaying their single
 * sublab, and by replaying every sublab of the shipped database. ReplayFixture parses a sublab's
 * source, writes labs.mdb into a temporary folder and keeps the parsed content, so replay() can
 * compare the file against what was meant. Sound sources must be proved with the expected device
 * switches and messages. Faulty ones must stop with a failure text that begins with the expected
 * prefix. The content tool is also run as a separate process on the shipped database, on a broken
 * one and on one named sublab, checking exit codes and output.
 */
#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabPictures.h"
#include "LabReplay.h"
#include "LabSource.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace vornpro::labcontent;
using namespace vornpro::test;

namespace {

// Path of the shipped database, set by the build; the data function, the replay test and the tool
// test all read it.
const QString shippedDatabase = QStringLiteral(VORNPRO_SHIPPED_LABS);

// A lab database with its logo in a temporary folder, built from one sublab's source.
class ReplayFixture
{
public:
    // Prefixes a header declaring lab 1 "L" with sublab 1 "Lab", so replay() can find the sublab
    // by that name. Parse errors are printed so that a failing ready() shows why.
    explicit ReplayFixture(const QString &sublabSource, bool withLogo = true)
    {
        const QString source = QStringLiteral("lab 1: L\nsublab 1: Lab\n") + sublabSource;
        const QStringList errors = parseLabSource(source, QStringLiteral("t.lab"), &m_content);
        if (!errors.isEmpty())
            qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
        // Short-circuits in order: the database is written only after a clean parse. The pictures
        // are required only when withLogo is set; the "no logo" fault row clears it to provoke a
        // run time error.
        m_ready = errors.isEmpty() && writeLabDatabase(m_content, path()).isEmpty()
                && (!withLogo || writeLabPictures({}, m_folder.path()).isEmpty());
    }

    bool ready() const { return m_ready; }
    QString path() const { return m_folder.filePath(QStringLiteral("labs.mdb")); }
    // Replays the file just written against the content parsed in the constructor, for the sublab
    // named "Lab".
    SublabReplay replay() const { return replaySublab(path(), m_content, QStringLiteral("Lab")); }

private:
    // Owns the temporary folder; path() points inside it, so the fixture must outlive every use of
    // that path.
    TemporaryWorkingFolder m_folder;
    LabContent m_content;
    bool m_ready = false;
};

// Builds the four source lines of one command, for example command(1, "enable", ">", "#") gives
// "command 1: enable\nprompt: >\nnext prompt: #\n". The second arg() call fills %2, %3 and %4 in
// order, once %1 is gone.
QString command(int key, const QString &text, const QString &prompt, const QString &next)
{
    return QStringLiteral("command %1: %2\nprompt: %3\nnext prompt: %4\n")
            .arg(key)
            .arg(text, prompt, next);
}

// Goes R1, R2, then back to R1, which is why its row expects two device switches. R1's last
// command starts at "#", where R1 was left.
const QString twoRouters = QStringLiteral("instruction 1 on R1: a\n")
        + command(1, QStringLiteral("enable"), QStringLiteral(">"), QStringLiteral("#"))
        + command(2, QStringLiteral("show route"), QStringLiteral("#"), QStringLiteral("#"))
        + QStringLiteral("instruction 2 on R2: b\n")
        + command(3, QStringLiteral("enable"), QStringLiteral(">"), QStringLiteral("#"))
        + QStringLiteral("instruction 3 on R1: c\n")
        + command(4, QStringLiteral("show route"), QStringLiteral("#"), QStringLiteral("#"));

} // namespace

class TestLabReplay : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedSublabIsCompletedWithMarkTen_data();
    void everyShippedSublabIsCompletedWithMarkTen();
    void soundSublabsAreProved_data();
    void soundSublabsAreProved();
    void faultsStopTheReplay_data();
    void faultsStopTheReplay();
    void toolReportsEverySublab();
};

// One row per shipped sublab, named after it; a database that fails to read stops the test in this
// data function.
void TestLabReplay::everyShippedSublabIsCompletedWithMarkTen_data()
{
    QTest::addColumn<QString>("sublab");
    LabContent content;
    QCOMPARE(readLabDatabase(shippedDatabase, &content), QStringList());
    for (const Lab &lab : content.labs)
        for (const Sublab &sublab : lab.sublabs)
            QTest::newRow(qPrintable(sublab.name)) << sublab.name;
}

void TestLabReplay::everyShippedSublabIsCompletedWithMarkTen()
{
    QFETCH(QString, sublab);
    LabContent content;
    QCOMPARE(readLabDatabase(shippedDatabase, &content), QStringList());
    // Through the data source the simulator window registers, as the program reads it.
    const SublabReplay replay
            = replaySublab(shippedDatabase, content, sublab, LabAccess::DataSource);
    // The replay's failure text becomes the message, so a broken sublab names its fault.
    QVERIFY2(replay.failure.isEmpty(), qPrintable(replay.failure));
    QVERIFY(replay.completed);
    // The closing banner must match the program's text exactly, spaces and line breaks included.
    QVERIFY(replay.transcript.endsWith(
            QStringLiteral("\r\n                                          DONE!\r\n"
                           "                         CLick on Score & exit to view score")));
    // The mark is compared as text, not as a number.
    QCOMPARE(replay.mark, QStringLiteral("10"));
}

// Each row gives a sound sublab source, the device switches the replay must count and the messages
// it must show.
void TestLabReplay::soundSublabsAreProved_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("deviceSwitches");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("two routers, there and back") << twoRouters << 2 << QStringList();
    // All commands are on R1, so no switch is expected, though "show route" is given twice at "#"
    // in the first instruction.
    QTest::newRow("the same command twice at one prompt") << "instruction 1 on R1: a\n"
                    + command(1, "enable", ">", "#") + command(2, "show route", "#", "#")
                    + command(3, "clear route", "#", "#") + command(4, "show route", "#", "#")
                    + "instruction 2 on R1: b\n" + command(5, "disable", "#", ">")
                    + "instruction 3 on R1: c\n"
                    + command(6, "enable", ">", "#") << 0 << QStringList();
    // The empty middle instruction must produce exactly this one message, and the replay must
    // still be proved.
    QTest::newRow("an instruction without commands in the middle")
            << "instruction 1 on R1: a\n" + command(1, "enable", ">", "#")
                    + "instruction 2 on R1: read\n" + "instruction 3 on R1: c\n"
                    + command(2, "disable", "#", ">")
            << 0 << QStringList {"No Commands under the next Instruction"};
    // The switch's menu selection "k" starts at the "Null" prompt and leads to ">". The later move
    // to R1 is the single switch.
    QTest::newRow("switch menu, then a router") << "instruction 1 on S1: a\n"
                    + command(1, "k", "Null", ">") + command(2, "enable", ">", "#")
                    + "instruction 2 on R1: b\n" + command(3, "enable", ">", "#")
                    + "instruction 3 on R1: c\n" + command(4, "disable", "#", ">")
                                                << 1 << QStringList();
    // After "hostname EDGE-1" the prompt carries the new name, and the later commands must still
    // be found.
    QTest::newRow("a host name in the prompt") << "instruction 1 on R1: a\n"
                    + command(1, "enable", ">", "#") + command(2, "configure", "#", "(config)#")
                    + command(3, "hostname EDGE-1", "(config)#", "(config)#")
                    + "instruction 2 on R1: b\n" + command(4, "end", "(config)#", "#")
                    + "instruction 3 on R1: c\n" + command(5, "disable", "#", ">")
                                               << 0 << QStringList();
}

void TestLabReplay::soundSublabsAreProved()
{
    QFETCH(QString, source);
    QFETCH(int, deviceSwitches);
    QFETCH(QStringList, messages);
    ReplayFixture fixture(source);
    QVERIFY(fixture.ready());
    const SublabReplay replay = fixture.replay();
    // On failure, both the failure and the full transcript are printed to show where the replay
    // went off course.
    QVERIFY2(replay.proved(), qPrintable(replay.failure + QLatin1Char('\n') + replay.transcript));
    QCOMPARE(replay.deviceSwitches, deviceSwitches);
    QCOMPARE(replay.messages, messages);
}

// The failure column is a prefix; the test matches it with startsWith.
void TestLabReplay::faultsStopTheReplay_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("withLogo");
    QTest::addColumn<QString>("failure");

    // The command is declared at "#", but R1 starts at "R1>", which is the prompt the failure
    // quotes.
    QTest::newRow("first command at the wrong prompt")
            << "instruction 1 on R1: a\n" + command(1, "enable", "#", "#") << true
            << "command 1 \"enable\" was not found at the prompt \"R1>\" on R1";
    // Command 1 leaves R1 at "#", but command 2 is declared at "(config)#", so it is not found at
    // "R1#".
    QTest::newRow("a next prompt that the next command does not start from")
            << "instruction 1 on R1: a\n" + command(1, "enable", ">", "#")
                    + command(2, "configure", "(config)#", "(config)#")
            << true << "command 2 \"configure\" was not found at the prompt \"R1#\" on R1";
    // The menu selection is declared at ">" instead of "Null", so the replay stops at a message.
    QTest::newRow("a switch whose menu selection is not at the Null prompt")
            << "instruction 1 on S3: a\n" + command(1, "k", ">", ">") << true
            << "message \"Enter Command Line Interface\"";
    // Ten instructions on R1 to R10, one "enable" each; the tenth device must stop the replay with
    // "Run Time Error 9".
    QString tenDevices;
    for (int i = 1; i <= 10; ++i)
        tenDevices += QStringLiteral("instruction %1 on R%1: go\n").arg(i)
                + command(i, "enable", ">", "#");
    QTest::newRow("a tenth device") << tenDevices << true << "Run Time Error 9";
    QTest::newRow("no logo beside the database")
            << "instruction 1 on R1: a\n" + command(1, "enable", ">", "#") << false
            << "Run Time Error";
    QTest::newRow("a sublab without commands") << "instruction 1 on R1: a\ninstruction 2 on R1: b\n"
                                               << true << "message \"no cmds to practise\"";
}

void TestLabReplay::faultsStopTheReplay()
{
    QFETCH(QString, source);
    QFETCH(bool, withLogo);
    QFETCH(QString, failure);
    ReplayFixture fixture(source, withLogo);
    // Setup must succeed, so that the failure checked below comes from the replay itself.
    QVERIFY(fixture.ready());
    const SublabReplay replay = fixture.replay();
    QVERIFY(!replay.proved());
    QVERIFY2(replay.failure.startsWith(failure), qPrintable(replay.failure));
}

void TestLabReplay::toolReportsEverySublab()
{
    // The tool reads the file itself and leaves the user's data sources alone.
    ReplayFixture broken("instruction 1 on R1: a\n" + command(1, "enable", "#", "#"));
    QVERIFY(broken.ready());
    // Starts the tool, waits for it to finish, replaces *output with its standard output decoded
    // as UTF-8 and returns the exit code.
    auto run = [](const QStringList &args, QString *output) {
        QProcess process;
        process.start(QStringLiteral(VORNPRO_CONTENT_TOOL), args);
        process.waitForFinished();
        *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    };
    LabContent shipped;
    QCOMPARE(readLabDatabase(shippedDatabase, &shipped), QStringList());
    // Counts the shipped sublabs to check the tool's closing "N of N sublabs completed" line.
    qsizetype sublabs = 0;
    for (const Lab &lab : std::as_const(shipped.labs))
        sublabs += lab.sublabs.size();
    QString output;
    QCOMPARE(run({QStringLiteral("replay-labs"), shippedDatabase}, &output), 0);
    QVERIFY2(output.endsWith(QStringLiteral("%1 of %1 sublabs completed\n").arg(sublabs)),
            qPrintable(output));
    // The broken fixture has the same wrong-prompt fault as the first fault row. The tool must
    // exit with 1 and report sublab "Lab" as failed at command 1.
    QCOMPARE(run({QStringLiteral("replay-labs"), broken.path()}, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("FAILED     Lab: command 1")), qPrintable(output));
    // A third argument names one shipped sublab. The output must then begin with that sublab's
    // replay screen text.
    QCOMPARE(run({QStringLiteral("replay-labs"), shippedDatabase,
                         QStringLiteral("RIP on two routers")},
                     &output),
            0);
    QVERIFY(output.startsWith(QStringLiteral("press enter to begin\r\nR1>enable\r\n")));
}

QTEST_MAIN(TestLabReplay)
#include "tst_labreplay.moc"
