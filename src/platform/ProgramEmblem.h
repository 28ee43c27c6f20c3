#pragma once

#include <QIcon>
#include <QPixmap>

namespace vornpro {

// The program's emblem: three linked network nodes on a blue tile. Drawn rather than loaded,
// so that no window that shows it depends on a picture file. size is in device-independent
// pixels; the emblem is drawn for the screen's pixel ratio, so it stays sharp on high-DPI screens.
QPixmap programEmblem(int size);

// The same, drawn for the given pixel ratio.
QPixmap programEmblem(int size, qreal devicePixelRatio);

// The emblem as the program's window icon, drawn only at the sizes a window system asks for and
// only when it asks: start-up pays nothing where no window icon is shown.
QIcon programIcon();

} // namespace vornpro
