#pragma once

#include "labs/console/ConsoleText.h"
#include "platform/Error.h"

#include <QQueue>
#include <QString>

namespace vornpro {

struct LabExercise;
class LabDatabase;

// A key as the console takes it. Character carries the typed text; Paste the pasted text.
enum class ConsoleKey {
    Character,
    Enter,
    Backspace,
    CtrlZ,
    Paste,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Delete
};

struct KeyStroke
{
    ConsoleKey key = ConsoleKey::Character;
    QString text;
};

// The console command engine: the console text with its caret and read-only state, the key
// handling with its pass-through marks, the matching of typed commands against the lab
// database, and the bookkeeping of executed commands and instructions (ModLab1).
//
// Each key runs KeyDown, then KeyPress for a character key, then the key's own effect on the
// text (unless the console is read-only; navigation still moves the caret), then the keys the
// engine queued meanwhile, through the same steps. A failure (the lab database unreachable, a
// command that cannot be cut, a key beyond 16 bits) ends the key and is returned; the window
// reports it and closes.
class ConsoleEngine
{
    Q_DISABLE_COPY_MOVE(ConsoleEngine)

public:
    static const QString SwitchMenu;
    static const QString CompletionText;

    ConsoleEngine(LabExercise &lab, LabDatabase &database);

    LabExercise &lab() { return m_lab; }
    ConsoleText &console() { return m_text; }
    const ConsoleText &console() const { return m_text; }
    QString text() const { return m_text.text(); }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    QString prompt() const;

    // Shown in txtCurrentIns; set by loading and by AdvanceInstruction.
    const QString &currentInstructionText() const { return m_currentInstruction; }
    void setCurrentInstructionText(const QString &text) { m_currentInstruction = text; }
    // True once the lab is complete: Label4 and lbltime are hidden.
    bool clockLabelsHidden() const { return m_clockLabelsHidden; }

    // The console window's own fields.
    qint16 SublabIndex = 0;
    bool SyntheticUpFromDown = false;
    bool SyntheticDownPending = false;
    bool SyntheticUpFromRight = false;

    // Runs one key with everything it sets off.
    Error press(const KeyStroke &stroke);
    Error press(ConsoleKey key, const QString &text = QString()) { return press({key, text}); }
    // Keystrokes sent to the console from outside (the device switch): they run at once.
    Error send(const QList<ConsoleKey> &keys);

    // The clock has run out: read-only for good.
    void endTime();
    bool timeIsUp() const { return m_timeUp; }

    // A click: the caret one character before the end of the text, then an End keystroke.
    Error click();
    // A double click: the caret one character before the end of the text.
    void doubleClick();

    // Show Network's rule for the prompt suffix a device switch takes.
    void prepareDeviceSwitch();

    static QString Trim_spaces(const QString &text);
    Error MatchCommand(qint16 sublabKey);
    Result<qint16> RecordSublabCommand(qint16 commandKey);
    qint16 RecordInstructionCommand(qint16 commandKey);
    Error AdvanceInstruction();

private:
    Error runKey(const KeyStroke &stroke);
    void keyDown(ConsoleKey key);
    Error keyPress(const KeyStroke &stroke);
    void applyKey(const KeyStroke &stroke);
    void queue(std::initializer_list<ConsoleKey> keys);

    Error enter();
    Error cutCommand();
    void showOutcome();
    bool lineIsPromptOnly() const;
    // The line holding the command: the last line, or the one before when the last is empty.
    Result<QString> commandLine() const;

    LabExercise &m_lab;
    LabDatabase &m_database;
    ConsoleText m_text;
    QQueue<ConsoleKey> m_queue;
    bool m_readOnly = false;
    bool m_timeUp = false;
    bool m_clockLabelsHidden = false;
    QString m_currentInstruction;
};

} // namespace vornpro
