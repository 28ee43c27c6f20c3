#include "exam/DisplayText.h"

namespace vornpro {

DisplayText::DisplayText(const QString &name, const QFont &font, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setFont(font);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void DisplayText::showText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setPlainText(text);
}

} // namespace vornpro
