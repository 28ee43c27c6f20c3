/*
 * Builds the flash-card window, fills it with the current sublab's card and prints the card on
 * demand. The constructor lays out a heading label, a plain-text box in the console font and the
 * Print and Close buttons, then calls loadCard. If the read fails, closeWhenCreated removes the
 * window once its creation is over. Print runs the print dialog and passes the box to
 * printFlashCard. Close asks the manager to close the window, and unload gives the console back.
 */
#include "labs/aids/FlashCardWindow.h"

#include "labs/aids/AidWindowSupport.h"
#include "labs/aids/FlashCard.h"
#include "labs/console/ConsoleFont.h"
#include "labs/console/ConsoleLink.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "shell/WindowManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

namespace vornpro {

namespace {

// Room for a card of 15 lines of up to 81 characters, the shipped cards' largest, unwrapped.
constexpr int CardColumns = 82;
constexpr int CardLines = 16;

} // namespace

FlashCardWindow::FlashCardWindow(WindowManager &manager)
    : m_windows(manager)
{
    setFixedAidFrame(this);
    move(twips(2500), twips(2300));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1"));

    m_card = new QTextEdit(this);
    m_card->setObjectName(QStringLiteral("rtfData"));
    // With rich text refused, pasted text arrives as plain text and keeps the console font's
    // columns.
    m_card->setAcceptRichText(false);
    // Cards set commands and their modes out in columns, as the console shows them.
    m_card->setFont(consoleFont());
    fitTextBox(m_card, CardColumns, CardLines);

    auto *printButton = new QPushButton(QStringLiteral("&Print"), this);
    printButton->setObjectName(QStringLiteral("Command2"));
    auto *closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("Command1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addSpacing(twips(700));
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_heading);
    root->addWidget(m_card, 1);
    root->addLayout(buttons);
    // SetFixedSize holds the window at its layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(printButton, &QPushButton::clicked, this, &FlashCardWindow::print);
    // Close goes through the manager, by the window's name, instead of closing the widget
    // directly.
    connect(closeButton, &QPushButton::clicked, this, [this] { m_windows.close(windowName()); });

    setWindowTitle(labExercise().CurrentSublabName);
    if (!loadCard()) {
        // Without the lab database there is no card to show: the console comes straight back.
        closeWhenCreated(m_windows, this);
    }
}

bool FlashCardWindow::loadCard()
{
    const Result<FlashCard> card = readFlashCard(labExercise().CurrentSublabName);
    if (!card.ok()) {
        reportLabDatabaseUnreadable(QStringLiteral("The flash card"), card.error().description);
        return false;
    }
    // The stored card text uses CR LF line ends; shownText turns it into the form the box shows.
    m_card->setPlainText(shownText(card.value().text));
    m_heading->setText(card.value().heading);
    // The heading text is set even when it is hidden; only the exact text "nill" hides it.
    m_heading->setVisible(card.value().hasHeading());
    return true;
}

void FlashCardWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // The page-range option is turned off because printFlashCard draws every page it lays out, so
    // a chosen range would have no effect.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Error error = printFlashCard(*m_card, printer);
    if (error.isError())
        Dialogs::message(error.description, MessageButtons::Ok, MessageIcon::Warning);
}

void FlashCardWindow::unload()
{
    // Whatever was typed into the card is dropped with the window; only the console is handed
    // back.
    giveConsoleBack(m_windows);
}

} // namespace vornpro
