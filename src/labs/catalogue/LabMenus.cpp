/*
 * Builds the ten lab submenus from the rows of Q1. readLabMenus opens one connection, scans the
 * query and hands every row to addRow, ending the scan at the first row addRow refuses. addRow
 * keeps each submenu's items in ascending index order by inserting at a binary-searched position,
 * which also finds a duplicate. A refused row leaves the rows accepted before it in place, but the
 * plan is then not returned.
 */
#include "labs/catalogue/LabMenus.h"

#include "labs/catalogue/LabQueries.h"

#include <algorithm>

namespace vornpro {

namespace {

// The lab number as load_labs compares it: as text, with "1" to "10"; 0 when it is none of them.
int labNumber(const QVariant &field)
{
    const QString text = field.toString();
    // The comparison is of text, so a field reading "01" or " 1" matches no lab and the row is
    // skipped.
    for (int n = 1; n <= LabMenuPlan::LabCount; ++n) {
        if (text == QString::number(n))
            return n;
    }
    return 0;
}

} // namespace

Error LabMenuPlan::addRow(const LabRow &row)
{
    const int number = labNumber(row[0]);
    if (number == 0)
        return {};
    const Result<qint16> index = labKey(row[2]);
    if (!index.ok())
        return index.error();
    // The item name is built before the range check so that both refusals can name it.
    const QString itemName = QStringLiteral("mnulab%1(%2)").arg(number).arg(index.value());
    if (index.value() < 0)
        return {ErrorCode::SubscriptOutOfRange,
                QStringLiteral("Sublab index %1 cannot number the menu item %2")
                        .arg(index.value())
                        .arg(itemName)};
    LabMenu &menu = m_labs[number - 1];
    // For items with indexes 2 and 5 and a new index 3, lower_bound stops at 5 and the insertion
    // lands between them; a new 5 would stop at the existing 5 and be refused.
    const auto at = std::lower_bound(menu.items.begin(), menu.items.end(), index.value(),
            [](const LabMenuItem &item, qint16 key) { return item.index < key; });
    // Element 0 is the placeholder, so a sublab numbered 0 finds it already there.
    if (index.value() == 0 || (at != menu.items.end() && at->index == index.value()))
        return {ErrorCode::ObjectAlreadyLoaded,
                QStringLiteral("Object already loaded: menu item %1 (sublab \"%2\")")
                        .arg(itemName, row[3].toString())};
    menu.items.insert(at, {index.value(), row[3].toString()});
    // The lab's caption is overwritten by each accepted row of that lab, so the last one read is
    // shown.
    menu.caption = row[1].toString();
    menu.visible = true;
    return {};
}

Result<LabMenuPlan> readLabMenus()
{
    LabMenuPlan plan;
    LabConnection connection;
    Error failure;
    // The visitor returns false on a refused row, which ends the scan; failure keeps that error
    // for after it.
    const Error scanned = connection.scan(labqueries::Q1, [&](const LabRow &row) {
        failure = plan.addRow(row);
        return !failure.isError();
    });
    if (scanned.isError())
        return scanned;
    if (failure.isError())
        return failure;
    return plan;
}

} // namespace vornpro
