#pragma once

#include <QString>
#include <QStringList>

#include <climits>

namespace vornpro {

// The console's text as lines (separated by CR LF in the whole text), with a caret given as
// line and column, and the editing a plain text box performs. It remembers the first line that
// changed since the display last caught up, so that a long transcript is never redrawn whole.
class ConsoleText
{
public:
    ConsoleText();

    static const QString LineBreak; // CR LF

    QString text() const { return m_lines.join(LineBreak); }
    const QStringList &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    // Length of the whole text.
    qsizetype length() const;
    const QString &lastLine() const { return m_lines.constLast(); }
    int caretLine() const { return m_caretLine; }
    int caretColumn() const { return m_caretColumn; }
    // The caret as a position in the whole text (a line break counts two characters).
    qsizetype caretPosition() const;

    // Replaces the whole text; the caret goes to the end, as a text box does it.
    void setText(const QString &text);
    // Replaces the whole text by itself followed by more text; the caret goes to the end.
    void appendText(const QString &more);
    // A position inside a line break stands for the end of the line before it.
    void placeCaret(qsizetype position);
    void placeCaret(int line, int column);

    void insert(const QString &typed);
    void backspace();
    void deleteForward();
    void moveLeft();
    void moveRight();
    void moveUp(int lines = 1);
    void moveDown(int lines = 1);
    void moveHome() { m_caretColumn = 0; }
    void moveEnd() { m_caretColumn = int(m_lines.at(m_caretLine).size()); }

    // The first line that changed since the last call, or INT_MAX when none did.
    int takeFirstChangedLine();

private:
    void touch(int line) { m_firstChanged = qMin(m_firstChanged, line); }

    QStringList m_lines;
    int m_caretLine = 0;
    int m_caretColumn = 0;
    int m_firstChanged = INT_MAX;
};

} // namespace vornpro
