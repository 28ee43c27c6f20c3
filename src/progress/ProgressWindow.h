#pragma once

#include "progress/ProgressReport.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace vornpro::progress {

class AttemptTableModel;

// frmProgress: the candidate's progress over every stored attempt: the scores over time with
// the pass line, the sections over the latest attempts, the weakest sections with their
// trend, the attempts, and the time per question. Reads the history each time it is shown.
class ProgressWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressWindow)

public:
    ProgressWindow();

    // Reads the history again (saving first what an earlier failure kept back) and shows it.
    void reload();
    const ProgressReport &report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showReport();
    void showScores();
    void showSections();
    void showWeakest();
    void showTimes();
    void showNotes(const QStringList &notes);

    ProgressReport m_report;
    QLabel *m_summary = nullptr;
    QLabel *m_notes = nullptr;
    QStackedWidget *m_pages = nullptr;
    const ProgressChartFunctions *m_charts = nullptr; // none when the chart module is missing
    QWidget *m_scoreView = nullptr;
    QWidget *m_sectionView = nullptr;
    QList<QLabel *> m_weakest;
    QLabel *m_averageTime = nullptr;
    QTableWidget *m_slowest = nullptr;
    QTableView *m_attempts = nullptr;
    AttemptTableModel *m_attemptModel = nullptr;
};

} // namespace vornpro::progress
