#pragma once

#include "labs/console/ConsoleEngine.h"
#include "labs/console/ConsoleLink.h"
#include "labs/console/ExerciseLoader.h"
#include "labs/console/LabClock.h"
#include "labs/console/LabDatabase.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace vornpro {

class ConsoleTextBox;

// The console window's own variables: like the window's fields they survive its close, and the
// next loading starts from them.
struct LabConsoleVariables
{
    qint16 SublabIndex = 0;
};

// frmLabPractise: the router console of one sublab. It loads the exercise, forwards the
// console's keys and clicks to the engine and shows its text, runs the 20-minute clock and
// opens the lab aids and the score. Any failure is reported and closes the window.
class LabConsoleWindow : public QWidget, public ManagedWindow, public ConsoleLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabConsoleWindow)

public:
    explicit LabConsoleWindow(LabConsoleVariables &variables, QWidget *parent = nullptr);
    ~LabConsoleWindow() override;

    // The load steps; false after a failure, which has been reported.
    bool loadExercise();

    ConsoleEngine &engine() { return m_engine; }
    const LabClock &clock() const { return m_clock; }

    // For the lab aids: the console's text, a new text (caret at its end), keystrokes sent to
    // the console, and the focus back on txtRC.
    QString consoleText() const override { return m_engine.text(); }
    void replaceConsoleText(const QString &text) override;
    void sendConsoleKeys(const QList<ConsoleKey> &keys) override;
    void focusConsole() override;

    // Handlers, public so that tests can run them directly.
    void clockTick();
    void popContextMenu(const QPoint &globalPosition);
    void showNetwork();
    void showAnswer();
    void showFlashCard();
    void scoreExit();

    void unload() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void runKey(const KeyStroke &stroke);
    void refreshConsole();
    void openAid(const QString &name, const QPoint &twipsPosition);
    void fail(const Error &error);

    LabConsoleVariables &m_variables;
    OdbcLabDatabase m_database;
    ConsoleEngine m_engine;
    LabClock m_clock;
    ConsoleView m_view;
    bool m_failed = false;
    bool m_shownOnce = false;

    QLabel *m_logo = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_timeCaption = nullptr;
    QLabel *m_time = nullptr;
    QPushButton *m_showNetwork = nullptr;
    QPushButton *m_showAnswer = nullptr;
    QPushButton *m_flashCard = nullptr;
    QPushButton *m_score = nullptr;
    QPlainTextEdit *m_currentInstruction = nullptr;
    QPlainTextEdit *m_instructions = nullptr;
    ConsoleTextBox *m_console = nullptr;
    QTimer *m_timer = nullptr;
    QMenu *m_contextMenu = nullptr;
};

} // namespace vornpro
