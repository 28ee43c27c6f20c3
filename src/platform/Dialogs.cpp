/*
 * Shows message, input and folder boxes, or in scripted mode records them and answers them from
 * queues. The scripted state lives in a single function-local static Script, so setScripted, the
 * queue functions and shown all share it across calls. clearShown empties the record and both
 * queues but leaves the mode as it is.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QQueue>

namespace vornpro {

namespace {

struct Script
{
    bool scripted = false;
    QQueue<MessageAnswer> answers;
    QQueue<std::optional<QString>> inputs;
    // Holds message and input boxes in the order they were asked for; folder dialogs are not
    // recorded here.
    QList<ShownMessage> shown;
};

Script &script()
{
    static Script s;
    return s;
}

// Used when the answer queue is empty. YesNo gets Yes, RetryCancel gets Cancel, and Ok and
// OkCancel get Ok.
MessageAnswer defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageAnswer::Ok;
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget *dialogParent()
{
    // A hidden active window does not become the box's parent; the box is then shown without a
    // parent.
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

} // namespace

MessageAnswer Dialogs::message(
        const QString &text, MessageButtons buttons, MessageIcon icon, const QString &title)
{
    Script &s = script();
    if (s.scripted) {
        s.shown.append({title, text, icon, buttons});
        // Queued answers are taken in order whatever the box's buttons are, so an answer that
        // matches none of them is returned as it is.
        return s.answers.isEmpty() ? defaultAnswer(buttons) : s.answers.dequeue();
    }
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    if (buttons == MessageButtons::OkCancel)
        qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == MessageButtons::YesNo)
        qtButtons = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == MessageButtons::RetryCancel)
        qtButtons = QMessageBox::Retry | QMessageBox::Cancel;
    QMessageBox box(toQt(icon), title, text, qtButtons, dialogParent());
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    // Any other result, Ok among them, maps to Ok.
    default:
        return MessageAnswer::Ok;
    }
}

QString Dialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    Script &s = script();
    if (s.scripted) {
        s.shown.append({title, prompt, MessageIcon::None, MessageButtons::OkCancel});
        // An empty queue keeps the default text, while a queued std::nullopt gives empty text, as
        // Cancel would.
        if (s.inputs.isEmpty())
            return defaultText;
        return s.inputs.dequeue().value_or(QString());
    }
    bool accepted = false;
    const QString text = QInputDialog::getText(
            dialogParent(), title, prompt, QLineEdit::Normal, defaultText, &accepted);
    // Cancel and an empty entry both give empty text.
    return accepted ? text : QString();
}

QString Dialogs::chooseFolder(const QString &title, const QString &startFolder)
{
    Script &s = script();
    if (s.scripted)
        return s.inputs.isEmpty() ? QString() : s.inputs.dequeue().value_or(QString());
    return QFileDialog::getExistingDirectory(dialogParent(), title, startFolder);
}

void Dialogs::setScripted(bool scripted)
{
    script().scripted = scripted;
}

bool Dialogs::isScripted()
{
    return script().scripted;
}

void Dialogs::queueAnswer(MessageAnswer answer)
{
    script().answers.enqueue(answer);
}

void Dialogs::queueInput(std::optional<QString> text)
{
    script().inputs.enqueue(std::move(text));
}

const QList<ShownMessage> &Dialogs::shown()
{
    return script().shown;
}

void Dialogs::clearShown()
{
    script().shown.clear();
    script().answers.clear();
    script().inputs.clear();
}

} // namespace vornpro
