#pragma once

#include "shell/ManagedWindow.h"

#include <QWidget>

#include <array>

class QPlainTextEdit;

namespace vornpro {

// What differs between the four help text windows.
struct HelpWindowDescriptor
{
    QString windowName; // Form31 .. Form34
    QString caption; // "Navigation"
    QString textName; // the help text, see helpText()
    bool readOnly = true; // editable texts forget their changes at Return
    bool scrollBar = true; // a vertical scroll bar, always shown
    bool orderingLink = false;
    QString returnCaption; // "&Return" or "Return"
};

const std::array<HelpWindowDescriptor, 4> &helpWindowDescriptors();

// A maximised window with a fixed help text, its web links and Return, which hides it and
// shows the main window again.
class HelpTextWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpTextWindow)

public:
    explicit HelpTextWindow(const HelpWindowDescriptor &descriptor, QWidget *parent = nullptr);

    void frameCloseRequested() override;

private:
    void openLink(const QString &address);
    void returnToMainWindow();

    QString m_text;
    QPlainTextEdit *m_textBox = nullptr;
};

} // namespace vornpro
