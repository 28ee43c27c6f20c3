#pragma once

#include "platform/Error.h"

#include <QPixmap>
#include <QString>

namespace vornpro {

class ConsoleEngine;
class LabDatabase;

// What the console window shows once its exercise is loaded.
struct ConsoleView
{
    QString caption;
    QString description; // txtLabDes
    QString instructionList; // txtLabIns
    QPixmap logo; // Picture1
    bool consoleEnabled = true; // txtRC
    bool showNetworkEnabled = true;
    bool showAnswerEnabled = true;
    bool flashCardEnabled = true;
    // A sublab without commands moves the focus on by two controls.
    bool focusMovedOnByTwo = false;
};

// Loads the exercise named by CurrentSublabName into the lab record and the engine: the
// sublab, its command count, the numbered instructions, the devices, the first instruction and
// the starting prompt. Loading stops at the first failure and returns it.
class ExerciseLoader
{
    Q_DISABLE_COPY_MOVE(ExerciseLoader)

public:
    ExerciseLoader(ConsoleEngine &engine, LabDatabase &database);

    Error load(ConsoleView &view);

    // Counts the commands of a sublab and sizes ExecutedCommands to match.
    Result<qint16> cmndscount(qint16 sublabKey);

private:
    ConsoleEngine &m_engine;
    LabDatabase &m_database;
};

} // namespace vornpro
