#pragma once

#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;
class QTextEdit;

namespace vornpro {

class WindowManager;

// frmFlashCard: the sublab's flash card, editable for the moment and printable; nothing typed
// into it is stored. Created anew at every opening; gives the console back when it closes.
class FlashCardWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlashCardWindow)

public:
    explicit FlashCardWindow(WindowManager &manager);

    void unload() override;

private:
    bool loadCard();
    void print();

    WindowManager &m_windows;
    QLabel *m_heading = nullptr;
    QTextEdit *m_card = nullptr;
};

} // namespace vornpro
