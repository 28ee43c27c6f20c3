#pragma once

#include <QString>

namespace vornpro::labqueries {

// Every SQL text sent to the lab database, exactly as the program sends it (blanks included).
extern const QString Q1; // labs and sublabs, for the lab menus
extern const QString Q2; // select * from sublab
extern const QString Q3; // instructions with their sublab, texts and devices
extern const QString Q4; // instruction indexes with their sublab
extern const QString Q5; // commands with their instruction
extern const QString Q6; // commands with their sublab, for counting
// Q7 and Q8 read the rows of one sublab only: the sublab's index is their one parameter. They
// take the rows of the whole database otherwise, which costs every Enter time in proportion to
// the database instead of the sublab; the rows of the sublab and their order are the same.
extern const QString Q7; // command rows, for matching a typed command
extern const QString Q8; // commands with their instruction, for advancing
extern const QString Q9; // select * from instructions
extern const QString Q10; // select * from comrestble ORDER BY index

// The one rewrite the texts need before they are sent: the column name index is a keyword to
// SQLite, so ".index" becomes ".[index]" and "ORDER BY index" becomes "ORDER BY [index]".
QString forSending(const QString &sqlText);

} // namespace vornpro::labqueries
