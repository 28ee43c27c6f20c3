// vornpro-labs: builds the lab database from lab sources and checks lab databases.
//   vornpro-labs build <source-dir> <out.mdb>   read <source-dir>/*.lab, check, write <out.mdb>
//   vornpro-labs check <file.mdb>               check a lab database as the program reads it
// Exit status: 0 fine (warnings may be printed), 1 content errors, 2 wrong use.

#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabSource.h"

#include <QCoreApplication>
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
    const QStringList parseErrors = parseLabSourceFolder(sourceFolder, &content);
    const QList<LabProblem> problems
            = parseErrors.isEmpty() ? checkLabContent(content) : QList<LabProblem>();
    if (report(parseErrors, problems) != 0) {
        err() << outFile << " not written\n";
        return 1;
    }
    const QString failed = writeLabDatabase(content, outFile);
    if (!failed.isEmpty()) {
        err() << "error: " << failed << '\n';
        return 1;
    }
    return 0;
}

int check(const QString &file)
{
    LabContent content;
    const QStringList readProblems = readLabDatabase(file, &content);
    return report(readProblems, checkLabContent(content));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("build"))
        return build(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return check(args[1]);
    err() << "usage: vornpro-labs build <source-dir> <out.mdb>\n"
             "       vornpro-labs check <file.mdb>\n";
    return 2;
}
