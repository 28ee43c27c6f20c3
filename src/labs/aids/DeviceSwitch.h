#pragma once

#include "labs/console/ConsoleEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vornpro {

struct LabExercise;

// The rules of moving the console to another device through the network diagram. They work on
// the lab record alone; the diagram window only shows the list, forwards the choice and applies
// the console update that comes back.
namespace deviceswitch {

// The device list as it is rebuilt at every drop-down: the filled device slots in slot order,
// empty names left out, the device of the current instruction marked with a leading "*".
QStringList deviceListEntries(const LabExercise &lab);

// An entry chosen from the list: the console device and host name become the entry, mark
// included. An empty text changes nothing.
void chooseListedDevice(LabExercise &lab, const QString &entry);

enum class Outcome {
    NoDeviceChosen, // the combo still shows "devices" or nothing: the window just closes
    WrongDevice, // refused; the window stays open for another choice
    Switched, // the prompt changed; consoleText and keys say how the console follows
};

struct Result
{
    Outcome outcome = Outcome::NoDeviceChosen;
    std::optional<QString> consoleText; // the console's new whole text, when it changes
    QList<ConsoleKey> keys; // keystrokes to send to the console after the new text
};

// Select & Exit with the combo showing comboText, for a console that shows consoleText.
Result selectAndExit(LabExercise &lab, const QString &comboText, const QString &consoleText);

extern const QString wrongDeviceMessage;
extern const QString wrongDeviceTitle;

} // namespace deviceswitch

} // namespace vornpro
