#pragma once

#include "LabContent.h"

#include <QStringList>

namespace vornpro::labcontent {

// The lab database layout. Readers take "select *" rows by position, so these column orders
// are fixed: sublab 0 index, 1 sublabnane, 2 netdiagram, 4 cardtext, 5 cardheading;
// instructions 0 index, 2 ref, 5 device; comrestble 1 command, 3 comprompt, 6 ref1.
// labs.index is text: the program compares a lab number as text with "1" to "10", and a text
// column keeps the form a number was written in (01 stays 01) and reads back the same through
// the ODBC driver whatever the first row holds; it still joins sublab.ref as a number.
QStringList labDatabaseSchema();

// Writes content into a new SQLite lab database at path (replacing a file there only once the
// new one is complete), rows in content order. Nothing is checked: tests build faulty
// databases on purpose. Returns an error text, empty on success.
QString writeLabDatabase(const LabContent &content, const QString &path);

// Reads a lab database back into content, in stored order. The column positions the program
// relies on are verified first; problems found (missing tables, columns in the wrong place,
// rows whose reference names nothing, which are left out of content) are returned.
QStringList readLabDatabase(const QString &path, LabContent *content);

} // namespace vornpro::labcontent
