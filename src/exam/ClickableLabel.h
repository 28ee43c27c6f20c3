#pragma once

#include <QLabel>

namespace vornpro {

// A label used as a button (the exam window's pause label and exhibit icon): it reacts to a
// left click, and to Space or Enter once it has the focus, so that it also works by keyboard.
class ClickableLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClickableLabel)

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vornpro
