// Time from an Enter on a matching command until the console shows the new text, through the
// real console window and the real ODBC data source, on a small lab database and on one of
// 10,000 command rows; and the peak memory over 10,000 commands typed.
//
// Usage: bench_console_enter [commands-per-database]   (default 10000)

#include "labs/catalogue/LabConnection.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/console/LabConsoleWindow.h"
#include "labs/console/LabConsoleWindows.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace vornpro;

namespace {

struct Shape
{
    const char *name;
    int sublabs;
    int instructionsPerSublab;
    int commandsPerInstruction;
    int rows() const { return sublabs * instructionsPerSublab * commandsPerInstruction; }
};

QString sublabName(int s)
{
    return QStringLiteral("Sublab %1").arg(s);
}

QString commandText(int s, int i, int c)
{
    return QStringLiteral("set s%1 i%2 c%3").arg(s).arg(i).arg(c);
}

bool createLabDatabase(const QString &path, const Shape &shape)
{
    QFile::remove(path);
    bool ok = true;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        const QStringList schema {
                QStringLiteral("CREATE TABLE labs ([index] INTEGER PRIMARY KEY, labname TEXT)"),
                QStringLiteral("CREATE TABLE sublab ([index] INTEGER PRIMARY KEY, sublabnane TEXT, "
                               "netdiagram TEXT, ref INTEGER, cardtext TEXT, cardheading TEXT, "
                               "description TEXT)"),
                QStringLiteral(
                        "CREATE TABLE instructions ([index] INTEGER PRIMARY KEY, instruction "
                        "TEXT, ref INTEGER, flashcard TEXT, notes TEXT, device TEXT)"),
                QStringLiteral(
                        "CREATE TABLE comrestble ([index] INTEGER PRIMARY KEY, command TEXT, "
                        "response TEXT, comprompt TEXT, resprompt TEXT, notes TEXT, ref1 "
                        "INTEGER)"),
                QStringLiteral("INSERT INTO labs VALUES (1, 'Lab')"),
        };
        for (const QString &sql : schema)
            ok = ok && q.exec(sql);
        db.transaction();
        int instruction = 0;
        int command = 0;
        for (int s = 1; s <= shape.sublabs; ++s) {
            ok = ok
                    && q.exec(QStringLiteral("INSERT INTO sublab VALUES (%1, '%2', 'net.png', 1, "
                                             "'card', 'heading', 'Practice.')")
                                      .arg(s)
                                      .arg(sublabName(s)));
            for (int i = 1; i <= shape.instructionsPerSublab; ++i) {
                ++instruction;
                ok = ok
                        && q.exec(QStringLiteral("INSERT INTO instructions VALUES (%1, "
                                                 "'Configure step %2', %3, 'card', '', 'R1')")
                                          .arg(instruction)
                                          .arg(i)
                                          .arg(s));
                for (int c = 1; c <= shape.commandsPerInstruction; ++c) {
                    ++command;
                    ok = ok
                            && q.exec(QStringLiteral("INSERT INTO comrestble VALUES (%1, '%2', "
                                                     "'Done: step %3 part %4', '>', '>', '', %5)")
                                              .arg(command)
                                              .arg(commandText(s, i, c))
                                              .arg(i)
                                              .arg(c)
                                              .arg(instruction));
                }
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return ok;
}

QString sqliteDriverPath()
{
    QSettings drivers(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    const QString driver = drivers.value(QStringLiteral("SQLite3/Driver")).toString();
    if (QFileInfo(driver).isAbsolute())
        return driver;
    const QStringList dirs
            = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &dir : dirs) {
        const QString candidate = QStringLiteral("/usr/lib/%1/odbc/%2").arg(dir, driver);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QStringLiteral("SQLite3");
}

long memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())));
    return values[at];
}

struct Run
{
    std::vector<double> matchingEnters; // ms
    std::vector<double> notFoundEnters; // ms
};

// Opens the last sublab (its rows come last in every scan) and types it to completion, again
// and again, until `commands` matching commands have been typed.
Run typeCommands(WindowManager &manager, const Shape &shape, int commands, bool reportMemory)
{
    Run run;
    const int perSublab = shape.instructionsPerSublab * shape.commandsPerInstruction;
    int typed = 0;
    int round = 0;
    while (typed < commands) {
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
        // One wrong command per round: it reads every row.
        QTest::keyClicks(console, QStringLiteral("show nothing"));
        QElapsedTimer wrong;
        wrong.start();
        QTest::keyClick(console, Qt::Key_Return);
        QCoreApplication::processEvents();
        run.notFoundEnters.push_back(double(wrong.nsecsElapsed()) / 1e6);
        for (int i = 1; i <= shape.instructionsPerSublab && typed < commands; ++i) {
            for (int c = 1; c <= shape.commandsPerInstruction && typed < commands; ++c) {
                QTest::keyClicks(console, commandText(shape.sublabs, i, c));
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(console, Qt::Key_Return);
                QCoreApplication::processEvents(); // the box repaints with the new text
                run.matchingEnters.push_back(double(timer.nsecsElapsed()) / 1e6);
                ++typed;
                if (reportMemory && (typed == 1000 || typed == 5000 || typed == 10000))
                    std::printf("  after %5d commands: VmRSS %ld kB, VmHWM %ld kB\n", typed,
                            memoryKb("VmRSS:"), memoryKb("VmHWM:"));
            }
        }
        if (typed % perSublab == 0 && !labExercise().LabComplete)
            std::fprintf(stderr, "round %d did not complete\n", round);
        ++round;
    }
    manager.close(QStringLiteral("frmLabPractise"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("  %-28s n=%-6zu p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what,
            ms.size(), percentile(ms, 50), percentile(ms, 90), percentile(ms, 99),
            ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// One whole read of the command-row query through a fresh connection, as an Enter does it.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::vector<double> scanCommandRows(int times, std::vector<double> *cpu)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        LabConnection connection;
        int rows = 0;
        const Error error = connection.scan(labqueries::Q7, [&](const LabRow &) {
            ++rows;
            return true;
        });
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu->push_back(threadCpuMs() - cpuStart);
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
    qputenv("ODBCINI", ini.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int commands = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    Dialogs::setScripted(true);

    const QString logo = dir.filePath(QStringLiteral("simulator-logo.gif"));
    QImage(40, 20, QImage::Format_RGB32).save(logo, "PNG");
    labExercise().LogoPicturePath = logo;
    labExercise().LabDataSourcePassword = QStringLiteral("Tolva92");

    const Shape shapes[] = {{"small (200 rows)", 10, 5, 4}, {"large (10,000 rows)", 100, 10, 10}};
    QFile iniFile(ini);
    iniFile.open(QIODevice::WriteOnly);
    for (const Shape &shape : shapes) {
        const QString path = dir.filePath(QStringLiteral("%1.mdb").arg(shape.rows()));
        if (!createLabDatabase(path, shape)) {
            std::fprintf(stderr, "cannot create the lab database\n");
            return 1;
        }
        iniFile.write(QStringLiteral("[bench%1]\nDriver = %2\nDatabase = %3\nNoCreat = 1\n\n")
                              .arg(shape.rows())
                              .arg(sqliteDriverPath(), path)
                              .toUtf8());
    }
    iniFile.close();

    WindowManager manager;
    registerLabConsoleWindows(manager);
    for (const Shape &shape : shapes) {
        labExercise().LabDataSourceName = QStringLiteral("bench%1").arg(shape.rows());
        const bool large = shape.rows() >= 10000;
        std::printf("%s: %d sublabs x %d instructions x %d commands, practising the last sublab\n",
                shape.name, shape.sublabs, shape.instructionsPerSublab,
                shape.commandsPerInstruction);
        std::vector<double> cpu;
        report("connect + read all of Q7", scanCommandRows(50, &cpu));
        report("  (its processor time)", cpu);
        const Run run = typeCommands(manager, shape, large ? commands : 1000, large);
        report("Enter, matching command", run.matchingEnters);
        report("Enter, command not found", run.notFoundEnters);
    }
    return 0;
}
