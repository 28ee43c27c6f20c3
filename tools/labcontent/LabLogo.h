#pragma once

#include <QImage>

namespace vornpro::labcontent {

// The logo at the top of the console, diagram, answer and score windows
// ("simulator-logo.gif"), drawn at the size of their logo box (3135 x 1215 twips).
QImage renderLabLogo();

} // namespace vornpro::labcontent
