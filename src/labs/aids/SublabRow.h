#pragma once

#include "labs/catalogue/LabConnection.h"

#include <optional>

namespace vornpro {

// Positions of "select * from sublab" that the aids read.
namespace sublabcolumn {
constexpr int Index = 0;
constexpr int Name = 1;
constexpr int NetDiagram = 2;
constexpr int CardText = 4;
constexpr int CardHeading = 5;
} // namespace sublabcolumn

// The first sublab row, in stored order, whose name equals sublabName exactly; no value when no
// row has that name. A row too short for the fixed positions is an error.
Result<std::optional<LabRow>> findSublabRow(LabConnection &connection, const QString &sublabName);

// An error naming the table when the row has no field at lastPosition: broken content.
Error requireColumns(const LabRow &row, int lastPosition, const QString &table);

} // namespace vornpro
