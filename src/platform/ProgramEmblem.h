#pragma once

#include <QPixmap>

namespace vornpro {

// The program's emblem: three linked network nodes on a blue tile. Drawn rather than loaded,
// so that no window that shows it depends on a picture file.
QPixmap programEmblem(int size);

} // namespace vornpro
