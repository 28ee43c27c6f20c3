#pragma once

#include "platform/Error.h"

#include <QString>

class QPrinter;
class QTextEdit;

namespace vornpro {

// A sublab's flash card: its text and the heading above it.
struct FlashCard
{
    QString text;
    QString heading;

    // "nill" (exactly) means no heading; any other text, the empty one included, is shown.
    bool hasHeading() const { return heading != QLatin1String("nill"); }
};

// The card of the sublab named sublabName (the first of that name); an empty card when no
// sublab has the name.
Result<FlashCard> readFlashCard(const QString &sublabName);

// Prints the card's text as the box holds it now: the selected part if there is a selection,
// else all of it. The heading is not printed, and the pages carry no page numbers.
Error printFlashCard(const QTextEdit &card, QPrinter &printer);

} // namespace vornpro
