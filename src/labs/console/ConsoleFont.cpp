#include "labs/console/ConsoleFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

namespace vornpro {

QFont consoleFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

bool isMonospaced(const QFont &font)
{
    // Measured, not asked: some monospace fonts (Noto Sans Mono among them) do not declare
    // themselves fixed-pitch, and QFontInfo then says they are not.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('i'));
    for (const QChar c : {QLatin1Char('W'), QLatin1Char('m'), QLatin1Char('.'), QLatin1Char(' ')}) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(c), width))
            return false;
    }
    return true;
}

void fitTextBox(QAbstractScrollArea *box, int columns, int lines)
{
    const QFontMetricsF metrics(box->font());
    // A fixed-pitch character is rarely a whole number of pixels wide: 80 of them are counted
    // as they add up.
    const qreal characterWidth = isMonospaced(box->font())
            ? metrics.horizontalAdvance(QLatin1Char('x'))
            : metrics.averageCharWidth();
    qreal margin = 0;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        margin = plain->document()->documentMargin();
    else if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        margin = rich->document()->documentMargin();
    const int edges = 2 * box->frameWidth() + 2 * qCeil(margin);
    const int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // A pixel more each way: for the caret at a line's end, and because the plain text box
    // counts a line as shown only when a pixel more than it is.
    int width = qCeil(columns * characterWidth) + edges + 1;
    int height = qCeil(lines * metrics.lineSpacing()) + edges + 1;
    if (box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += bar;
    if (box->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        height += bar;
    box->setFixedSize(width, height);
}

} // namespace vornpro
