#pragma once

#include "LabContent.h"

#include <QStringList>

namespace vornpro::labcontent {

// The lab database layout. Readers take "select *" rows by position, so these column orders
// are fixed: sublab 0 index, 1 sublabnane, 2 netdiagram, 4 cardtext, 5 cardheading;
// instructions 0 index, 2 ref, 5 device; comrestble 1 command, 3 comprompt, 6 ref1.
// Every key is an integer column, labs.index included (a key written 01 is stored as 1).
QStringList labDatabaseSchema();

// The indexes that let the console read one sublab's rows without scanning every row: the
// instructions of a sublab and the commands of an instruction.
QStringList labDatabaseIndexes();

// Writes content into a new SQLite lab database at path (replacing a file there only once the
// new one is complete), rows in content order, with the indexes. Nothing is checked: tests build
// faulty databases on purpose. Returns an error text, empty on success.
QString writeLabDatabase(const LabContent &content, const QString &path);

// Reads a lab database back into content, in stored order. The column positions the program
// relies on are verified first; problems found (missing tables, columns in the wrong place,
// rows whose reference names nothing, which are left out of content) are returned.
QStringList readLabDatabase(const QString &path, LabContent *content);

} // namespace vornpro::labcontent
