/*
 * Drives the lab console. Each keystroke becomes edits of the console text, and Enter matches the
 * typed command against the current instruction's rows in the lab database. press runs one key,
 * then drains a queue of keys that the engine adds itself: arrow and End keys that bring the caret
 * back to the prompt line, and a Backspace after the switch menu. The first error stops the drain
 * and empties the queue. Enter cuts the command from the line, MatchCommand scans the sublab's
 * rows and updates the shared LabExercise (prompt, response, executed commands, instruction
 * progress), and showOutcome appends the response and the next prompt. Once the lab is complete or
 * time is up, no key edits the text.
 */
#include "labs/console/ConsoleEngine.h"

#include "labs/catalogue/LabQueries.h"
#include "labs/console/LabDatabase.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"

namespace vornpro {

namespace {

const QString Null = QStringLiteral("Null");
const QString Nill = QStringLiteral("nill");
const QString &CRLF = ConsoleText::LineBreak;
constexpr int SelectionPromptLength = 16; // "Enter Selection:"

QVariant field(const LabRow &row, int position)
{
    // A row shorter than the asked position yields a null QVariant rather than failing, so
    // textField gives an empty string.
    return position < row.size() ? row.at(position) : QVariant();
}

QString textField(const LabRow &row, int position)
{
    return field(row, position).toString();
}

// A comprompt as the prompt suffix it stands for: "Null" is the empty prompt.
QString promptOf(const LabRow &row, int position)
{
    const QString prompt = textField(row, position);
    return prompt == Null ? QString() : prompt;
}

// Leading and trailing blanks go; tabs stay.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only spaces count here: "  a\t " becomes "a\t".
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

Error subscriptOutOfRange()
{
    return {ErrorCode::SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
}

Error invalidProcedureCall()
{
    return {ErrorCode::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
}

bool isCharacterKey(ConsoleKey key)
{
    // Only these keys reach keyPress; every key, these included, goes through keyDown and
    // applyKey.
    switch (key) {
    case ConsoleKey::Character:
    case ConsoleKey::Enter:
    case ConsoleKey::Backspace:
    case ConsoleKey::CtrlZ:
    case ConsoleKey::Paste:
        return true;
    default:
        return false;
    }
}

} // namespace

const QString ConsoleEngine::SwitchMenu
        = QStringLiteral("Only Command line option is enabled\r\n[M] Menus\r\n[k] Command Line\r\n"
                         "[i] Ip Configuration\r\n[p] Console Password\r\nEnter Selection:");

const QString ConsoleEngine::CompletionText = QStringLiteral("\r\n\r\n\r\n\r\n")
        + QString(42, QLatin1Char(' ')) + QStringLiteral("DONE!\r\n")
        + QString(25, QLatin1Char(' ')) + QStringLiteral("CLick on Score & exit to view score");

ConsoleEngine::ConsoleEngine(LabExercise &lab, LabDatabase &database)
    : m_lab(lab)
    , m_database(database)
{
}

QString ConsoleEngine::prompt() const
{
    return m_lab.PromptHostName + m_lab.PromptSuffix;
}

Error ConsoleEngine::press(const KeyStroke &stroke)
{
    Error error = runKey(stroke);
    while (!error.isError() && !m_queue.isEmpty())
        error = runKey({m_queue.dequeue(), QString()});
    if (error.isError())
        m_queue.clear();
    return error;
}

Error ConsoleEngine::send(const QList<ConsoleKey> &keys)
{
    if (keys.isEmpty())
        return {};
    // All keys but the first are queued before the first is pressed, so any keys the first one
    // queues run after them.
    for (qsizetype i = 1; i < keys.size(); ++i)
        m_queue.enqueue(keys.at(i));
    return press(keys.constFirst());
}

Error ConsoleEngine::runKey(const KeyStroke &stroke)
{
    // keyDown runs first because it sets m_readOnly, which keyPress and applyKey then read.
    keyDown(stroke.key);
    if (isCharacterKey(stroke.key)) {
        if (Error error = keyPress(stroke); error.isError())
            return error;
    }
    applyKey(stroke);
    return {};
}

void ConsoleEngine::queue(std::initializer_list<ConsoleKey> keys)
{
    for (ConsoleKey key : keys)
        m_queue.enqueue(key);
}

void ConsoleEngine::keyDown(ConsoleKey key)
{
    // A finished or timed-out console is read-only and queues no engine keys.
    if (m_lab.LabComplete || m_timeUp) {
        m_readOnly = true;
        return;
    }
    m_readOnly = false;
    // The marks let the engine's own arrow keys through, so that a user's arrow key always
    // comes back to the end of the prompt line.
    switch (key) {
    case ConsoleKey::Left:
        queue({ConsoleKey::End});
        break;
    case ConsoleKey::Right:
        SyntheticUpFromRight = true;
        queue({ConsoleKey::Up, ConsoleKey::End});
        break;
    case ConsoleKey::Down:
        // A user's Up queues Down, End. That Down finds SyntheticDownPending set and queues
        // nothing, so the caret ends on its starting line, at the end.
        if (SyntheticDownPending) {
            SyntheticDownPending = false;
        } else {
            // A user's Down queues Up, End, undoing the move; the Up is recognised through
            // SyntheticUpFromDown.
            SyntheticUpFromDown = true;
            queue({ConsoleKey::Up, ConsoleKey::End});
        }
        break;
    case ConsoleKey::Up:
        // SyntheticUpPending marks the Up that enter and showOutcome queue, so it is not answered
        // with a Down.
        if (m_lab.SyntheticUpPending) {
            m_lab.SyntheticUpPending = false;
        } else if (SyntheticUpFromDown) {
            SyntheticUpFromDown = false;
        } else if (SyntheticUpFromRight) {
            SyntheticUpFromRight = false;
        } else {
            SyntheticDownPending = true;
            queue({ConsoleKey::Down, ConsoleKey::End});
        }
        break;
    default:
        break;
    }
}

Error ConsoleEngine::keyPress(const KeyStroke &stroke)
{
    switch (stroke.key) {
    case ConsoleKey::Enter:
        return enter();
    case ConsoleKey::Backspace:
        // Backspace is refused on a line that holds no more than the prompt, so the prompt cannot
        // be erased; a missing command line counts as prompt-only.
        if (lineIsPromptOnly())
            m_readOnly = true;
        break;
    case ConsoleKey::CtrlZ:
        m_readOnly = true;
        break;
    default:
        break;
    }
    return {};
}

void ConsoleEngine::applyKey(const KeyStroke &stroke)
{
    // Editing keys honour m_readOnly, but caret moves run regardless, so a finished console can
    // still be browsed.
    switch (stroke.key) {
    case ConsoleKey::Character:
    case ConsoleKey::Paste:
        if (!m_readOnly)
            m_text.insert(stroke.text);
        break;
    case ConsoleKey::Enter:
        if (!m_readOnly)
            m_text.insert(CRLF);
        break;
    case ConsoleKey::Backspace:
        if (!m_readOnly)
            m_text.backspace();
        break;
    case ConsoleKey::Delete:
        if (!m_readOnly)
            m_text.deleteForward();
        break;
    case ConsoleKey::CtrlZ:
        break;
    case ConsoleKey::Left:
        m_text.moveLeft();
        break;
    case ConsoleKey::Right:
        m_text.moveRight();
        break;
    case ConsoleKey::Up:
        m_text.moveUp();
        break;
    case ConsoleKey::Down:
        m_text.moveDown();
        break;
    case ConsoleKey::Home:
        m_text.moveHome();
        break;
    case ConsoleKey::End:
        m_text.moveEnd();
        break;
    case ConsoleKey::PageUp:
        // Moves up as many lines as the text holds.
        m_text.moveUp(m_text.lineCount());
        break;
    case ConsoleKey::PageDown:
        m_text.moveDown(m_text.lineCount());
        break;
    }
}

bool ConsoleEngine::lineIsPromptOnly() const
{
    const Result<QString> line = commandLine();
    // The test is by length alone. With prompt "R1#" (3 characters), "R1#" is prompt-only and
    // "R1#s" is not.
    return !line.ok() || line.value().size() <= prompt().size();
}

Result<QString> ConsoleEngine::commandLine() const
{
    const QStringList &lines = m_text.lines();
    // enter runs before applyKey inserts the Enter's line break, so the typed line is normally
    // still the last one. An empty last line sends the search one line up: lines "R1#show" and ""
    // give "R1#show".
    if (!lines.constLast().isEmpty())
        return lines.constLast();
    // A text with one empty line has no line before it.
    if (lines.size() < 2)
        return subscriptOutOfRange();
    return lines.at(lines.size() - 2);
}

Error ConsoleEngine::enter()
{
    if (m_lab.LabComplete || m_timeUp)
        return {};
    // In a fresh sublab, the first Enter only prints a new prompt and nothing is matched. With the
    // switch menu showing, the Enter is a menu choice instead.
    if (m_lab.AwaitingFirstEnter && !m_lab.SwitchMenuActive) {
        m_text.appendText(CRLF + prompt());
        m_lab.SyntheticUpPending = true;
        m_lab.AwaitingFirstEnter = false;
        queue({ConsoleKey::Up, ConsoleKey::End});
        return {};
    }
    // The command is cut first, then matched, then shown; each step reads what the one before it
    // stored in the exercise.
    if (Error error = cutCommand(); error.isError())
        return error;
    if (Error error = MatchCommand(SublabIndex); error.isError())
        return error;
    showOutcome();
    return {};
}

Error ConsoleEngine::cutCommand()
{
    QString line;
    qsizetype cut = 0;
    if (m_lab.SwitchMenuActive) {
        m_lab.AwaitingFirstEnter = false;
        line = m_text.lastLine();
        // With the switch menu showing, the choice follows "Enter Selection:" on the text's last
        // line, so "Enter Selection:k" gives the command "k".
        cut = SelectionPromptLength;
    } else {
        Result<QString> commandLine = this->commandLine();
        if (!commandLine.ok())
            return commandLine.error();
        line = commandLine.value();
        cut = prompt().size();
    }
    // Cut by length alone: whatever the line begins with, the command is its last characters.
    if (line.size() < cut)
        return invalidProcedureCall();
    // With prompt "R1#" and line "R1#  show   run ", the cut leaves "  show   run ", Trim_spaces
    // gives " show run", and trimBlanks gives "show run".
    m_lab.TypedCommand = trimBlanks(Trim_spaces(line.right(line.size() - cut)));
    return {};
}

// The whole text is replaced by itself with the outcome appended, or by the switch menu.
void ConsoleEngine::showOutcome()
{
    LabExercise &lab = m_lab;
    if (lab.LabComplete) {
        // The response of a completing command, if it has one, goes on its own line before the
        // final prompt and the DONE! banner.
        QString more = lab.ResponseEmpty ? QString() : CRLF + lab.CommandResponse;
        m_text.appendText(more + prompt() + CompletionText);
        m_readOnly = true;
        m_clockLabelsHidden = true;
        queue({ConsoleKey::Up, ConsoleKey::End});
        return;
    }
    if (lab.CommandFound) {
        // A matched choice in the switch menu drops back to the prompt. A "nill" response prints
        // only the prompt; otherwise the response comes first.
        if (lab.SwitchMenuActive) {
            m_text.appendText(CRLF + prompt());
            lab.SwitchMenuActive = false;
        } else if (lab.ResponseEmpty) {
            m_text.appendText(prompt());
        } else {
            m_text.appendText(lab.CommandResponse + CRLF + prompt());
        }
    } else if (lab.SwitchMenuActive) {
        Dialogs::message(QStringLiteral("Enter Command Line Interface"));
        m_text.setText(SwitchMenu);
        // Takes back the line break that the Enter adds after the menu.
        queue({ConsoleKey::Backspace});
        return;
    } else {
        m_text.appendText(QStringLiteral("command not found") + CRLF + prompt());
    }
    // The queued Up is marked as the engine's own, so keyDown does not answer it with a Down.
    lab.SyntheticUpPending = true;
    queue({ConsoleKey::Up, ConsoleKey::End});
}

void ConsoleEngine::endTime()
{
    // Edits stop at once; keyDown and enter keep them stopped for every later key.
    m_timeUp = true;
    m_readOnly = true;
}

Error ConsoleEngine::click()
{
    // The caret goes to the text's last character, then End runs through the usual key path, so
    // any keys it queues run too.
    m_text.placeCaret(m_text.length() - 1);
    return press(ConsoleKey::End);
}

void ConsoleEngine::doubleClick()
{
    // Unlike click, this presses no key.
    m_text.placeCaret(m_text.length() - 1);
}

void ConsoleEngine::prepareDeviceSwitch()
{
    // The first call after an instruction loads only marks the start prompt as used. Later calls
    // make the current prompt suffix the instruction's start prompt.
    if (m_lab.StartPromptUsed)
        m_lab.InstructionStartPrompt = m_lab.PromptSuffix;
    else
        m_lab.StartPromptUsed = true;
}

QString ConsoleEngine::Trim_spaces(const QString &text)
{
    // Runs of spaces collapse to one and trailing spaces vanish: "a  b " gives "a b", and "  a"
    // gives " a".
    if (text.isEmpty())
        return {};
    const QStringList pieces = text.split(QLatin1Char(' '));
    QString result = pieces.constFirst();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (!pieces.at(i).isEmpty())
            result += QLatin1Char(' ') + pieces.at(i);
    }
    return result;
}

Error ConsoleEngine::MatchCommand(qint16 sublabKey)
{
    LabExercise &lab = m_lab;
    lab.CommandFound = false;
    const QString entrySuffix = lab.PromptSuffix;
    // CurrentInstructionNumber counts from 1 into InstructionIndexes; 0, or a number past the end,
    // fails as out of range.
    const qsizetype position = qsizetype(lab.CurrentInstructionNumber) - 1;
    if (position < 0 || position >= lab.InstructionIndexes.size())
        return subscriptOutOfRange();
    const qint16 instructionKey = lab.InstructionIndexes.at(position);

    Result<std::unique_ptr<LabReader>> reader = m_database.connect();
    if (!reader.ok())
        return reader.error();
    Error failure;
    // The query reads the sublab's rows only; of those, the current instruction's are the only
    // ones that can match.
    const LabQuery commandRows(labqueries::Q7, {sublabKey}, {{7, instructionKey}});
    const Error scanError = reader.value()->scan(commandRows, [&](const LabRow &row) {
        // Column 0 must be the sublab, 2 the command (case ignored), 4 the entry prompt, 7 the
        // instruction and 8 the device. Column 3 is the response, 5 the prompt after the command
        // and 6 the command key.
        const bool matches = labNumber(field(row, 0)) == sublabKey
                && lab.TypedCommand.compare(textField(row, 2), Qt::CaseInsensitive) == 0
                && lab.PromptSuffix == promptOf(row, 4)
                && labNumber(field(row, 7)) == instructionKey
                && textField(row, 8) == lab.ConsoleDevice;
        if (matches) {
            lab.CommandFound = true;
            const QString response = textField(row, 3);
            // A response of "nill" means the command prints nothing.
            lab.ResponseEmpty = response == Nill;
            lab.CommandResponse = lab.ResponseEmpty ? QString() : response;
            const QStringList words = lab.TypedCommand.split(QLatin1Char(' '));
            // "hostname" with no name fails as out of range; otherwise its second word becomes the
            // prompt's host name.
            if (words.constFirst() == QLatin1String("hostname")) {
                if (words.size() < 2) {
                    failure = subscriptOutOfRange();
                    return false;
                }
                lab.PromptHostName = words.at(1);
            }
            // A first-time match ends the scan below and keeps this new suffix. A repeat falls
            // through to the reset, undoing the prompt change, and the scan goes on to later rows.
            lab.PromptSuffix = textField(row, 5);
            const Result<qint16> key = commandKey(field(row, 6), textField(row, 2));
            if (!key.ok()) {
                failure = key.error();
                return false;
            }
            const Result<qint16> remaining = RecordSublabCommand(key.value());
            if (!remaining.ok()) {
                failure = remaining.error();
                return false;
            }
            lab.LabComplete = false;
            const qint16 slot = RecordInstructionCommand(key.value());
            // An instruction with 3 commands has 3 slots, so filling slot 2 (2 >= 2) advances to
            // the next instruction. A repeat of slot 2 returns 1 and does not.
            if (slot >= lab.InstructionExecutedCommands.size() - 1) {
                failure = AdvanceInstruction();
                if (failure.isError())
                    return false;
            }
            // When no sublab commands remain, the lab is complete; this is checked after any
            // advance.
            if (remaining.value() == 0)
                lab.LabComplete = true;
            if (!lab.CommandAlreadyExecuted)
                return false;
        }
        // Every row is tested against the prompt the command was typed at.
        lab.PromptSuffix = entrySuffix;
        return true;
    });
    // An error raised inside the visitor takes precedence over the scan's own result.
    return failure.isError() ? failure : scanError;
}

Result<qint16> ConsoleEngine::RecordSublabCommand(qint16 commandKey)
{
    LabExercise &lab = m_lab;
    lab.CommandAlreadyExecuted = false;
    // The search runs from the newest entry back. A key already present marks a repeat and leaves
    // the counts untouched.
    for (qsizetype i = lab.ExecutedCommands.size() - 1; i >= 0; --i) {
        if (lab.ExecutedCommands.at(i) == commandKey) {
            lab.CommandAlreadyExecuted = true;
            return lab.RemainingCommandCount;
        }
    }
    // A new key is stored at ExecutedCommandCount, which must lie inside the list; each new key
    // lowers the remaining count by one.
    if (lab.ExecutedCommandCount < 0 || lab.ExecutedCommandCount >= lab.ExecutedCommands.size())
        return subscriptOutOfRange();
    lab.ExecutedCommands[lab.ExecutedCommandCount] = commandKey;
    --lab.RemainingCommandCount;
    ++lab.ExecutedCommandCount;
    return lab.RemainingCommandCount;
}

qint16 ConsoleEngine::RecordInstructionCommand(qint16 commandKey)
{
    QList<qint16> &executed = m_lab.InstructionExecutedCommands;
    for (qsizetype i = 0; i < executed.size(); ++i) {
        // Unused slots hold 0, so the first zero takes the key: slots [5, 0, 0] with key 8 become
        // [5, 8, 0], and 1 is returned.
        if (executed.at(i) == 0) {
            executed[i] = commandKey;
            return qint16(i);
        }
        // One less than its place, so that a repeat never reaches the advance test.
        if (executed.at(i) == commandKey)
            return qint16(i - 1);
    }
    // A full list without the key returns 0.
    return 0;
}

Error ConsoleEngine::AdvanceInstruction()
{
    LabExercise &lab = m_lab;
    qint16 count = 0;
    {
        // The reader lives only in this block, so it is destroyed before any message or recursive
        // call.
        Result<std::unique_ptr<LabReader>> reader = m_database.connect();
        if (!reader.ok())
            return reader.error();
        // The completed count rises even when no instruction follows.
        ++lab.CompletedInstructionCount;
        // Past the last instruction there is nothing to load, and that is not an error.
        if (lab.CurrentInstructionNumber < 0
                || lab.CurrentInstructionNumber >= lab.InstructionIndexes.size())
            return {};
        // Because the number counts from 1, using it as an index names the next instruction: at
        // instruction 2 this reads InstructionIndexes[2], the third.
        const qint16 nextKey = lab.InstructionIndexes.at(lab.CurrentInstructionNumber);
        const LabQuery instructionRows(labqueries::Q8, {SublabIndex}, {{2, nextKey}});
        const Error error = reader.value()->scan(instructionRows, [&](const LabRow &row) {
            if (labNumber(field(row, 2)) != nextKey)
                return true;
            // Only the first matching row sets the instruction text, device and start prompt;
            // every matching row counts as one command.
            if (count == 0) {
                m_currentInstruction = QStringLiteral("    > ") + textField(row, 3);
                lab.InstructionDevice = textField(row, 4);
                lab.InstructionStartPrompt = promptOf(row, 5);
                // Resetting this makes the next prepareDeviceSwitch keep the loaded start prompt.
                lab.StartPromptUsed = false;
            }
            ++count;
            return true;
        });
        if (error.isError())
            return error;
    }
    if (count > 0) {
        // One zero slot per command, ready for RecordInstructionCommand.
        lab.InstructionExecutedCommands = QList<qint16>(count, 0);
        ++lab.CurrentInstructionNumber;
        return {};
    }
    // An instruction with no command rows is announced and skipped, and the next one is tried. The
    // recursion ends when the range check runs past the last instruction.
    Dialogs::message(QStringLiteral("No Commands under the next Instruction"));
    ++lab.CurrentInstructionNumber;
    return AdvanceInstruction();
}

} // namespace vornpro
