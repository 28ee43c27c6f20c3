#pragma once

#include "platform/Error.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace vornpro {

class WindowManager;

// frmShowAnswer: the commands that solve the current instruction or the whole sublab, as they
// would be typed at the console. Created anew at every opening; gives the console back when it
// closes.
class LabAnswerWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabAnswerWindow)

public:
    explicit LabAnswerWindow(WindowManager &manager);

    void unload() override;

private:
    // Each returns false when the lab database could not be read; the user has been told.
    bool showInstructionAnswer();
    bool showFullAnswer();
    bool showAnswer(const Result<QString> &answer);

    WindowManager &m_windows;
    QLabel *m_logo = nullptr;
    QPlainTextEdit *m_answer = nullptr;
    qint16 m_sublabIndex = 0;
};

} // namespace vornpro
