/*
 * Loads a picture file into a pixmap, reporting a missing file or unreadable contents as errors.
 * It then puts either the picture or a plain note into a QLabel.
 */
#include "platform/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace vornpro {

Result<QPixmap> loadPicture(const QString &fileName)
{
    const QString path = QDir::current().absoluteFilePath(fileName);
    if (fileName.isEmpty() || !QFileInfo(path).isFile())
        return Error {ErrorCode::FileNotFound,
                QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(fileName))};
    QImageReader reader(path);
    // The content decides the format, so a file whose ending names another format still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return Error {ErrorCode::InvalidPicture,
                QStringLiteral("Invalid picture: %1 (%2)")
                        .arg(QDir::toNativeSeparators(fileName), reader.errorString())};
    return QPixmap::fromImage(image);
}

Error showPictureOrNote(QLabel *label, const QString &fileName)
{
    const Result<QPixmap> picture = loadPicture(fileName);
    if (picture.ok()) {
        label->setPixmap(picture.value());
        label->resize(picture.value().size());
        return {};
    }
    label->setPixmap({});
    label->setTextFormat(Qt::PlainText); // the file name comes from the content
    label->setText(QStringLiteral("The picture \"%1\" cannot be shown.").arg(fileName));
    // Sizes the label to the note, as the picture branch sizes it to the pixmap.
    label->adjustSize();
    return picture.error();
}

} // namespace vornpro
