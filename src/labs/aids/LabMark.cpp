#include "labs/aids/LabMark.h"

namespace vornpro {

QString labMarkText(qint16 completedInstructions, qint16 instructionUpperBound)
{
    const int instructionCount = int(instructionUpperBound) + 1;
    // An exercise without instructions has nothing to score; dividing by zero helps nobody.
    if (instructionCount <= 0)
        return QStringLiteral("0");
    const double mark = 10.0 * completedInstructions / instructionCount;
    // Fifteen significant digits, the usual decimal text of a double.
    QString text = QString::number(mark, 'g', 15);
    if (text.contains(QLatin1Char('.')))
        text.truncate(3);
    return text;
}

} // namespace vornpro
