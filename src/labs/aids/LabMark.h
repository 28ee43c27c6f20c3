#pragma once

#include <QString>

namespace vornpro {

// The lab mark out of 10 as the score window shows it: 10 x completed / (upperBound + 1),
// cut (not rounded) to one decimal by keeping the first three characters of its decimal text
// when that text has a point ("6.6" for 2 of 3, "10" for 3 of 3, "0" for none).
QString labMarkText(qint16 completedInstructions, qint16 instructionUpperBound);

} // namespace vornpro
