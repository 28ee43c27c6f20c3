#pragma once

#include "LabContent.h"
#include "NetworkDiagram.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

namespace vornpro::labcontent {

struct CaptureOptions
{
    QString prefix; // names of this run's namespaces: "<prefix>-<node>"
    QString workFolder; // the routing suite's configuration folders of this run
    int settleTimeoutMs = 150000; // longest wait for the network to settle before a show
    QTextStream *log = nullptr; // progress, one line per typed command
};

// One sublab typed for real: its topology built (CaptureNetwork), the setups applied, then
// every command typed in order into the console of its instruction's device, one console per
// device, so a device keeps its mode between instructions as a real one does. Before each
// command the device must show the command's prompt, and after it the next prompt, or the
// capture stops there. Before a command that looks at the network (show, ping, traceroute),
// the capture waits until the network has settled: no adjacency or session half-way up and
// no change in routes, neighbours and sessions for a few seconds. So what takes time on a
// router appears in a later show, as it does for a learner who waits.
struct SublabCapture
{
    QString sublab;
    QMap<QString, QString> responses; // command key -> response ("nill" for none)
    QString failure; // empty when every command was typed
    QStringList notes; // waits that ran into their time-out
};

SublabCapture captureSublab(
        const Sublab &sublab, const NetworkDiagram &topology, const CaptureOptions &options);

// Whether a command only looks: it needs the network settled first and changes nothing. In
// a shell, "ip" and "bridge" look unless they add, delete, set, change, replace or flush.
bool commandObserves(const QString &command, bool shell);
// Shell commands the capture types or runs for a switch: "ip", "bridge", "ping",
// "traceroute" and "sysctl", without shell syntax. Anything else is refused, since the
// capture runs them as root.
bool shellCommandAllowed(const QString &command);

} // namespace vornpro::labcontent
