#include "labs/console/ConsoleTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <utility>

namespace vornpro {

namespace {

// The lines as the box's paragraphs. A line break inside a line (a lone CR or LF from the lab
// database) is shown as a blank, so that every character of the engine's text has one place.
QString forDisplay(QStringList lines)
{
    for (QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ConsoleTextBox::ConsoleTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setAcceptDrops(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

std::optional<KeyStroke> ConsoleTextBox::strokeFor(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Paste)) {
        QString pasted = QApplication::clipboard()->text();
        pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        pasted.replace(QLatin1Char('\n'), ConsoleText::LineBreak);
        return KeyStroke {ConsoleKey::Paste, pasted};
    }
    if (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return KeyStroke {ConsoleKey::CtrlZ, {}};
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyStroke {ConsoleKey::Enter, {}};
    case Qt::Key_Backspace:
        return KeyStroke {ConsoleKey::Backspace, {}};
    case Qt::Key_Delete:
        return KeyStroke {ConsoleKey::Delete, {}};
    case Qt::Key_Left:
        return KeyStroke {ConsoleKey::Left, {}};
    case Qt::Key_Right:
        return KeyStroke {ConsoleKey::Right, {}};
    case Qt::Key_Up:
        return KeyStroke {ConsoleKey::Up, {}};
    case Qt::Key_Down:
        return KeyStroke {ConsoleKey::Down, {}};
    case Qt::Key_Home:
        return KeyStroke {ConsoleKey::Home, {}};
    case Qt::Key_End:
        return KeyStroke {ConsoleKey::End, {}};
    case Qt::Key_PageUp:
        return KeyStroke {ConsoleKey::PageUp, {}};
    case Qt::Key_PageDown:
        return KeyStroke {ConsoleKey::PageDown, {}};
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isPrint())
            return std::nullopt;
    }
    return KeyStroke {ConsoleKey::Character, text};
}

void ConsoleTextBox::showText(const ConsoleText &text, int firstChangedLine)
{
    QTextDocument *doc = document();
    if (firstChangedLine != INT_MAX) {
        // From the first changed line (or the last line both have) to the end.
        const QStringList &lines = text.lines();
        const int first = std::max(
                0, std::min({firstChangedLine, doc->blockCount() - 1, int(lines.size()) - 1}));
        QTextCursor cursor(doc);
        cursor.setPosition(doc->findBlockByNumber(first).position());
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(forDisplay(lines.mid(first)));
    }
    QTextCursor caret(doc);
    caret.setPosition(doc->findBlockByNumber(text.caretLine()).position() + text.caretColumn());
    setTextCursor(caret);
    ensureCursorVisible();
    // The caret stands on one of the last two lines as a rule (on completion, the line above
    // the last): the console then shows its end, the last line whole, as a terminal does.
    if (text.caretLine() >= text.lineCount() - 2)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsoleTextBox::keyPressEvent(QKeyEvent *event)
{
    const std::optional<KeyStroke> stroke = strokeFor(event);
    if (!stroke) {
        event->ignore();
        return;
    }
    event->accept();
    emit keyStroke(*stroke);
}

void ConsoleTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        emit keyStroke({ConsoleKey::Character, event->commitString()});
    event->accept();
}

void ConsoleTextBox::mousePressEvent(QMouseEvent *event)
{
    m_releaseEndsDoubleClick = false;
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed(event->globalPosition().toPoint());
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ConsoleTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A double click arrives as press, release, double click, release: its first release was
    // the click, its last one is none.
    const bool endsDoubleClick = std::exchange(m_releaseEndsDoubleClick, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick
            && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void ConsoleTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_releaseEndsDoubleClick = true;
        emit doubleClicked();
    }
    event->accept();
}

void ConsoleTextBox::mouseMoveEvent(QMouseEvent *event)
{
    // No selection by dragging: the next click puts the caret back on the prompt line anyway.
    event->accept();
}

void ConsoleTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

} // namespace vornpro
