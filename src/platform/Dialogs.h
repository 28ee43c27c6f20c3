#pragma once

#include "platform/AppInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace vornpro {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct ShownMessage
{
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Message boxes and the one-line input box. By default they are real modal boxes; a message's
// text is shown as plain text, since it may carry names of files and content. A test
// switches to scripted mode: boxes are then recorded instead of shown and answered from the
// queues; with an empty queue a box gets its first button (OK or Yes), except that Retry and
// Cancel gets Cancel so that a forgotten answer cannot retry for ever, and the input box keeps
// its default text, and the folder dialog is cancelled. The folder dialog is answered from the
// input queue and is not recorded among the boxes shown.
class Dialogs
{
public:
    static MessageAnswer message(const QString &text, MessageButtons buttons = MessageButtons::Ok,
            MessageIcon icon = MessageIcon::None, const QString &title = appTitle());

    // Returns the text in the box on OK and empty text on Cancel.
    static QString inputBox(
            const QString &prompt, const QString &title, const QString &defaultText);

    // Returns the folder chosen, or empty text on Cancel.
    static QString chooseFolder(const QString &title, const QString &startFolder);

    static void setScripted(bool scripted);
    static bool isScripted();
    static void queueAnswer(MessageAnswer answer);
    // For the input box and the folder dialog; std::nullopt stands for Cancel.
    static void queueInput(std::optional<QString> text);
    static const QList<ShownMessage> &shown();
    static void clearShown();
};

} // namespace vornpro
