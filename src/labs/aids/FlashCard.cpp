/*
 * Reads a sublab's flash card from the lab database and prints the content of the card box.
 * readFlashCard opens its own connection, looks up the sublab row and copies its text and heading
 * columns; any failure to open or read comes back as the Result's error. printFlashCard copies
 * either the selection or the whole document, lays the copy out on the printer's page and draws it
 * one page at a time.
 */
#include "labs/aids/FlashCard.h"

#include "labs/aids/SublabRow.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <memory>

namespace vornpro {

Result<FlashCard> readFlashCard(const QString &sublabName)
{
    LabConnection connection;
    if (!connection.isOpen())
        return connection.error();
    const Result<std::optional<LabRow>> sublab = findSublabRow(connection, sublabName);
    if (!sublab.ok())
        return sublab.error();
    FlashCard card;
    // With no row of that name, the text and the heading both stay empty; an empty heading is not
    // "nill", so hasHeading still reports true.
    if (const std::optional<LabRow> &row = sublab.value()) {
        card.text = row->at(sublabcolumn::CardText).toString();
        card.heading = row->at(sublabcolumn::CardHeading).toString();
    }
    return card;
}

Error printFlashCard(const QTextEdit &card, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> document;
    const QTextCursor cursor = card.textCursor();
    if (cursor.hasSelection()) {
        // The selection goes into a fresh document that takes the box's default font, so the
        // printed part keeps the monospaced columns the plain card text depends on.
        document = std::make_unique<QTextDocument>();
        document->setDefaultFont(card.document()->defaultFont());
        QTextCursor(document.get()).insertFragment(cursor.selection());
    } else {
        // The clone is an owned copy, so laying it out for the printer leaves the on-screen
        // document's layout untouched.
        document.reset(card.document()->clone());
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return {ErrorCode::PathFileAccessError,
                QStringLiteral("The flash card could not be printed: the printer did not "
                               "accept the page.")};
    // Laid out on the printer's own page, the text breaks into pages the printer can take;
    // each page is drawn as it is, so no page number is added.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // With the printer as paint device, font metrics follow the printer's resolution, and the page
    // size then fixes where pages break; pageCount is read only after both are set.
    document->documentLayout()->setPaintDevice(&printer);
    document->setPageSize(page.size());
    const int pages = document->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        // Page i is the band of the laid-out document that starts i page-heights down; shifting
        // the painter up by its top draws that band at the page's origin. With a page height of
        // 6000, i = 1 shows y 6000 to 12000.
        const QRectF shown(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        document->drawContents(&painter, shown);
        painter.restore();
    }
    painter.end();
    return {};
}

} // namespace vornpro
