#pragma once

#include "exam/ApplyAnswerStyle.h"
#include "exam/ExamSession.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vornpro {

class ClickableLabel;
class DisplayText;

// Form211: the exam window. Its creation draws the exam and shows the first question; it
// shows one question at a time, keeps the candidate's marks (option buttons for single-answer
// questions tick their hidden check box, and the check boxes are what is written), counts the
// 75 minutes down and ends the exam with the score sheet.
// With no question (a refused or failed draw) it says so and offers only the way back to the
// main window. Its frame's close button asks whether to end the exam.
class ExamWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamWindow)

public:
    ExamWindow();

    bool hasQuestion() const { return m_session.hasQuestion(); }
    qint16 elapsedSeconds() const { return m_elapsedSeconds; }

    // The handlers of the window's events.
    void clockTick();
    void nextQuestion();
    void previousQuestion();
    void togglePause();
    void showAnswerNow();
    void showExhibit();
    void endExam();

    void frameCloseRequested() override;
    void unload() override;

private:
    static constexpr int drawnQuestionCount = 73;

    void buildControls();
    void startExam();
    void showCurrentQuestion();
    void move(const std::function<Error()> &step);
    // Runs an action on the question bank; while another program holds the file locked, the
    // candidate may try again. False when it failed, or when the exam ended behind a message.
    bool recordInQuestionBank(const std::function<Error()> &action);
    void showExhibitIcon();
    void showNoQuestion(const QString &reason);
    void optionToggled(int k, bool selected);
    void leaveWithoutExam();

    ExamSession m_session;
    qint16 m_elapsedSeconds = 0;
    bool m_showingQuestion = false;
    bool m_ended = false;

    QTimer *m_clock = nullptr;
    QLineEdit *m_id = nullptr;
    QLabel *m_questionNumber = nullptr;
    ClickableLabel *m_pause = nullptr;
    QLabel *m_clockLabel = nullptr;
    ClickableLabel *m_exhibitIcon = nullptr;
    DisplayText *m_question = nullptr;
    std::array<DisplayText *, 4> m_answers {};
    AnswerOptions m_options {};
    AnswerChecks m_checks {};
    QLineEdit *m_questionType = nullptr;
    QPushButton *m_endExam = nullptr;
    QPushButton *m_showAnswer = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

// The font of questions and answers on the exam side.
QFont questionFont();

} // namespace vornpro
