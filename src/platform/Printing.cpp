/*
 * Prints a grab of a window on the default printer or, when there is none, writes it as a PDF in
 * the working folder. Both paths paint through paintImage, and reportPrintOutcome turns the
 * resulting PrintOutcome into a message box.
 */
#include "platform/Printing.h"

#include "platform/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace vornpro {

namespace {

bool paintImage(QPrinter &printer, const QPixmap &image)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The image is scaled to fit the paintable area at the printer's resolution, keeping its
    // aspect ratio: 800×600 on a 9000×12000 area becomes 9000×6750.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    return painter.end();
}

} // namespace

PrintOutcome printWindowImage(QWidget *window, const QString &documentName)
{
    PrintOutcome outcome;
    // The window is grabbed as it is shown now, before any printer is looked for.
    const QPixmap image = window->grab();
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (!printerInfo.isNull()) {
        QPrinter printer(printerInfo, QPrinter::HighResolution);
        printer.setDocName(documentName);
        outcome.printedOnPrinter = paintImage(printer, image);
        if (!outcome.printedOnPrinter)
            outcome.error = {ErrorCode::PathFileAccessError,
                             QStringLiteral("The printer \"%1\" did not accept the page.")
                                     .arg(printerInfo.printerName())};
        return outcome;
    }
    // Milliseconds in the stamp keep two prints in the same second from sharing the file name
    // documentName-stamp.pdf.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString file = QDir::current().absoluteFilePath(
            QStringLiteral("%1-%2.pdf").arg(documentName, stamp));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setDocName(documentName);
    if (paintImage(printer, image))
        outcome.pdfFile = file;
    else
        outcome.error = {ErrorCode::PathFileAccessError,
                         QStringLiteral("No printer is available, and the page could not be "
                                        "saved as \"%1\".")
                                 .arg(file)};
    return outcome;
}

void reportPrintOutcome(const PrintOutcome &outcome)
{
    // An error wins over a PDF name. A page printed on a printer shows no message.
    if (outcome.error.isError())
        Dialogs::message(outcome.error.description, MessageButtons::Ok, MessageIcon::Warning);
    else if (!outcome.pdfFile.isEmpty())
        Dialogs::message(QStringLiteral("No printer is available. The page was saved as:\n%1")
                                 .arg(QDir::toNativeSeparators(outcome.pdfFile)),
                         MessageButtons::Ok, MessageIcon::Information);
}

} // namespace vornpro
