// The lab subcommands of vornpro-content: they build the lab database and its pictures from
// lab sources, check lab databases, and replay sublabs through the console engine.
// Exit status: 0 fine (warnings may be printed), 1 content errors or a sublab that cannot be
// completed, 2 wrong use.
#include "LabCommands.h"

#include "DeviceConsole.h"
#include "LabCapture.h"
#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabPictures.h"
#include "LabReplay.h"
#include "LabSource.h"
#include "LabSourceRewrite.h"
#include "LabRouterConfigurations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

namespace vornpro::labcontent {

namespace {

// Prints read problems as errors, then each checked problem in its own format, and returns the
// exit status: 0 only when nothing failed to read and no problem is an error, so warnings alone
// still give 0.
int report(const QStringList &readProblems, const QList<LabProblem> &problems, QTextStream &err)
{
    for (const QString &line : readProblems)
        err << "error: " << line << '\n';
    for (const LabProblem &problem : problems)
        err << problem.toString() << '\n';
    err.flush();
    return readProblems.isEmpty() && !hasErrors(problems) ? 0 : 1;
}

// Runs the content checks plus the diagram, capture-topology and router-configuration checks, and
// writes nothing unless all of them pass.
int build(const QString &sourceFolder, const QString &outFile, QTextStream &err)
{
    LabContent content;
    QStringList readErrors = parseLabSourceFolder(sourceFolder, &content);
    const QMap<QString, NetworkDiagram> topologies = readTopologies(sourceFolder, &readErrors);
    QList<LabProblem> problems;
    // The checks run only on fully read sources; with read errors the problem list stays empty and
    // report prints just those errors.
    if (readErrors.isEmpty()) {
        problems = checkLabContent(content) + checkDiagrams(content, topologies)
                + checkCaptureTopologies(content, topologies);
        const ConfigurationCheck routers
                = checkRouterConfigurations(collectRouterConfigurations(content, topologies));
        problems << routers.problems;
        // A skipped router check is not a problem: it prints its note and the build goes on.
        if (routers.skipped)
            err << "note: " << routers.note << '\n';
    }
    if (report(readErrors, problems, err) != 0) {
        err << outFile << " not written\n";
        return 1;
    }
    // Pictures go into the folder of the output file, the same folder check-labs later passes to
    // checkPictureFiles. A picture failure does not stop the database from being written; both
    // kinds of failure are reported before the status is decided.
    const QStringList unwritten = writeLabPictures(topologies, QFileInfo(outFile).absolutePath());
    for (const QString &file : unwritten)
        err << "error: " << file << " cannot be written\n";
    const QString failed = writeLabDatabase(content, outFile);
    if (!failed.isEmpty())
        err << "error: " << failed << '\n';
    // 1 when any picture or the database could not be written, even though the content passed
    // every check.
    return unwritten.isEmpty() && failed.isEmpty() ? 0 : 1;
}

// Reports read problems (missing tables, misplaced columns, rows naming no parent) together with
// the content checks and the pictures beside the file. Content is checked even after read
// problems, on whatever was read.
int check(const QString &file, QTextStream &err)
{
    LabContent content;
    const QStringList readProblems = readLabDatabase(file, &content);
    QList<LabProblem> problems = checkLabContent(content);
    problems << checkPictureFiles(content, QFileInfo(file).absolutePath());
    return report(readProblems, problems, err);
}

int replay(const QString &file, const QString &onlySublab, QTextStream &out, QTextStream &err)
{
    LabContent content;
    const QStringList readProblems = readLabDatabase(file, &content);
    // Replay needs content that reads cleanly and has no errors; otherwise it only reports, giving
    // 1, and no sublab is typed.
    if (!readProblems.isEmpty() || hasErrors(checkLabContent(content)))
        return report(readProblems, checkLabContent(content), err);
    QList<SublabReplay> replays;
    // Without a sublab name every sublab is replayed; with one, only that one, and its transcript
    // is printed before its result line.
    if (onlySublab.isEmpty())
        replays = replayLabDatabase(file, content);
    else
        replays << replaySublab(file, content, onlySublab);
    int failed = 0;
    for (const SublabReplay &r : replays) {
        if (!onlySublab.isEmpty())
            out << r.transcript << "\n\n";
        if (r.proved()) {
            out << "completed  " << r.sublab << ": DONE!, mark " << r.mark << " ("
                << r.commandsTyped << " commands, " << r.deviceSwitches << " device switches)\n";
        } else {
            ++failed;
            // When a replay gives no failure text, the mark it reached is shown instead.
            out << "FAILED     " << r.sublab << ": "
                << (r.failure.isEmpty() ? QStringLiteral("mark ") + r.mark : r.failure) << "\n";
        }
    }
    // For example 12 replays with 2 failed print "10 of 12 sublabs completed"; one failure is
    // enough for status 1.
    out << replays.size() - failed << " of " << replays.size() << " sublabs completed\n";
    out.flush();
    return failed == 0 ? 0 : 1;
}

// The file a sublab was read from: its origin is "<file>:<line>".
QString sourceFile(const Sublab &sublab)
{
    // Drops only the last colon-separated part, so "labs/ospf.lab:40" gives "labs/ospf.lab" and a
    // path with colons of its own keeps them.
    return sublab.origin.section(QLatin1Char(':'), 0, -2);
}

// Puts captured responses into one lab source file through rewriteResponses; returns false with
// *error set when the file cannot be read or written back.
bool writeResponses(const QString &file, const QMap<QString, QString> &responses, QString *error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read").arg(file);
        return false;
    }
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    const QString rewritten = rewriteResponses(text, responses);
    // An unchanged text is not written back, so a source that already holds these responses keeps
    // its file untouched.
    if (rewritten == text)
        return true;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(rewritten.toUtf8()) < 0) {
        *error = QStringLiteral("%1 cannot be written").arg(file);
        return false;
    }
    return true;
}

// Signal handler for SIGINT, SIGTERM and SIGHUP; it only sets the stop request that the capture
// loop below polls through stopRequested.
void stopCapture(int)
{
    DeviceConsole::requestStop();
}

int capture(const QString &sourceFolder, const QString &onlySublab, const QString &prefix,
        QTextStream &out, QTextStream &err)
{
    // The root and program checks come first, so a capture that cannot run fails before any source
    // is read or a temporary folder is made.
    if (geteuid() != 0) {
        err << "capture-labs needs root: it builds network namespaces and starts the routing "
               "daemons in them\n";
        return 1;
    }
    for (const char *program : {"ip", "vtysh", "/usr/lib/frr/zebra", "unshare", "bash"}) {
        const QString name = QString::fromLatin1(program);
        // A name with a leading slash is a fixed path and must be executable there; any other is
        // looked up on PATH. The first missing program ends the command with 1.
        if (name.startsWith(QLatin1Char('/')) ? !QFileInfo(name).isExecutable()
                                              : QStandardPaths::findExecutable(name).isEmpty()) {
            err << "capture-labs needs " << name
                << " (Debian packages iproute2, frr, util-linux, bash)\n";
            return 1;
        }
    }
    LabContent content;
    QStringList readErrors = parseLabSourceFolder(sourceFolder, &content);
    const QMap<QString, NetworkDiagram> topologies = readTopologies(sourceFolder, &readErrors);
    QList<LabProblem> problems;
    if (readErrors.isEmpty())
        problems = checkLabContent(content) + checkCaptureTopologies(content, topologies);
    // Only the content and capture-topology checks run here, fewer than in build; any read error
    // or check error stops before a network is built.
    if (report(readErrors, problems, err) != 0)
        return 1;
    // The work folder is removed when work goes out of scope, on every return below.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vornpro-capture-XXXXXX"));
    if (!work.isValid()) {
        err << "no temporary folder: " << work.errorString() << '\n';
        return 1;
    }

    // Ctrl+C and kill stop the capture at the next wait; the network is then taken down.
    struct sigaction action
    {
    };
    // sa_flags stays zero from the value-initialised struct; the handlers stay installed after
    // capture returns.
    action.sa_handler = stopCapture;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);

    CaptureOptions options;
    options.prefix = prefix;
    options.workFolder = work.path();
    options.log = &out;
    int captured = 0;
    int failed = 0;
    bool found = false;
    // Sublabs are captured in source order; with a sublab name every other sublab is skipped, and
    // after a stop request no further sublab is captured.
    for (const Lab &lab : std::as_const(content.labs)) {
        for (const Sublab &sublab : lab.sublabs) {
            if (!onlySublab.isEmpty() && sublab.name != onlySublab)
                continue;
            found = true;
            if (DeviceConsole::stopRequested())
                break;
            const QString topology = captureTopologyName(sublab);
            out << "capturing  " << sublab.name << " (" << topology << ")\n";
            out.flush();
            // A missing topology fails this sublab only; the loop goes on with the next.
            if (!topologies.contains(topology)) {
                ++failed;
                out << "FAILED     " << sublab.name << ": " << sublab.origin
                    << ": no topology to build (a diagram drawn from diagrams/<name>.topo, or "
                       "\"topology:\")\n";
                continue;
            }
            const SublabCapture result = captureSublab(sublab, topologies.value(topology), options);
            for (const QString &note : result.notes)
                out << "note       " << sublab.name << ": " << note << '\n';
            QString error;
            // Responses are written only for a capture that ended without failure and without a
            // stop request, so an interrupted sublab leaves its source as it was. A write error is
            // printed on err and also makes the sublab a failure.
            if (result.failure.isEmpty() && !DeviceConsole::stopRequested()
                    && !writeResponses(sourceFile(sublab), result.responses, &error))
                err << "error: " << error << '\n';
            if (!result.failure.isEmpty() || !error.isEmpty()) {
                ++failed;
                out << "FAILED     " << sublab.name << ": "
                    << (error.isEmpty() ? result.failure : error) << '\n';
            } else {
                ++captured;
                out << "captured   " << sublab.name << ": " << result.responses.size()
                    << " commands\n";
            }
            out.flush();
        }
    }
    // found is set for each sublab that passes the name filter, so this catches a name that
    // matched nothing.
    if (!found) {
        err << "no sublab named \"" << onlySublab << "\"\n";
        return 1;
    }
    // An interrupted run returns 130, the status shells give a process ended by Ctrl+C, and prints
    // no summary.
    if (DeviceConsole::stopRequested()) {
        out << "interrupted; the network is taken down, nothing more written\n";
        return 130;
    }
    out << captured << " of " << captured + failed << " sublabs captured\n";
    return failed == 0 ? 0 : 1;
}

// Every wrong use prints the command's usage line and returns 2.
int usage(QTextStream &err, const char *text)
{
    err << "usage: vornpro-content " << text << '\n';
    return 2;
}

} // namespace

int buildLabsCommand(const QStringList &args, QTextStream &, QTextStream &err)
{
    // Only the number of arguments is checked here; build reports unreadable folders itself.
    return args.size() == 2 ? build(args[0], args[1], err)
                            : usage(err, "build-labs <source-dir> <out.mdb>");
}

int checkLabsCommand(const QStringList &args, QTextStream &, QTextStream &err)
{
    return args.size() == 1 ? check(args[0], err) : usage(err, "check-labs <file.mdb>");
}

int replayLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // With one argument args.value(1) is an empty string, which replay takes as every sublab.
    return args.size() == 1 || args.size() == 2 ? replay(args[0], args.value(1), out, err)
                                                : usage(err, "replay-labs <file.mdb> [<sublab>]");
}

int captureLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    // The default joins "lc" with the process id, e.g. "lc4711", so captures running at once get
    // different prefixes; it passes the pattern below while the id has at most 8 digits.
    QString prefix = QStringLiteral("lc%1").arg(getpid());
    const qsizetype at = rest.indexOf(QStringLiteral("--prefix"));
    if (at >= 0) {
        prefix = rest.value(at + 1);
        // Only the first "--prefix" is taken, wherever it stands; it and the value after it are
        // removed. Given last, only the flag is removed and the prefix is empty, which fails the
        // pattern and gives the usage line.
        rest.remove(at, qMin<qsizetype>(2, rest.size() - at));
    }
    static const QRegularExpression shortName(QStringLiteral("^[A-Za-z][A-Za-z0-9]{0,9}$"));
    // After the option is removed, the source folder and at most one sublab name must remain.
    if (rest.isEmpty() || rest.size() > 2 || !shortName.match(prefix).hasMatch())
        return usage(err,
                "capture-labs <source-dir> [<sublab>] [--prefix <name>]  (prefix: a letter, "
                "then up to 9 letters or digits)");
    return capture(rest[0], rest.value(1), prefix, out, err);
}

} // namespace vornpro::labcontent
