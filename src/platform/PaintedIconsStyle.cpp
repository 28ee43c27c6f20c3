/*
 * Gives the two toolbar extension buttons icons drawn by ChevronIconEngine, which paints chevrons
 * with a QPainter whenever Qt asks for a size. Every other standard icon is handed to the base
 * style.
 */
#include "platform/PaintedIconsStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace vornpro {

namespace {

// A double chevron pointing where the hidden items are: right (or left, right to left) for a
// horizontal bar, down for a vertical one.
class ChevronIconEngine : public QIconEngine
{
public:
    explicit ChevronIconEngine(Qt::ArrowType direction)
        : m_direction(direction)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Uses the application palette's window text colour, from the disabled group for a
        // disabled icon, drawn at 70% opacity.
        QColor colour = QGuiApplication::palette().color(
                mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal,
                QPalette::WindowText);
        colour.setAlphaF(0.7);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The chevrons are drawn pointing right around the centre. Rotating 90 degrees turns them
        // down, and scale(-1, 1) mirrors them to point left.
        painter->translate(QRectF(rect).center());
        if (m_direction == Qt::DownArrow)
            painter->rotate(90);
        else if (m_direction == Qt::LeftArrow)
            painter->scale(-1, 1);
        // At 16×16 the unit is about 2.29 and the pen about 1.71 wide. The two chevrons span -2.25
        // to 2.25 units across and ±2 units up and down, inside the rect's ±3.5.
        const qreal unit = qMin(rect.width(), rect.height()) / 7.0;
        painter->setPen(
                QPen(colour, qMax(1.0, unit * 0.75), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (const qreal x : {-2.25 * unit, 0.25 * unit})
            painter->drawPolyline(QPolygonF(
                    {QPointF(x, -2 * unit), QPointF(x + 2 * unit, 0), QPointF(x, 2 * unit)}));
        painter->restore();
    }

    // A fresh pixmap is transparent before the chevrons are painted on it.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // QIcon copies the engine through clone, so the direction must be carried over.
    QIconEngine *clone() const override { return new ChevronIconEngine(m_direction); }

private:
    Qt::ArrowType m_direction;
};

} // namespace

QIcon PaintedIconsStyle::standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton: {
        // Without a widget, the application's layout direction decides.
        const Qt::LayoutDirection direction
                = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        return QIcon(new ChevronIconEngine(
                direction == Qt::RightToLeft ? Qt::LeftArrow : Qt::RightArrow));
    }
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new ChevronIconEngine(Qt::DownArrow));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

} // namespace vornpro
