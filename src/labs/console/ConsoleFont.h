#pragma once

#include <QFont>

class QAbstractScrollArea;

namespace vornpro {

// The console's fixed-pitch font, in which device output lines up. The lab answers and the
// flash card show command text in it too.
QFont consoleFont();

// Whether every character of the font is equally wide.
bool isMonospaced(const QFont &font);

// Gives a text box the fixed size that shows `columns` characters of its font (the average
// character of a proportional font) on `lines` whole lines, with the scroll bars its policies
// always show: the sizes come from the font actually used, so no line is cut by the box's edge.
void fitTextBox(QAbstractScrollArea *box, int columns, int lines);

} // namespace vornpro
