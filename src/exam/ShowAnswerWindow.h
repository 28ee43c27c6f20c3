#pragma once

#include "platform/Error.h"
#include "questionbank/DataSource.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace vornpro {

class DisplayText;

// Form5: the correct answers and the explanation of the question recorded in showans, with a
// clock of the time spent here. Return goes back to the exam window as it was left and
// releases this window, so the next visit starts its clock at zero.
class ShowAnswerWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShowAnswerWindow)

public:
    ShowAnswerWindow();

    // Reads the key row; an error when the question bank cannot be read.
    Error load();

    qint16 elapsedSeconds() const { return m_elapsedSeconds; }
    void clockTick();
    void returnToExam();

    // The frame's close button returns to the exam too: the exam window is hidden meanwhile.
    void frameCloseRequested() override;

private:
    DataSource m_source;
    qint16 m_elapsedSeconds = 0;
    QTimer *m_clock = nullptr;
    QLabel *m_clockLabel = nullptr;
    QLineEdit *m_id = nullptr;
    DisplayText *m_question = nullptr;
    std::array<QCheckBox *, 4> m_keys {};
    std::array<DisplayText *, 4> m_answers {};
    QPlainTextEdit *m_explanation = nullptr;
};

} // namespace vornpro
