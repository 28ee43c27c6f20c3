#include "exam/DisplayText.h"

#include <QScrollBar>

namespace vornpro {

namespace {

// The box's vertical scroll bar sets its page step to the number of lines a text has; with
// nothing to scroll that changes nothing on screen, so the bar is not repainted for it.
class QuietScrollBar : public QScrollBar
{
public:
    QuietScrollBar()
        : QScrollBar(Qt::Vertical)
    {
    }

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderStepsChange && minimum() == maximum())
            return;
        QScrollBar::sliderChange(change);
    }
};

} // namespace

DisplayText::DisplayText(const QString &name, const QFont &font, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setFont(font);
    setVerticalScrollBar(new QuietScrollBar);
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
