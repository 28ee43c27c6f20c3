/*
 * Finds one row of the sublab table by its name and checks that a row is long enough for the fixed
 * column positions. findSublabRow scans the whole table through one connection and stops at the
 * first short row or the first exact match; a failure of the scan itself is reported before a
 * short row.
 */
#include "labs/aids/SublabRow.h"

#include "labs/catalogue/LabQueries.h"

namespace vornpro {

Error requireColumns(const LabRow &row, int lastPosition, const QString &table)
{
    // A field at lastPosition exists only when the row has more fields than that: for CardHeading,
    // 5, a row needs at least 6.
    if (row.size() > lastPosition)
        return {};
    return {ErrorCode::ItemNotFound,
            QStringLiteral("Item not found in this collection: the table %1 has no column at "
                           "position %2.")
                    .arg(table)
                    .arg(lastPosition)};
}

Result<std::optional<LabRow>> findSublabRow(LabConnection &connection, const QString &sublabName)
{
    std::optional<LabRow> found;
    Error rowError;
    // The visitor returns false to end the scan, so a short row ends it as well as a match;
    // rowError carries that failure out, because scan reports only its own failures.
    const Error scanError = connection.scan(labqueries::Q2, [&](const LabRow &row) {
        rowError = requireColumns(row, sublabcolumn::CardHeading, QStringLiteral("sublab"));
        if (rowError.isError())
            return false;
        if (row.at(sublabcolumn::Name).toString() != sublabName)
            return true;
        found = row;
        return false;
    });
    if (scanError.isError())
        return scanError;
    if (rowError.isError())
        return rowError;
    return found;
}

} // namespace vornpro
