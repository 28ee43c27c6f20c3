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
//   link R1 eth0 10.1.12.1/24 -- R2 eth0 10.1.12.2/24: 10.1.12.0/24
//   link R1 eth1 192.168.1.1/24 -- LAN1 eth0 192.168.1.10/24
//
// Nodes stand on a grid of 5 columns (0 to 4) and 4 rows (0 to 3). Routers, switches,
// layer-3 switches and servers are labelled with their name, which is the device name the
// instructions use; lans and clouds show their text. A link names its two nodes, each
// optionally followed by the interface and its address: the host part (".1"), or full
// addresses with prefix length, several joined by ",", of which the picture shows the host
// part. A link may end with a text for the link itself.
struct DiagramNode
{
    // A layer-3 switch is drawn as a switch but runs the routing suite like a router.
    enum Kind { Router, Switch, Layer3Switch, Server, Lan, Cloud };
    Kind kind = Router;
    QString name;
    int column = 0;
    int row = 0;
    QString text;

    bool isDevice() const
    {
        return kind == Router || kind == Switch || kind == Layer3Switch || kind == Server;
    }
    bool runsRouting() const { return kind == Router || kind == Layer3Switch; }
};

struct DiagramEnd
{
    QString node;
    QString interfaceName;
    QString address;

    // The full addresses of this end ("10.1.12.1/24"), without the host-part-only forms.
    QStringList fullAddresses() const;
    // What the picture shows: the host part of each address.
    QString shownAddress() const;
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
