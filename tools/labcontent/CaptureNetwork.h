#pragma once

#include "NetworkDiagram.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace vornpro::labcontent {

// A topology built for real on this machine: one network namespace per node, named
// "<prefix>-<node>", joined by veth pairs with the interface names of the topology and
// fixed hardware addresses (so that every capture shows the same ones). Routers and layer-3
// switches forward and run the routing suite's daemons with the namespace as their path
// space; lans and clouds are hosts with the topology's addresses (a bridge joins them when
// several links meet there) and a default route to the router at the other end; switches are
// left to their setup. Every node's processes see its name as host name.
//
// Everything it starts is stopped and removed by tearDown(), which the destructor calls: the
// daemons by their pid files, the namespaces, the daemons' socket folders.
class CaptureNetwork
{
public:
    // workFolder holds the routing suite's configuration folders (one per namespace); prefix
    // makes the names unique per run.
    CaptureNetwork(const QString &prefix, const QString &workFolder);
    ~CaptureNetwork();
    CaptureNetwork(const CaptureNetwork &) = delete;
    CaptureNetwork &operator=(const CaptureNetwork &) = delete;

    bool build(const NetworkDiagram &topology, QString *error);
    // Runs a command (no shell) in a node's namespace, as its host.
    bool run(const QString &node, const QStringList &argv, QString *output, QString *error);
    bool startRouting(const QString &node, QString *error);
    // Applies configuration lines through the routing suite's command line.
    bool configure(const QString &node, const QStringList &lines, QString *error);
    // Runs show commands through the command line, without a terminal.
    QString query(const QString &node, const QStringList &commands);

    // What DeviceConsole starts for a node's console: its routing suite's command line, or
    // its shell.
    QStringList routingConsole(const QString &node) const;
    QStringList shellConsole(const QString &node) const;
    QStringList consoleEnvironment() const;

    QStringList routingNodes() const { return m_routing; }
    QString namespaceName(const QString &node) const;
    QString configFolder() const { return m_workFolder; }
    QString namespacePrefix() const { return m_prefix + QLatin1Char('-'); }

    void tearDown();

private:
    bool ip(const QStringList &args, QString *error);
    QStringList inNode(const QString &node, const QStringList &argv) const;
    QString pidFolder(const QString &node) const;

    QString m_prefix;
    QString m_workFolder;
    QStringList m_namespaces;
    QStringList m_routing;
};

// The routing suite's daemons started on every router: a lab may show any protocol.
QStringList routingDaemons();

} // namespace vornpro::labcontent
