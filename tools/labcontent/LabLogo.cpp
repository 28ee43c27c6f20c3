#include "LabLogo.h"

#include "platform/AppInfo.h"

#include <QFont>
#include <QPainter>

namespace vornpro::labcontent {

QImage renderLabLogo()
{
    QImage image(209, 81, QImage::Format_RGB32);
    image.fill(QColor(0x1d, 0x3b, 0x5c));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Three linked routers: the emblem of the lab side.
    const QPointF routers[] = {{22, 24}, {52, 24}, {37, 54}};
    painter.setPen(QPen(QColor(0xa9, 0xc8, 0xe8), 3));
    painter.drawLine(routers[0], routers[1]);
    painter.drawLine(routers[1], routers[2]);
    painter.drawLine(routers[2], routers[0]);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
    for (const QPointF &router : routers)
        painter.drawEllipse(router, 10, 10);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(70, 10, 136, 30), Qt::AlignLeft | Qt::AlignVCenter, appTitle());
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(12);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xa9, 0xc8, 0xe8));
    painter.drawText(QRectF(70, 40, 136, 18), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Router Simulator"));
    painter.drawText(QRectF(70, 56, 136, 18), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("VORN 771-304 labs"));
    painter.end();
    // Smooth text blends its colour with the background in many shades. Sixteen levels per
    // channel look the same and keep the colours few enough for a GIF palette to hold every
    // one exactly.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            auto level = [](int channel) { return (channel + 8) / 17 * 17; };
            line[x] = qRgb(level(qRed(line[x])), level(qGreen(line[x])), level(qBlue(line[x])));
        }
    }
    return image;
}

} // namespace vornpro::labcontent
