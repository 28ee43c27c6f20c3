#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vornpro {

class WindowManager;

// A length given in twips (1/1440 inch) in device-independent pixels (96 per inch).
constexpr int twips(int value)
{
    return value / 15;
}

// The aids' frame: a fixed border with a close box and no minimise or maximise button.
void setFixedAidFrame(QWidget *window);

// The logo picture box Picture1, sized to the picture.
QLabel *makeLogoBox(QWidget *window);

// A CR LF text as a text box shows it.
QString shownText(const QString &crlfText);

// Tells the user that an aid cannot read the lab database, and why.
void reportLabDatabaseUnreadable(const QString &what, const QString &reason);

// Closes the manager's window once the event that is creating it is over: an aid whose loading
// failed goes at once, and the console comes back.
void closeWhenCreated(WindowManager &manager, QWidget *window);

} // namespace vornpro
