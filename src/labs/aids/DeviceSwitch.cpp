/*
 * Carries out the device-switch rules on the lab record alone: listing the devices for the
 * drop-down, recording an entry picked from it, and deciding what Select & Exit does. The diagram
 * window calls them in that order: deviceListEntries at each drop-down, chooseListedDevice at each
 * pick, then selectAndExit when the button is pressed. selectAndExit drops the "*" mark that a
 * picked entry brings into the host name, refuses any device other than the instruction's, and
 * otherwise returns the console's new text and the keys that follow it.
 */
#include "labs/aids/DeviceSwitch.h"

#include "labs/exercise/LabExercise.h"

#include <QtCore/qnamespace.h>

namespace vornpro::deviceswitch {

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

const QString wrongDeviceMessage
        = QStringLiteral("Please select appropriate device (denoted by *)");
const QString wrongDeviceTitle = QStringLiteral("Select Device");

QStringList deviceListEntries(const LabExercise &lab)
{
    QStringList entries;
    // The count comes from the record and is clamped to the slot list, so a count of 7 with 5
    // slots reads 5 slots, and a negative count reads none.
    const int filled = qBound(0, int(lab.LabDeviceCount), int(lab.LabDevices.size()));
    for (int slot = 0; slot < filled; ++slot) {
        const QString &device = lab.LabDevices[slot];
        if (device.isEmpty())
            continue;
        entries.append(device == lab.InstructionDevice ? QLatin1Char('*') + device : device);
    }
    return entries;
}

void chooseListedDevice(LabExercise &lab, const QString &entry)
{
    if (entry.isEmpty())
        return;
    lab.ConsoleDevice = entry;
    lab.PromptHostName = entry;
}

Result selectAndExit(LabExercise &lab, const QString &comboText, const QString &consoleText)
{
    Result result;
    // "devices" is the text the window puts in the edit field before any choice, so it counts as
    // nothing chosen; the result stays NoDeviceChosen with no console text.
    if (comboText.isEmpty() || comboText == QLatin1String("devices"))
        return result;

    // A marked entry picked from the list arrives as "*" plus the name; whenever the host name
    // holds a "*", its first character is dropped from both the host name and the console device
    // before the comparison below.
    if (lab.PromptHostName.contains(QLatin1Char('*'))) {
        lab.PromptHostName = lab.PromptHostName.mid(1);
        lab.ConsoleDevice = lab.PromptHostName;
    }
    if (lab.PromptHostName != lab.InstructionDevice) {
        result.outcome = Outcome::WrongDevice;
        return result;
    }
    result.outcome = Outcome::Switched;
    // The host name is cleared only after it has matched the instruction device, so such a switch
    // passes the check above and then shows a prompt made of the suffix alone.
    if (isSwitchWithoutHostName(lab.PromptHostName))
        lab.PromptHostName.clear();
    lab.PromptSuffix = lab.InstructionStartPrompt;

    if (!lab.AwaitingFirstEnter) {
        // On the command line the text ends with CR LF, so its last piece is empty: the whole
        // transcript stays and the new prompt goes on a line of its own.
        const QStringList pieces = consoleText.split(crlf);
        QString text = pieces.first();
        // The last piece is always left out. For example, "R1>show\r\nR1>\r\n" splits into
        // "R1>show", "R1>" and "", and the loop rebuilds "R1>show\r\nR1>" before the new prompt is
        // added.
        for (qsizetype i = 1; i < pieces.size() - 1; ++i)
            text += crlf + pieces.at(i);
        text += crlf + lab.PromptHostName + lab.PromptSuffix;
        lab.DeviceSwitchText = text;
        // The console gets the text with a closing CR LF, while DeviceSwitchText keeps it without
        // one.
        result.consoleText = text + crlf;
        // Recorded on the lab record together with the Up key that result.keys sends.
        lab.SyntheticUpPending = true;
        result.keys = {ConsoleKey::Up, ConsoleKey::End};
    } else if (lab.PromptHostName == QLatin1String("S2")) {
        lab.PromptSuffix = QStringLiteral(">");
        lab.SwitchMenuActive = false;
        result.consoleText = lab.PromptHostName + lab.PromptSuffix;
        result.keys = {ConsoleKey::End};
    }
    return result;
}

} // namespace vornpro::deviceswitch
