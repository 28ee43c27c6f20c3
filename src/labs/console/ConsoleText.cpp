/*
 * Keeps the console text as a list of lines with a line-and-column caret, and converts between
 * that and positions in the whole CR LF text. The editing methods change the lines in place and
 * call touch with the lowest line they alter. The display reads that mark through
 * takeFirstChangedLine, which also resets it. This lets it redraw only the lines from that point
 * on.
 */
#include "labs/console/ConsoleText.h"

namespace vornpro {

const QString ConsoleText::LineBreak = QStringLiteral("\r\n");

// The text starts as one empty line, so m_lines is never empty; lastLine, last() and the caret's
// line index all rely on that, and split keeps it true because it returns at least one piece.
ConsoleText::ConsoleText()
    : m_lines {QString()}
{
}

qsizetype ConsoleText::caretPosition() const
{
    qsizetype position = 0;
    for (int i = 0; i < m_caretLine; ++i)
        position += m_lines.at(i).size() + LineBreak.size();
    return position + m_caretColumn;
}

qsizetype ConsoleText::length() const
{
    qsizetype total = (m_lines.size() - 1) * LineBreak.size();
    for (const QString &line : m_lines)
        total += line.size();
    return total;
}

void ConsoleText::setText(const QString &text)
{
    QStringList lines = text.split(LineBreak);
    // Keep the lines that did not change, so that the display redraws only the rest.
    int same = 0;
    const int common = int(qMin(lines.size(), m_lines.size()));
    while (same < common && lines.at(same) == m_lines.at(same))
        ++same;
    if (same < lines.size() || lines.size() != m_lines.size())
        touch(same);
    m_lines = std::move(lines);
    m_caretLine = int(m_lines.size()) - 1;
    moveEnd();
}

void ConsoleText::appendText(const QString &more)
{
    const QStringList pieces = more.split(LineBreak);
    // The first piece joins the current last line, so that line changes too.
    touch(lineCount() - 1);
    m_lines.last() += pieces.constFirst();
    for (qsizetype i = 1; i < pieces.size(); ++i)
        m_lines.append(pieces.at(i));
    m_caretLine = lineCount() - 1;
    moveEnd();
}

void ConsoleText::placeCaret(qsizetype position)
{
    position = qBound<qsizetype>(0, position, length());
    int line = 0;
    while (line < lineCount() - 1 && position > m_lines.at(line).size() + 1) {
        position -= m_lines.at(line).size() + LineBreak.size();
        ++line;
    }
    placeCaret(line, int(qMax<qsizetype>(0, position)));
}

void ConsoleText::placeCaret(int line, int column)
{
    m_caretLine = qBound(0, line, lineCount() - 1);
    m_caretColumn = qBound(0, column, int(m_lines.at(m_caretLine).size()));
}

void ConsoleText::insert(const QString &typed)
{
    // Text after the caret moves to the end of the last inserted piece, and the caret stays just
    // before it. For example, "ab|cd" with "x\r\ny" inserted becomes "abx" and "y|cd".
    const QStringList pieces = typed.split(LineBreak);
    QString &line = m_lines[m_caretLine];
    const QString tail = line.mid(m_caretColumn);
    line.truncate(m_caretColumn);
    line += pieces.constFirst();
    touch(m_caretLine);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        m_lines.insert(++m_caretLine, pieces.at(i));
    m_caretColumn = int(m_lines.at(m_caretLine).size());
    m_lines[m_caretLine] += tail;
}

void ConsoleText::backspace()
{
    if (m_caretColumn == 0 && m_caretLine == 0)
        return;
    // Joining with the line above changes that line, so the mark goes one line up.
    touch(m_caretColumn > 0 ? m_caretLine : m_caretLine - 1);
    if (m_caretColumn > 0) {
        m_lines[m_caretLine].remove(--m_caretColumn, 1);
    } else if (m_caretLine > 0) {
        // A line break goes as one: both of its characters.
        const QString rest = m_lines.takeAt(m_caretLine--);
        m_caretColumn = int(m_lines.at(m_caretLine).size());
        m_lines[m_caretLine] += rest;
    }
}

void ConsoleText::deleteForward()
{
    // At the end of the last line nothing is removed, but the line is still marked.
    touch(m_caretLine);
    if (m_caretColumn < m_lines.at(m_caretLine).size())
        m_lines[m_caretLine].remove(m_caretColumn, 1);
    else if (m_caretLine < lineCount() - 1)
        m_lines[m_caretLine] += m_lines.takeAt(m_caretLine + 1);
}

void ConsoleText::moveLeft()
{
    if (m_caretColumn > 0) {
        --m_caretColumn;
    } else if (m_caretLine > 0) {
        --m_caretLine;
        moveEnd();
    }
}

void ConsoleText::moveRight()
{
    if (m_caretColumn < m_lines.at(m_caretLine).size()) {
        ++m_caretColumn;
    } else if (m_caretLine < lineCount() - 1) {
        ++m_caretLine;
        m_caretColumn = 0;
    }
}

void ConsoleText::moveUp(int lines)
{
    // The column is kept and clamped to the target line's length by placeCaret.
    placeCaret(qMax(0, m_caretLine - lines), m_caretColumn);
}

void ConsoleText::moveDown(int lines)
{
    placeCaret(qMin(lineCount() - 1, m_caretLine + lines), m_caretColumn);
}

int ConsoleText::takeFirstChangedLine()
{
    return std::exchange(m_firstChanged, INT_MAX);
}

} // namespace vornpro
