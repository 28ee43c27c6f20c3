/*
 * Holds the SQL texts of the catalogue as constants and rewrites them just before they are sent.
 * forSending is applied by LabConnection::scan to every text, so the constants keep their plain
 * spelling of the column name index and only the sent copy has it bracketed.
 */
#include "labs/catalogue/LabQueries.h"

#include <QRegularExpression>

namespace vornpro::labqueries {

// addRow reads the four fields of each row by position: lab number at 0, lab caption at 1, sublab
// index at 2, sublab caption at 3.
const QString Q1 = QStringLiteral(
        "SELECT labs.index, labs.labname, sublab.index, sublab.sublabnane FROM labs INNER JOIN "
        "sublab ON labs.index = sublab.ref order by sublab.index");
// The positions in sublabcolumn are positions of this query's result, so they follow the stored
// column order of the sublab table.
const QString Q2 = QStringLiteral("select * from sublab");
const QString Q3 = QStringLiteral(
        " SELECT sublab.index, sublab.sublabnane, instructions.instruction,instructions.flashcard,"
        "instructions.device, sublab.description,instructions.index FROM sublab INNER JOIN "
        "instructions ON sublab.index = instructions.ref order by instructions.index ");
const QString Q4 = QStringLiteral(
        " SELECT sublab.index, sublab.sublabnane, instructions.instruction,instructions.index FROM "
        "sublab INNER JOIN instructions ON sublab.index = instructions.ref order by "
        "instructions.index ");
const QString Q5 = QStringLiteral(
        " SELECT instructions.index,comrestble.index, comrestble.ref1 FROM instructions INNER JOIN "
        "comrestble ON instructions.index = comrestble.ref1 order by comrestble.index");
const QString Q6 = QStringLiteral(
        "SELECT sublab.index, sublab.sublabnane, comrestble.command, comrestble.response, "
        "comrestble.comprompt, comrestble.resprompt, comrestble.index FROM (sublab INNER JOIN "
        "instructions ON sublab.index = instructions.ref) INNER JOIN comrestble ON "
        "instructions.index = comrestble.ref1");
// The "?" is bound by the reader as a 64-bit whole number, taken from the first value of the
// query's parameter list.
const QString Q7 = QStringLiteral(
        "SELECT sublab.index, sublab.sublabnane, comrestble.command, comrestble.response, "
        "comrestble.comprompt, comrestble.resprompt, comrestble.index, instructions.index, "
        "instructions.device FROM (sublab INNER JOIN instructions ON sublab.index = "
        "instructions.ref) INNER JOIN comrestble ON instructions.index = comrestble.ref1 WHERE "
        "sublab.index = ? order by comrestble.index ");
const QString Q8 = QStringLiteral(
        "SELECT instructions.index,comrestble.index, comrestble.ref1,instructions.instruction,"
        "instructions.device,comrestble.comprompt FROM instructions INNER JOIN comrestble ON "
        "instructions.index = comrestble.ref1 WHERE instructions.ref = ? order by "
        "comrestble.index");
// Unlike Q10, this whole-table read names no order, so its row order is whatever the driver
// returns.
const QString Q9 = QStringLiteral("select * from instructions");
const QString Q10 = QStringLiteral("select * from comrestble ORDER BY index");

// Both patterns need a word boundary after index, so a name that only begins with it is left
// alone. Q1's "labs.index," becomes "labs.[index],", and Q10's "ORDER BY index" becomes "ORDER BY
// [index]". "order by sublab.index" is changed only by the first pattern, since the second needs
// index directly after "by".
QString forSending(const QString &sqlText)
{
    // The patterns are static so that they are compiled once, not at every query sent.
    static const QRegularExpression qualified(QStringLiteral("\\.index\\b"));
    static const QRegularExpression ordered(QStringLiteral("\\border\\s+by\\s+index\\b"),
            QRegularExpression::CaseInsensitiveOption);
    QString text = sqlText;
    text.replace(qualified, QStringLiteral(".[index]"));
    // The second replacement writes "ORDER BY" in capitals whatever case it matched, since the
    // pattern ignores case.
    text.replace(ordered, QStringLiteral("ORDER BY [index]"));
    return text;
}

} // namespace vornpro::labqueries
