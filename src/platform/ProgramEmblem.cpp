/*
 * Paints the emblem into a transparent pixmap at a given size and pixel ratio. EmblemIconEngine
 * lets a QIcon ask for it at any size, so it is drawn only when painted.
 */
#include "platform/ProgramEmblem.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

namespace vornpro {

namespace {

class EmblemIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // Draws a square of the shorter side at the rect's top-left, for the painter's device
        // pixel ratio.
        const int size = qMin(rect.width(), rect.height());
        painter->drawPixmap(QRect(rect.topLeft(), QSize(size, size)),
                programEmblem(size, painter->device()->devicePixelRatioF()));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return programEmblem(qMin(size.width(), size.height()), 1.0);
    }
    QIconEngine *clone() const override { return new EmblemIconEngine; }
};

} // namespace

QPixmap programEmblem(int size)
{
    // Before a QGuiApplication exists, the ratio is 1.
    return programEmblem(size, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap programEmblem(int size, qreal devicePixelRatio)
{
    // Size 32 at ratio 1.5 gives a 48-pixel pixmap that reports 32 logical pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap emblem(pixels, pixels);
    emblem.setDevicePixelRatio(devicePixelRatio);
    emblem.fill(Qt::transparent);
    QPainter painter(&emblem);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit grid and scaled to the size asked for.
    painter.scale(size / 64.0, size / 64.0);
    painter.setBrush(QColor(0, 70, 130));
    painter.setPen(Qt::NoPen);
    // The tile is inset 2 units on each side, with corners of radius 12.
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawLine(QPointF(16, 44), QPointF(32, 20));
    painter.drawLine(QPointF(32, 20), QPointF(48, 44));
    painter.setBrush(Qt::white);
    for (const QPointF &node : {QPointF(16, 44), QPointF(32, 20), QPointF(48, 44)})
        painter.drawEllipse(node, 5, 5);
    return emblem;
}

QIcon programIcon()
{
    return QIcon(new EmblemIconEngine);
}

} // namespace vornpro
