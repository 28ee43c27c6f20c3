#pragma once

#include "progress/Clock.h"
#include "progress/PracticeSession.h"
#include "shell/ManagedWindow.h"

#include <QSet>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTimer;

namespace vornpro::progress {

class BankReader;
class HistoryStore;

// frmPractice: one question at a time from the answer-key tables. Keys 1 to 4 or A to D mark
// answers, Enter checks, and Enter again goes on; after the check the window shows right or
// wrong, the key and the explanation. The exhibit opens on request. Each answer is kept in the
// history and moves the question on the practice schedule; the question bank is only read.
class PracticeWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeWindow)

public:
    explicit PracticeWindow(Clock clock = systemClock());
    ~PracticeWindow() override;

    // The questions due on the schedule today.
    void startMissed();
    // count questions of the chosen sections; timeLimitSeconds 0 for an untimed round.
    void startSections(const QSet<int> &categories, int count, int timeLimitSeconds);

    const PracticeSession *session() const { return m_session.get(); }

    // The handlers of the window's keys and buttons.
    void toggleAnswer(int k);
    void checkOrNext();
    void toggleExhibit();
    void clockTick();

    void unload() override;

private:
    void buildControls();
    bool openSources();
    void begin(PracticeKind kind, QList<QuestionRef> questions, const QList<ScheduleCard> &cards,
            int timeLimitSeconds);
    void showQuestion();
    void showMarks();
    void showChecked();
    void showFinished(const QString &headline);
    void showMessage(const QString &text);
    void showClock();

    Clock m_clock;
    std::unique_ptr<HistoryStore> m_store;
    std::unique_ptr<BankReader> m_bank;
    std::unique_ptr<PracticeSession> m_session;
    QString m_storeNote;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_box = nullptr;
    QLabel *m_clockLabel = nullptr;
    QPlainTextEdit *m_question = nullptr;
    std::array<QRadioButton *, 4> m_options {};
    std::array<QCheckBox *, 4> m_checks {};
    std::array<QLabel *, 4> m_answers {};
    std::array<QLabel *, 4> m_keys {};
    QLabel *m_verdict = nullptr;
    QLabel *m_explanationLabel = nullptr;
    QPlainTextEdit *m_explanation = nullptr;
    QScrollArea *m_exhibitArea = nullptr;
    QLabel *m_exhibit = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_exhibitButton = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace vornpro::progress
