#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::labcontent {

// A network diagram as its topology source describes it (see docs/labs.md):
//
//   title: Static routes between two routers
//   router R1 at 0 1
//   router R2 at 4 1
//   lan LAN1 at 0 3: Office LAN 192.168.1.0/24
//   link R1 eth0/0 .1 -- R2 eth0/0 .2: 10.1.12.0/24
//   link R1 eth0/1 -- LAN1
//
// Nodes stand on a grid of 5 columns (0 to 4) and 4 rows (0 to 3). Routers, switches and
// servers are labelled with their name, which is the device name the instructions use; lans
// and clouds show their text. A link names its two nodes, each optionally followed by the
// interface and the host part of its address, and optionally a text for the link itself.
struct DiagramNode
{
    enum Kind { Router, Switch, Server, Lan, Cloud };
    Kind kind = Router;
    QString name;
    int column = 0;
    int row = 0;
    QString text;

    bool isDevice() const { return kind == Router || kind == Switch || kind == Server; }
};

struct DiagramEnd
{
    QString node;
    QString interfaceName;
    QString address;
};

struct DiagramLink
{
    DiagramEnd a;
    DiagramEnd b;
    QString text;
};

struct NetworkDiagram
{
    QString title;
    QList<DiagramNode> nodes;
    QList<DiagramLink> links;

    const DiagramNode *node(const QString &name) const;
    QStringList deviceNames() const;
};

constexpr int DiagramColumns = 5;
constexpr int DiagramRows = 4;

// Reads a topology source; errors come back as "file:line: message".
QStringList parseNetworkDiagram(
        const QString &text, const QString &fileName, NetworkDiagram *diagram);

// Draws the diagram at the size the diagram window shows without scrolling.
QImage renderNetworkDiagram(const NetworkDiagram &diagram);

} // namespace vornpro::labcontent
