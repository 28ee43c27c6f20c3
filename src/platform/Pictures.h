#pragma once

#include "platform/Error.h"

#include <QPixmap>
#include <QString>

class QLabel;

namespace vornpro {

// Loads a picture file (BMP, GIF, JPEG, PNG); a relative name is taken from the working folder.
Result<QPixmap> loadPicture(const QString &fileName);

// Shows the picture in the label at its own size, or, when it cannot be loaded, a plain note
// naming the file in its place. Returns the loading error, if any.
Error showPictureOrNote(QLabel *label, const QString &fileName);

} // namespace vornpro
