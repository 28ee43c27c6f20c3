#pragma once

#include "results/ExamScoring.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace vornpro {

// Form3: the score sheet. Creating it scores the exam that ExamMode names, once; showing it
// again later shows the same result. Its buttons print it, open the wrong-answer window of
// the exam, or end the exam cycle (Exit).
class ScoreSheet : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoreSheet)

public:
    explicit ScoreSheet(QWidget *parent = nullptr);

    const ExamScore &result() const { return m_result; }

    void printSheet();
    void viewWrongAnswers();
    void exitExam();

    // Closing the sheet through the frame ends the exam cycle as Exit does, so that the marks
    // are cleared and the main window comes back.
    void frameCloseRequested() override;

private:
    void buildControls();
    void showResult();

    ExamScore m_result;
    QLabel *m_title = nullptr;
    QLabel *m_candidateName = nullptr;
    QLabel *m_examDate = nullptr;
    QLabel *m_examTime = nullptr;
    QLabel *m_passScore = nullptr;
    QLabel *m_scoreObtained = nullptr;
    QLabel *m_resultMessage = nullptr;
    QLabel *m_notes = nullptr;
    QTableView *m_categories = nullptr;
    QTableView *m_percentages = nullptr;
    QList<QLabel *> m_totals;
    QList<QLabel *> m_correct;
    QList<QLabel *> m_percentSlots;
};

} // namespace vornpro
