/*
 * Drives the console engine through a sublab the way a learner who makes no mistake would, and
 * reports how far it got. The commands to type come from the LabContent passed in. The console
 * reads the database either through FileLabDatabase, which opens a private read-only SQLite
 * connection per reader, or through the ODBC data source. replaySublab resets the shared exercise
 * state and loads it, then loops: take the first unexecuted command of the current instruction,
 * switch device through the diagram if the console is on another one, otherwise type the command
 * key by key and press Enter. Dialogs run scripted, and any message outside the two expected ones
 * fails the replay.
 */
#include "LabReplay.h"

#include "LabPictures.h"

#include "labs/aids/DeviceSwitch.h"
#include "labs/aids/LabMark.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/console/ConsoleEngine.h"
#include "labs/console/ExerciseLoader.h"
#include "labs/console/LabDatabase.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace vornpro::labcontent {

namespace {

// The lab database read the way the program reads it (the same SQL texts, rows by position)
// from the file itself, so that a replay needs no registered data source.
class FileLabReader : public LabReader
{
public:
    // A UUID makes each connection name unique in Qt's global connection registry, so readers
    // never collide with one another or with other connections.
    explicit FileLabReader(const QString &path)
        : m_name(QStringLiteral("labreplay-") + QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // An open failure is kept rather than reported here; connect() checks it and returns it in
        // place of a reader.
        if (!db.open())
            m_error = {ErrorCode::DataSourceFailed, db.lastError().text()};
    }

    ~FileLabReader() override
    {
        // The handle fetched here is a temporary, gone before removeDatabase, which Qt expects to
        // have no live handles.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    const Error &error() const { return m_error; }

    // Binds the parameters by position in their order and passes each row to visit as its column
    // values in select order. A visitor returning false ends the read early, which still counts as
    // success.
    Error scan(const LabQuery &labQuery, const LabRowVisitor &visit) override
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.setForwardOnly(true);
        query.prepare(labqueries::forSending(labQuery.sql));
        for (const qlonglong value : labQuery.parameters)
            query.addBindValue(value);
        if (!query.exec())
            return {ErrorCode::DataSourceFailed, query.lastError().text()};
        while (query.next()) {
            LabRow row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            if (!visit(row))
                break;
        }
        return {};
    }

private:
    QString m_name;
    Error m_error;
};

class FileLabDatabase : public LabDatabase
{
public:
    explicit FileLabDatabase(const QString &path)
        : m_path(path)
    {
    }

    // Each connect opens a fresh reader over the same file.
    Result<std::unique_ptr<LabReader>> connect() override
    {
        auto reader = std::make_unique<FileLabReader>(m_path);
        if (reader->error().isError())
            return reader->error();
        return std::unique_ptr<LabReader>(std::move(reader));
    }

private:
    QString m_path;
};

// The first sublab with that name across all labs; a later one with the same name is never found.
const Sublab *findSublab(const LabContent &content, const QString &name)
{
    for (const Lab &lab : content.labs)
        for (const Sublab &sublab : lab.sublabs)
            if (sublab.name == name)
                return &sublab;
    return nullptr;
}

// Instruction keys are text in content and are compared with the number's decimal form: 7 matches
// "7" but not "07".
const LabInstruction *findInstruction(const Sublab &sublab, qint16 key)
{
    for (const LabInstruction &instruction : sublab.instructions)
        if (instruction.key == QString::number(key))
            return &instruction;
    return nullptr;
}

// The device switch the diagram window makes when the marked device is chosen and Select &
// Exit pressed, after Show Network on the console.
Error switchDevice(ConsoleEngine &engine, LabExercise &lab, QString *failure)
{
    engine.prepareDeviceSwitch();
    QString marked;
    // The marked entry begins with '*'; if several are marked, the last one wins.
    for (const QString &entry : deviceswitch::deviceListEntries(lab))
        if (entry.startsWith(QLatin1Char('*')))
            marked = entry;
    if (marked.isEmpty()) {
        *failure = QStringLiteral("the device list has no marked device for %1")
                           .arg(lab.InstructionDevice);
        // The failure is set but no error is returned; the caller's failed() sees the failure text
        // and stops.
        return {};
    }
    deviceswitch::chooseListedDevice(lab, marked);
    const deviceswitch::Result result = deviceswitch::selectAndExit(lab, marked, engine.text());
    if (result.outcome != deviceswitch::Outcome::Switched) {
        *failure = QStringLiteral("the diagram refused the device %1").arg(marked);
        return {};
    }
    // A switch without console text leaves the console as it is and sends no keys.
    if (!result.consoleText)
        return {};
    engine.console().setText(*result.consoleText);
    return engine.send(result.keys);
}

// These two messages are tolerated; any other message shown fails the replay.
const QStringList expectedMessages = {QStringLiteral("No Commands under the first instruction"),
        QStringLiteral("No Commands under the next Instruction")};

} // namespace

SublabReplay replaySublab(const QString &databasePath, const LabContent &content,
        const QString &sublabName, LabAccess access)
{
    SublabReplay replay;
    replay.sublab = sublabName;
    const Sublab *sublab = findSublab(content, sublabName);
    if (!sublab) {
        replay.failure = QStringLiteral("no sublab of this name");
        return replay;
    }

    const QFileInfo file(databasePath);
    // The data source reaches only the fixed file name, so this is checked before any shared state
    // changes.
    if (access == LabAccess::DataSource && file.fileName() != labDatabaseFileName()) {
        replay.failure
                = QStringLiteral("the data source reaches only %1").arg(labDatabaseFileName());
        return replay;
    }

    // The scripted setting is restored at the end; clearShown drops earlier messages so only this
    // run's messages are judged.
    const bool wasScripted = Dialogs::isScripted();
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    LabExercise &lab = labExercise();
    // The exercise is shared state, reset so nothing from an earlier replay carries over.
    lab = LabExercise {};
    lab.LogoPicturePath = file.absoluteDir().filePath(LogoFileName);
    if (access == LabAccess::DataSource)
        registerLabDataSource(file.absolutePath());
    lab.CurrentSublabName = sublabName;

    FileLabDatabase fileDatabase(databasePath);
    OdbcLabDatabase dataSource;
    // Both databases are built, but only the one chosen by access is handed to the engine and
    // loader.
    LabDatabase &database = access == LabAccess::DataSource
            ? static_cast<LabDatabase &>(dataSource)
            : static_cast<LabDatabase &>(fileDatabase);
    ConsoleEngine engine(lab, database);
    ExerciseLoader loader(engine, database);
    ConsoleView view;
    // Records a runtime error first, then collects each shown message, taking the first unexpected
    // one as the failure if none is set yet, and clears them. It returns true whenever any failure
    // exists, including one set earlier.
    auto failed = [&](const Error &error) {
        if (error.isError())
            replay.failure = QStringLiteral("Run Time Error %1: %2")
                                     .arg(error.code)
                                     .arg(error.description);
        for (const ShownMessage &message : Dialogs::shown()) {
            replay.messages << message.text;
            if (replay.failure.isEmpty() && !expectedMessages.contains(message.text))
                replay.failure = QStringLiteral("message \"%1\"").arg(message.text);
        }
        Dialogs::clearShown();
        return !replay.failure.isEmpty();
    };

    int commandCount = 0;
    for (const LabInstruction &instruction : sublab->instructions)
        commandCount += int(instruction.commands.size());
    // Every command once, a device switch before each, and the first Enter: more means a loop.
    const int stepLimit = 2 * commandCount + 2;
    int steps = 0;
    // Enter is pressed after loading only when the switch menu is not active.
    if (!failed(loader.load(view)) && !lab.SwitchMenuActive)
        failed(engine.press(ConsoleKey::Enter));
    while (replay.failure.isEmpty() && !lab.LabComplete) {
        if (++steps > stepLimit) {
            replay.failure = QStringLiteral("the exercise does not come to an end");
            break;
        }
        // CurrentInstructionNumber counts from 1; value() yields 0 for a number outside the list.
        const qint16 current = lab.InstructionIndexes.value(lab.CurrentInstructionNumber - 1);
        const LabInstruction *instruction = findInstruction(*sublab, current);
        const LabCommand *next = nullptr;
        // The first command whose key is not yet among ExecutedCommands; an instruction that
        // cannot be found offers no commands.
        for (const LabCommand &command : instruction ? instruction->commands : QList<LabCommand>())
            if (!next && !lab.ExecutedCommands.contains(qint16(command.key.toInt())))
                next = &command;
        if (!next) {
            replay.failure = QStringLiteral("instruction %1 has no command left to type, yet the "
                                            "exercise is not complete")
                                     .arg(current);
            break;
        }
        if (lab.ConsoleDevice != lab.InstructionDevice) {
            if (failed(switchDevice(engine, lab, &replay.failure)))
                break;
            ++replay.deviceSwitches;
            // A switch uses one step, and the loop starts over so the next command is chosen again
            // on the new device.
            continue;
        }
        // Taken before typing so the failure text shows the prompt the command was typed at.
        const QString prompt = engine.prompt();
        for (const QChar c : next->command)
            if (failed(engine.press(ConsoleKey::Character, QString(c))))
                break;
        if (!replay.failure.isEmpty() || failed(engine.press(ConsoleKey::Enter)))
            break;
        ++replay.commandsTyped;
        // The engine's verdict on the command is read only after Enter.
        if (!lab.CommandFound) {
            replay.failure = QStringLiteral("command %1 \"%2\" was not found at the prompt "
                                            "\"%3\" on %4")
                                     .arg(next->key, next->command, prompt, lab.ConsoleDevice);
            break;
        }
    }
    replay.transcript = engine.text();
    // Completion needs all three: the exercise flag, a read-only console and "DONE!" in the text.
    replay.completed = lab.LabComplete && engine.isReadOnly()
            && replay.transcript.contains(QStringLiteral("DONE!"));
    // The mark is computed even when the replay failed, so a partial run still shows its score.
    replay.mark = labMarkText(lab.CompletedInstructionCount, lab.InstructionUpperBound);
    if (replay.failure.isEmpty() && !replay.completed)
        replay.failure = QStringLiteral("the console did not show DONE!");
    Dialogs::clearShown();
    Dialogs::setScripted(wasScripted);
    return replay;
}

QList<SublabReplay> replayLabDatabase(
        const QString &databasePath, const LabContent &content, LabAccess access)
{
    QList<SublabReplay> replays;
    // Each sublab is replayed on its own and one failure does not stop the rest; a sublab named
    // like an earlier one replays that earlier sublab again.
    for (const Lab &lab : content.labs)
        for (const Sublab &sublab : lab.sublabs)
            replays << replaySublab(databasePath, content, sublab.name, access);
    return replays;
}

} // namespace vornpro::labcontent
