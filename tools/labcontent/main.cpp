// vornpro-labs: builds the lab database and its pictures from lab sources, and checks lab
// databases.
//   vornpro-labs build <source-dir> <out.mdb>   read <source-dir>/*.lab and
//                                               <source-dir>/diagrams/*.topo, check, write
//                                               <out.mdb>, the diagrams and the logo beside it
//   vornpro-labs check <file.mdb>               check a lab database as the program reads it
//   vornpro-labs replay <file.mdb> [<sublab>]   type every sublab's expected commands through
//                                               the console engine; with a sublab name, print
//                                               its console transcript
// Exit status: 0 fine (warnings may be printed), 1 content errors or a sublab that cannot be
// completed, 2 wrong use.

#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabPictures.h"
#include "LabReplay.h"
#include "LabSource.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace vornpro::labcontent;

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int report(const QStringList &readProblems, const QList<LabProblem> &problems)
{
    for (const QString &line : readProblems)
        err() << "error: " << line << '\n';
    for (const LabProblem &problem : problems)
        err() << problem.toString() << '\n';
    err().flush();
    return readProblems.isEmpty() && !hasErrors(problems) ? 0 : 1;
}

int build(const QString &sourceFolder, const QString &outFile)
{
    LabContent content;
    QStringList readErrors = parseLabSourceFolder(sourceFolder, &content);
    const QMap<QString, NetworkDiagram> topologies = readTopologies(sourceFolder, &readErrors);
    QList<LabProblem> problems;
    if (readErrors.isEmpty())
        problems = checkLabContent(content) + checkDiagrams(content, topologies);
    if (report(readErrors, problems) != 0) {
        err() << outFile << " not written\n";
        return 1;
    }
    const QStringList unwritten = writeLabPictures(topologies, QFileInfo(outFile).absolutePath());
    for (const QString &file : unwritten)
        err() << "error: " << file << " cannot be written\n";
    const QString failed = writeLabDatabase(content, outFile);
    if (!failed.isEmpty())
        err() << "error: " << failed << '\n';
    return unwritten.isEmpty() && failed.isEmpty() ? 0 : 1;
}

int check(const QString &file)
{
    LabContent content;
    const QStringList readProblems = readLabDatabase(file, &content);
    QList<LabProblem> problems = checkLabContent(content);
    problems << checkPictureFiles(content, QFileInfo(file).absolutePath());
    return report(readProblems, problems);
}

int replay(const QString &file, const QString &onlySublab)
{
    LabContent content;
    const QStringList readProblems = readLabDatabase(file, &content);
    if (!readProblems.isEmpty() || hasErrors(checkLabContent(content)))
        return report(readProblems, checkLabContent(content));
    QList<SublabReplay> replays;
    if (onlySublab.isEmpty())
        replays = replayLabDatabase(file, content);
    else
        replays << replaySublab(file, content, onlySublab);
    QTextStream out(stdout);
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

} // namespace

int main(int argc, char *argv[])
{
    // Pictures are drawn with fonts, which need a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("build"))
        return build(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return check(args[1]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("replay"))
        return replay(args[1], args.value(2));
    err() << "usage: vornpro-labs build <source-dir> <out.mdb>\n"
             "       vornpro-labs check <file.mdb>\n"
             "       vornpro-labs replay <file.mdb> [<sublab>]\n";
    return 2;
}
