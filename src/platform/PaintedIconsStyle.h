#pragma once

#include <QProxyStyle>

namespace vornpro {

// The application's style, with the menu bar's extension arrows painted instead of read from
// image files. Every menu bar asks for its arrow as soon as it is made, and the first image
// read makes Qt look through every image-format plugin: start-up need not pay for that, the
// first picture a window shows pays for it later.
class PaintedIconsStyle : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaintedIconsStyle)

public:
    PaintedIconsStyle() = default;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
            const QWidget *widget = nullptr) const override;
};

} // namespace vornpro
