#pragma once

#include "review/ElapsedClock.h"
#include "review/ReviewSession.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vornpro {

// What differs between the three review windows.
struct ReviewDescriptor
{
    int exam = 0; // 1, 2 or 3: the key table exam11, exam22 or exam33
    QString caption; // "Review - Exam #1"
    QString counterLabelName; // LblRec_Count11
};

// The descriptors of Form11, Form12 and Form13, in that order, with their window names.
struct NamedReviewDescriptor
{
    QString windowName;
    ReviewDescriptor descriptor;
};
const std::array<NamedReviewDescriptor, 3> &reviewDescriptors();

// An untimed review window: every question of an exam's key table with its correct marks and
// explanation, an exhibit on request and a clock counting the time spent. It only hides: End
// and Exhibit leave it loaded, with its clock still counting.
class ReviewWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewWindow)

public:
    explicit ReviewWindow(const ReviewDescriptor &descriptor, QWidget *parent = nullptr);

    // The clock's tick, run every 1000 ms from creation, hidden or not.
    void onClockTick();

    void frameCloseRequested() override;

private:
    void buildControls();
    void nextQuestion();
    void previousQuestion();
    void showExhibit();
    void endReview();

    void showCurrentQuestion();
    void applyAnswerStyle();
    void exhibitStep();

    ReviewDescriptor m_descriptor;
    ReviewSession m_session;
    ElapsedClock m_clock;

    QLineEdit *m_id = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_clockLabel = nullptr;
    QPushButton *m_exhibit = nullptr;
    QPlainTextEdit *m_question = nullptr;
    std::array<QCheckBox *, 4> m_checks = {};
    std::array<QRadioButton *, 4> m_options = {};
    std::array<QPlainTextEdit *, 4> m_answers = {};
    QPlainTextEdit *m_explanation = nullptr;
    QLineEdit *m_questionType = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace vornpro
