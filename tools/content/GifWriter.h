#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vornpro::content {

// Qt reads GIF but cannot write it, and real exhibits come in GIF too: a small GIF89a encoder
// (one frame, global colour table, LZW). Images of more than 256 colours are reduced first.
QByteArray encodeGif(const QImage &image);
bool writeGif(const QImage &image, const QString &path);

} // namespace vornpro::content
