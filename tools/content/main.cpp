/*
 * Dispatches the content tool's subcommands: the first argument is matched against the commands
 * table, and the matching handler gets the remaining arguments plus streams on standard output and
 * error, its return value becoming the exit status. A GUI application exists before any handler
 * runs, on the offscreen platform unless QT_QPA_PLATFORM is already set.
 */
#include "ExamCommands.h"
#include "LabCommands.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

using Handler = int (*)(const QStringList &, QTextStream &, QTextStream &);

struct Command
{
    const char *name;
    const char *usage;
    Handler handler;
};

// One line per subcommand.
const Command commands[] = {
        {"build-bank", "build-bank <content-folder> <out.mdb>", vornpro::content::buildBankCommand},
        {"check-bank", "check-bank <file.mdb>", vornpro::content::checkBankCommand},
        {"report-bank", "report-bank <content-folder>", vornpro::content::reportBankCommand},
        {"build-labs", "build-labs <lab-source-folder> <out.mdb>",
                vornpro::labcontent::buildLabsCommand},
        {"check-labs", "check-labs <file.mdb>", vornpro::labcontent::checkLabsCommand},
        {"replay-labs", "replay-labs <file.mdb> [<sublab>]",
                vornpro::labcontent::replayLabsCommand},
        {"capture-labs", "capture-labs <lab-source-folder> [<sublab>] [--prefix <name>]",
                vornpro::labcontent::captureLabsCommand},
};

} // namespace

int main(int argc, char *argv[])
{
    // Exhibits are drawn with fonts, which needs a GUI application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Only the first argument names the command. With no arguments, or an unknown name, every
    // command's usage is printed and the exit status is 2.
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        for (const Command &c : commands) {
            if (args.first() == QLatin1String(c.name))
                return c.handler(args.mid(1), out, err);
        }
        err << "vornpro-content: unknown command \"" << args.first() << "\"\n";
    }
    err << "usage: vornpro-content <command> ...\n";
    for (const Command &c : commands)
        err << "  vornpro-content " << c.usage << '\n';
    return 2;
}
