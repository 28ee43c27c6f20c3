#pragma once

#include <QList>
#include <QString>

#include <array>

namespace vornpro {

// The record of the lab exercise being practised: written by the simulator window and the
// console, read by the lab aids. Whole numbers are 16-bit, as the lab keys are. It is
// overwritten by each loading of the console and outlives the console for the score window.
struct LabExercise
{
    QString CurrentSublabName;
    QString LabDataSourceName;
    QString LabDataSourcePassword;
    QString LogoPicturePath;

    QList<qint16> InstructionIndexes;
    qint16 InstructionUpperBound = 0;
    qint16 CurrentInstructionNumber = 0;
    QString InstructionDevice;
    QString ConsoleDevice;
    QString PromptHostName;
    QString PromptSuffix;
    QString InstructionStartPrompt;
    bool StartPromptUsed = false;
    std::array<QString, 9> LabDevices;
    qint16 LabDeviceCount = 0;
    bool SwitchMenuActive = false;
    bool AwaitingFirstEnter = false;
    bool SyntheticUpPending = false;
    QString TypedCommand;
    bool CommandFound = false;
    bool ResponseEmpty = false;
    bool CommandAlreadyExecuted = false;
    QString CommandResponse;
    bool LabComplete = false;
    qint16 RemainingCommandCount = 0;
    QList<qint16> ExecutedCommands;
    qint16 ExecutedCommandCount = 0;
    QList<qint16> InstructionExecutedCommands;
    qint16 CompletedInstructionCount = 0;
    QString DeviceSwitchText;
};

LabExercise &labExercise();

// The switches S1 and S3 show a prompt without host name: their console and answers leave
// the name out.
bool isSwitchWithoutHostName(const QString &device);

} // namespace vornpro
