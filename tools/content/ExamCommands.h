#pragma once

#include <QStringList>
#include <QTextStream>

namespace vornpro::content {

// The exam subcommands of vornpro-content; each takes the arguments after its name, writes
// problems to err and returns the process exit code.

// build-bank <content-folder> <out.mdb>
int buildBankCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// check-bank <file.mdb>
int checkBankCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// report-bank <content-folder>: the figures the content standards look at, and what misses them
int reportBankCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace vornpro::content
