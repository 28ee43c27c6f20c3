#pragma once

#include "platform/Error.h"

#include <QString>

class QWidget;

namespace vornpro {

struct PrintOutcome
{
    bool printedOnPrinter = false;
    QString pdfFile; // set when there was no printer and the page went to a PDF instead
    Error error;
};

// Prints an image of the window, as it is shown, on the default printer without a dialog.
// Without a printer the same page is written as a PDF in the working folder, named from
// documentName and the time, so that nothing is lost.
PrintOutcome printWindowImage(QWidget *window, const QString &documentName);

// Tells the user where the page went, or why it could not be printed.
void reportPrintOutcome(const PrintOutcome &outcome);

} // namespace vornpro
