// The lab subcommands of vornpro-content: they build the lab database and its pictures from
// lab sources, check lab databases, and replay sublabs through the console engine.
// Exit status: 0 fine (warnings may be printed), 1 content errors or a sublab that cannot be
// completed, 2 wrong use.
#include "LabCommands.h"

#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabPictures.h"
#include "LabReplay.h"
#include "LabSource.h"

#include <QFileInfo>

namespace vornpro::labcontent {

namespace {

int report(const QStringList &readProblems, const QList<LabProblem> &problems, QTextStream &err)
{
    for (const QString &line : readProblems)
        err << "error: " << line << '\n';
    for (const LabProblem &problem : problems)
        err << problem.toString() << '\n';
    err.flush();
    return readProblems.isEmpty() && !hasErrors(problems) ? 0 : 1;
}

int build(const QString &sourceFolder, const QString &outFile, QTextStream &err)
{
    LabContent content;
    QStringList readErrors = parseLabSourceFolder(sourceFolder, &content);
    const QMap<QString, NetworkDiagram> topologies = readTopologies(sourceFolder, &readErrors);
    QList<LabProblem> problems;
    if (readErrors.isEmpty())
        problems = checkLabContent(content) + checkDiagrams(content, topologies)
                + checkCaptureTopologies(content, topologies);
    if (report(readErrors, problems, err) != 0) {
        err << outFile << " not written\n";
        return 1;
    }
    const QStringList unwritten = writeLabPictures(topologies, QFileInfo(outFile).absolutePath());
    for (const QString &file : unwritten)
        err << "error: " << file << " cannot be written\n";
    const QString failed = writeLabDatabase(content, outFile);
    if (!failed.isEmpty())
        err << "error: " << failed << '\n';
    return unwritten.isEmpty() && failed.isEmpty() ? 0 : 1;
}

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
    if (!readProblems.isEmpty() || hasErrors(checkLabContent(content)))
        return report(readProblems, checkLabContent(content), err);
    QList<SublabReplay> replays;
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
            out << "FAILED     " << r.sublab << ": "
                << (r.failure.isEmpty() ? QStringLiteral("mark ") + r.mark : r.failure) << "\n";
        }
    }
    out << replays.size() - failed << " of " << replays.size() << " sublabs completed\n";
    out.flush();
    return failed == 0 ? 0 : 1;
}

int usage(QTextStream &err, const char *text)
{
    err << "usage: vornpro-content " << text << '\n';
    return 2;
}

} // namespace

int buildLabsCommand(const QStringList &args, QTextStream &, QTextStream &err)
{
    return args.size() == 2 ? build(args[0], args[1], err)
                            : usage(err, "build-labs <source-dir> <out.mdb>");
}

int checkLabsCommand(const QStringList &args, QTextStream &, QTextStream &err)
{
    return args.size() == 1 ? check(args[0], err) : usage(err, "check-labs <file.mdb>");
}

int replayLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return args.size() == 1 || args.size() == 2 ? replay(args[0], args.value(1), out, err)
                                                : usage(err, "replay-labs <file.mdb> [<sublab>]");
}

} // namespace vornpro::labcontent
