#pragma once

#include <QPlainTextEdit>

namespace vornpro {

// A multi-line text box that only displays, with an always-on vertical scroll bar. Showing the
// text it already holds changes nothing, so a move to another question repaints only the boxes
// whose text differs, and an unchanged box keeps its scroll position.
class DisplayText : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayText)

public:
    DisplayText(const QString &name, const QFont &font, QWidget *parent);

    void showText(const QString &text);

private:
    QString m_text;
};

} // namespace vornpro
