/*
 * Runs the three exam subcommands of the content tool. Each one checks its argument count and
 * hands the work to the bank builder, the bank checker or the content loader and standards code.
 * It then turns their diagnostics into lines on err and returns an exit code: 0 for success, 1
 * when problems were found, 2 for wrong usage.
 */
#include "ExamCommands.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "ContentStandards.h"

namespace vornpro::content {

int buildBankCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2) {
        err << "usage: vornpro-content build-bank <content-folder> <out.mdb>\n";
        return 2;
    }
    Diagnostics diagnostics;
    const bool built = buildBankFromFolder(args.at(0), args.at(1), diagnostics);
    // Notes are printed whether or not the build succeeded; problem messages are printed only when
    // it failed.
    for (const QString &note : diagnostics.notes())
        err << "build-bank: note: " << note << '\n';
    if (!built) {
        for (const QString &message : diagnostics.messages())
            err << message << '\n';
        err << "build-bank: " << diagnostics.messages().size() << " problem(s); " << args.at(1)
            << " was not changed\n";
        return 1;
    }
    out << "build-bank: wrote " << args.at(1) << '\n';
    return 0;
}

int checkBankCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: vornpro-content check-bank <file.mdb>\n";
        return 2;
    }
    const QList<BankIssue> issues = checkBank(args.first());
    for (const BankIssue &issue : issues)
        err << args.first() << ": " << issue.text() << '\n';
    if (!issues.isEmpty()) {
        err << "check-bank: " << issues.size() << " problem(s)\n";
        return 1;
    }
    out << "check-bank: " << args.first() << " is sound\n";
    return 0;
}

int reportBankCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: vornpro-content report-bank <content-folder>\n";
        return 2;
    }
    Diagnostics diagnostics;
    const ContentSource content = loadContent(args.first(), diagnostics);
    const ContentStandards standards = readStandards(args.first(), diagnostics);
    // The report is written even when loading raised problems, so the figures appear beside them.
    // The standards are checked only when nothing was raised, which keeps load errors and missed
    // standards apart.
    out << standardsReport(content, standards);
    if (diagnostics.isEmpty())
        checkStandards(content, standards, diagnostics);
    for (const QString &message : diagnostics.messages())
        err << message << '\n';
    return diagnostics.isEmpty() ? 0 : 1;
}

} // namespace vornpro::content
