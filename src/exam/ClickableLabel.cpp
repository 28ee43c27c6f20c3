/*
 * Turns a label into a button. A left-button release inside it, or Space, Return or Enter while it
 * has the focus, emits clicked; any other input goes on to QLabel.
 */
#include "exam/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vornpro {

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
    // StrongFocus lets both Tab and a click give the label the focus, which the key handling
    // needs.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label cancels the click, as it does on a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

} // namespace vornpro
