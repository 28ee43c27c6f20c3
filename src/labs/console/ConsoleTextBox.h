#pragma once

#include "labs/console/ConsoleEngine.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace vornpro {

// The console text box txtRC. It edits nothing itself: keys and clicks go to the window, which
// runs them through the engine, and the box shows the engine's text and caret.
class ConsoleTextBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConsoleTextBox)

public:
    explicit ConsoleTextBox(QWidget *parent = nullptr);

    // The key a key event stands for, if the console takes it.
    static std::optional<KeyStroke> strokeFor(const QKeyEvent *event);

    // Shows the lines from the first changed one on, and the caret.
    void showText(const ConsoleText &text, int firstChangedLine);

signals:
    void keyStroke(const KeyStroke &stroke);
    void rightButtonPressed(const QPoint &globalPosition);
    void clicked();
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_releaseEndsDoubleClick = false;
};

} // namespace vornpro
