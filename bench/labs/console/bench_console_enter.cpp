// Time from an Enter at the console until the console shows the new text, through the real
// console window and the real ODBC data source, always practising the last sublab of the
// database (its rows come last in every table): on lab databases of 10,000 and 32,000 command
// rows as the content tool builds them (with their indexes), and on 10,000 rows without the
// indexes; and the memory over 10,000 Enters.
//
// Usage: bench_console_enter [enters-per-database]   (default 10000 on the first database,
//        a fifth of it on the others)

#include "BenchFigures.h"
#include "LabDatabase.h"
#include "labs/catalogue/LabConnection.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/console/LabConsoleWindow.h"
#include "labs/console/LabConsoleWindows.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/OdbcSetup.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace vornpro;

namespace {

// One lab database layout: rows() is the number of command rows, e.g. 100 x 10 x 10 = 10,000 and
// 320 x 10 x 10 = 32,000. When indexed is set, the schema gets labDatabaseIndexes as well.
struct Shape
{
    const char *name;
    int sublabs;
    int instructionsPerSublab;
    int commandsPerInstruction;
    bool indexed;
    int rows() const { return sublabs * instructionsPerSublab * commandsPerInstruction; }
};

// The same text names the sublab row in the database and is set as the sublab to practise, so the
// two have to stay identical.
QString sublabName(int s)
{
    return QStringLiteral("Sublab %1").arg(s);
}

// Written into comrestble and typed at the console, so each typed command matches exactly one row;
// sublab 100, instruction 3, command 7 gives "set s100 i3 c7".
QString commandText(int s, int i, int c)
{
    return QStringLiteral("set s%1 i%2 c%3").arg(s).arg(i).arg(c);
}

// The lab database as the content tool lays it out, keys in ascending order of the rows.
bool createLabDatabase(const QString &path, const Shape &shape)
{
    QFile::remove(path);
    bool ok = true;
    {
        // A named connection leaves the default one alone. The inner block ends db and every query
        // before removeDatabase, which Qt wants done while no object still uses the connection.
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        QStringList schema = labcontent::labDatabaseSchema();
        if (shape.indexed)
            schema += labcontent::labDatabaseIndexes();
        // Chaining with && skips each later exec once one statement has failed, so ok keeps the
        // first failure.
        for (const QString &sql : schema)
            ok = ok && q.exec(sql);
        ok = ok && q.exec(QStringLiteral("INSERT INTO labs VALUES (1, 'Lab')"));
        // All rows go in one transaction, so the file is written in a single commit instead of one
        // per insert.
        db.transaction();
        // Prepared once and rebound per row; the order of addBindValue calls has to follow the
        // order of the VALUES placeholders.
        QSqlQuery sublab(db), instruction(db), command(db);
        sublab.prepare(QStringLiteral(
                "INSERT INTO sublab VALUES (?, ?, 'net.png', 1, 'card', 'heading', 'Practice.')"));
        instruction.prepare(
                QStringLiteral("INSERT INTO instructions VALUES (?, ?, ?, 'card', '', 'R1')"));
        command.prepare(QStringLiteral("INSERT INTO comrestble VALUES (?, ?, ?, '>', '>', '', ?)"));
        // Keys count up across all sublabs, so the last sublab gets the highest instruction and
        // command keys and its rows come last in every table.
        int instructionKey = 0;
        int commandKey = 0;
        for (int s = 1; s <= shape.sublabs; ++s) {
            sublab.addBindValue(s);
            sublab.addBindValue(sublabName(s));
            ok = ok && sublab.exec();
            for (int i = 1; i <= shape.instructionsPerSublab; ++i) {
                instruction.addBindValue(++instructionKey);
                instruction.addBindValue(QStringLiteral("Configure step %1").arg(i));
                instruction.addBindValue(s);
                ok = ok && instruction.exec();
                for (int c = 1; c <= shape.commandsPerInstruction; ++c) {
                    command.addBindValue(++commandKey);
                    command.addBindValue(commandText(s, i, c));
                    command.addBindValue(QStringLiteral("Done: step %1 part %2").arg(i).arg(c));
                    // The command points at the instruction whose key was just incremented above.
                    command.addBindValue(instructionKey);
                    ok = ok && command.exec();
                }
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return ok;
}

// Reads the Linux load figures, or "?" when the file cannot be opened; printing them at start and
// end shows how busy the machine was.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

struct Run
{
    std::vector<double> matchingEnters; // ms
    std::vector<double> notFoundEnters; // ms
};

// Opens the last sublab and types it to completion, again and again, until `commands`
// matching commands have been typed; one wrong command per round.
Run typeCommands(WindowManager &manager, const Shape &shape, int commands, bool reportMemory)
{
    Run run;
    // Commands in one full pass of a sublab; with 10 x 10 that is 100, so 10,000 matching Enters
    // take 100 rounds.
    const int perSublab = shape.instructionsPerSublab * shape.commandsPerInstruction;
    int typed = 0;
    int round = 0;
    while (typed < commands) {
        // Set before the window is shown so the new console practises the last sublab.
        labExercise().CurrentSublabName = sublabName(shape.sublabs);
        manager.close(QStringLiteral("frmLabPractise"));
        auto *window = qobject_cast<LabConsoleWindow *>(manager.show("frmLabPractise"));
        // The console of the round before goes as it would in the program's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!window) {
            std::fprintf(stderr, "console did not open\n");
            return run;
        }
        auto *console = window->findChild<QPlainTextEdit *>(QStringLiteral("txtRC"));
        QTest::keyClick(console, Qt::Key_Return);
        QTest::keyClicks(console, QStringLiteral("show nothing"));
        // The wrong command is timed once per round, before the matching ones.
        QElapsedTimer wrong;
        wrong.start();
        QTest::keyClick(console, Qt::Key_Return);
        // Processing events here puts the repaint inside the timing.
        QCoreApplication::processEvents();
        run.notFoundEnters.push_back(benchsupport::elapsedMs(wrong));
        // Both loops also stop on typed reaching commands, so the last round may end part-way
        // through the sublab.
        for (int i = 1; i <= shape.instructionsPerSublab && typed < commands; ++i) {
            for (int c = 1; c <= shape.commandsPerInstruction && typed < commands; ++c) {
                QTest::keyClicks(console, commandText(shape.sublabs, i, c));
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(console, Qt::Key_Return);
                QCoreApplication::processEvents(); // the box repaints with the new text
                run.matchingEnters.push_back(benchsupport::elapsedMs(timer));
                ++typed;
                // Memory is printed every 1,000 matching Enters, and only when the caller asks.
                if (reportMemory && typed % 1000 == 0)
                    std::printf("    after %5d Enters: VmRSS %ld kB, VmHWM %ld kB\n", typed,
                            benchsupport::statusKb("VmRSS:"), benchsupport::statusKb("VmHWM:"));
            }
        }
        // The check runs only when typed is a multiple of perSublab, which is when the round ran
        // to the end of the sublab; a partial last round is not checked.
        if (typed % perSublab == 0 && !labExercise().LabComplete)
            std::fprintf(stderr, "round %d did not complete\n", round);
        ++round;
    }
    // The last console is closed and deleted so the next database starts without it.
    manager.close(QStringLiteral("frmLabPractise"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

void report(const char *what, const std::vector<double> &ms)
{
    // The maximum is 0.0 for an empty list so std::max_element's end is never dereferenced.
    std::printf("  %-30s n=%-6zu p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what,
            ms.size(), benchsupport::percentile(ms, 50), benchsupport::percentile(ms, 90),
            benchsupport::percentile(ms, 99),
            ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// One read of the sublab's command rows through a fresh connection, as a matching Enter does it.
std::vector<double> scanCommandRows(int sublab, int times)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A new LabConnection each time, so every figure includes connecting as well as reading
        // Q7.
        LabConnection connection;
        const Error error = connection.scan(
                LabQuery(labqueries::Q7, {sublab}, {}), [&](const LabRow &) { return true; });
        ms.push_back(benchsupport::elapsedMs(timer));
        // A failed scan is reported but its time is still kept.
        if (error.isError())
            std::fprintf(stderr, "%s\n", qPrintable(error.description));
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    // Set before QApplication and before any ODBC call; the data source file lives in the
    // temporary folder.
    qputenv("ODBCINI", ini.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt gives 0 for a non-numeric argument, and then no Enter is typed.
    const int enters = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    Dialogs::setScripted(true);

    const QString logo = dir.filePath(QStringLiteral("simulator-logo.gif"));
    // A blank 40 x 20 picture gives the console a logo path that exists.
    QImage(40, 20, QImage::Format_RGB32).save(logo, "PNG");
    labExercise().LogoPicturePath = logo;
    labExercise().LabDataSourcePassword = QStringLiteral("Tolva92");

    // Without an installed SQLite ODBC driver the data sources cannot be set up, so the run stops
    // with the driver's error.
    const Result<QString> driver = odbcsetup::installedSqliteDriver();
    if (!driver.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(driver.error().description));
        return 1;
    }
    // The first two differ only in size and the first and third only in indexes, so each
    // comparison isolates one effect.
    const Shape shapes[] = {{"10,000 rows, indexed", 100, 10, 10, true},
            {"32,000 rows, indexed", 320, 10, 10, true},
            {"10,000 rows, no indexes", 100, 10, 10, false}};
    QFile iniFile(ini);
    iniFile.open(QIODevice::WriteOnly);
    for (int n = 0; n < 3; ++n) {
        const QString path = dir.filePath(QStringLiteral("lab%1.mdb").arg(n));
        if (!createLabDatabase(path, shapes[n])) {
            std::fprintf(stderr, "cannot create the lab database\n");
            return 1;
        }
        iniFile.write(QStringLiteral("[bench%1]\nDriver = %2\nDatabase = %3\nNoCreat = 1\n\n")
                              .arg(n)
                              .arg(driver.value(), path)
                              .toUtf8());
    }
    iniFile.close();

    std::printf("load average at start: %s\n", loadAverage().constData());
    WindowManager manager;
    registerLabConsoleWindows(manager);
    for (int n = 0; n < 3; ++n) {
        const Shape &shape = shapes[n];
        labExercise().LabDataSourceName = QStringLiteral("bench%1").arg(n);
        std::printf("%s: %d sublabs x %d instructions x %d commands, practising the last sublab\n",
                shape.name, shape.sublabs, shape.instructionsPerSublab,
                shape.commandsPerInstruction);
        // 200 direct reads of the last sublab's commands, taken before the console runs on the
        // same database.
        report("connect + read Q7 of the sublab", scanCommandRows(shape.sublabs, 200));
        const bool first = n == 0;
        // The first database gets the full count and the memory report; the others get a fifth,
        // e.g. 2,000 Enters, 20 rounds of 100.
        const Run run = typeCommands(manager, shape, first ? enters : enters / 5, first);
        report("Enter, matching command", run.matchingEnters);
        report("Enter, command not found", run.notFoundEnters);
    }
    std::printf("load average at end: %s\n", loadAverage().constData());
    return 0;
}
