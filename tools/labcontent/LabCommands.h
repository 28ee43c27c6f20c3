#pragma once

#include <QStringList>
#include <QTextStream>

namespace vornpro::labcontent {

// The lab subcommands of vornpro-content; each takes the arguments after its name, writes
// problems to err and returns the process exit code.

// build-labs <source-dir> <out.mdb>: reads <source-dir>/*.lab and <source-dir>/diagrams/*.topo,
// checks them, and writes <out.mdb> with the diagrams and the logo beside it.
int buildLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// check-labs <file.mdb>: checks a lab database the way the program reads it.
int checkLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// replay-labs <file.mdb> [<sublab>]: types every sublab's expected commands through the console
// engine; with a sublab name, prints its console transcript.
int replayLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// capture-labs <source-dir> [<sublab>] [--prefix <name>]: builds each sublab's network in
// namespaces, types its commands into the real devices and writes their responses into the
// lab sources. Needs root.
int captureLabsCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace vornpro::labcontent
