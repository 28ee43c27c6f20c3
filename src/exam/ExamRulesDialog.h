#pragma once

#include "shell/ManagedWindow.h"

#include <QDialog>

namespace vornpro {

// Dialog: the rules window. OK starts the exam that ExamMode names, if it names one; Cancel
// goes back to the main window.
class ExamRulesDialog : public QDialog, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamRulesDialog)

public:
    ExamRulesDialog();

    void startExam();
    void cancel();

    // Esc is Cancel.
    void reject() override;
};

} // namespace vornpro
