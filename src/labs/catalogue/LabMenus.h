#pragma once

#include "labs/catalogue/LabConnection.h"
#include "platform/Error.h"

#include <QList>
#include <QString>

#include <array>

namespace vornpro {

// One sublab item of a lab submenu: its element number (the sublab index) and caption.
struct LabMenuItem
{
    qint16 index = 0;
    QString caption;
};

// What one lab submenu shows. The placeholder element 0 is hidden once a sublab is listed.
struct LabMenu
{
    bool visible = false;
    QString caption;
    QList<LabMenuItem> items; // ascending by index

    bool placeholderVisible() const { return items.isEmpty(); }
};

// The content of the ten lab submenus, decided from the rows of the lab query (lab number, lab
// name, sublab index, sublab name), row by row as load_labs takes them.
class LabMenuPlan
{
public:
    static constexpr int LabCount = 10;

    // Adds one row. A lab number that is not the text "1" to "10" is skipped. A sublab index
    // of 0 or one already listed under the lab is refused (element already loaded), as is an
    // index outside 1 to 32767.
    Error addRow(const LabRow &row);

    // Submenu of lab number 1 to 10.
    const LabMenu &lab(int number) const { return m_labs[number - 1]; }

private:
    std::array<LabMenu, LabCount> m_labs;
};

// Reads the lab menus from the lab database: one connection through the registered data source,
// the lab query scanned from first row to last, everything closed before returning.
Result<LabMenuPlan> readLabMenus();

} // namespace vornpro
