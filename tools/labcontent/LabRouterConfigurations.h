#pragma once

#include "LabContent.h"
#include "LabContentCheck.h"
#include "NetworkDiagram.h"

#include <QMap>

namespace vornpro::labcontent {

// One routing device's configuration in one sublab, as a configuration file: the setup's
// configuration lines, then every command typed on the device at a configuration prompt
// ("(config...)#"), in typing order. Leaving configuration mode ("end", "exit" at
// "(config)#") is left out: a file stays in configuration mode.
struct RouterConfiguration
{
    QString sublab;
    QString device;
    QStringList lines;
    QStringList origins; // where each line was written, for messages
};

// Every sublab's routing devices: those its capture topology runs the routing suite on, or,
// without a topology, every device of its instructions.
QList<RouterConfiguration> collectRouterConfigurations(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies);

struct ConfigurationCheck
{
    QList<LabProblem> problems;
    bool skipped = false; // the parser is not installed; nothing was checked
    QString note; // why it was skipped
};

// Runs the routing suite's own parser ("vtysh -C -f <file>", which needs no daemon) over every
// configuration. A line it does not take ("% Unknown command", "% Command incomplete",
// "% Ambiguous command") is an error at the line's origin.
ConfigurationCheck checkRouterConfigurations(const QList<RouterConfiguration> &configurations,
        const QString &vtysh = QStringLiteral("vtysh"));

} // namespace vornpro::labcontent
