/*
 * Builds a topology as real network namespaces and runs processes inside them. build checks the
 * names, creates one namespace per node, joins link ends with veth pairs named by portName and
 * addressed by hardwareAddress, and gives lan, cloud and server nodes their addresses, optional
 * bridge and default routes. startRouting and configure then launch and set up the daemons of
 * forwarding nodes. Each external step goes through runProcess, which polls so that a stop request
 * or a timeout ends it. Namespaces are recorded as soon as each exists, so tearDown, also run by
 * the destructor, removes what a failed build left.
 */
#include "CaptureNetwork.h"

#include "DeviceConsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace vornpro::labcontent {

namespace {

// Under SocketRoot each namespace gets its own folder, where startRouting waits for daemon sockets
// and tearDown reads pid files.
const QString DaemonFolder = QStringLiteral("/usr/lib/frr");
const QString SocketRoot = QStringLiteral("/var/run/frr");

// Host name first, then the home folder (a shell prompt shows "~"), then the program.
const QString AsNode = QStringLiteral(R"(hostname "$0" && cd && exec "$@")");

// argv must not be empty and error must not be null. Waits 10 s for the start, then polls every
// 200 ms so a stop request is seen quickly; a stop or timeoutMs (60 s by default) kills the
// process. After a normal finish the text goes to output even when the exit fails, and a crash or
// nonzero exit returns false with that text in error.
bool runProcess(const QStringList &argv, QString *output, QString *error, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(argv.first(), argv.mid(1));
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("%1 cannot be started: %2")
                         .arg(argv.first(), process.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(200)) {
        if (DeviceConsole::stopRequested() || clock.elapsed() > timeoutMs) {
            process.kill();
            process.waitForFinished(2000);
            *error = QStringLiteral("%1: %2").arg(argv.join(QLatin1Char(' ')),
                    DeviceConsole::stopRequested() ? QStringLiteral("interrupted")
                                                   : QStringLiteral("did not finish"));
            return false;
        }
    }
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(argv.join(QLatin1Char(' ')), text.trimmed());
        return false;
    }
    return true;
}

// Node index plus one and port number as two hex digits each: index 2, port 3 gives
// 02:00:00:00:03:03. build passes the port count after adding the port, so a node's first port is
// 1.
QString hardwareAddress(int node, int port)
{
    return QStringLiteral("02:00:00:00:%1:%2")
            .arg(node + 1, 2, 16, QLatin1Char('0'))
            .arg(port, 2, 16, QLatin1Char('0'));
}

// A process that has ended but whose parent has not collected it yet counts as gone.
bool isRunning(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may itself contain ')', so the last one is taken; the state
    // letter follows ") ". A missing file means the process is gone.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

bool waitForFile(const QString &path, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path)) {
        if (clock.elapsed() > timeoutMs || DeviceConsole::stopRequested())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

// startRouting starts these in this order, waiting for each one's socket before the next.
QStringList routingDaemons()
{
    return {QStringLiteral("zebra"), QStringLiteral("staticd"), QStringLiteral("ripd"),
            QStringLiteral("ripngd"), QStringLiteral("ospfd"), QStringLiteral("ospf6d"),
            QStringLiteral("isisd"), QStringLiteral("bgpd"), QStringLiteral("bfdd")};
}

CaptureNetwork::CaptureNetwork(const QString &prefix, const QString &workFolder)
    : m_prefix(prefix)
    , m_workFolder(workFolder)
{
}

CaptureNetwork::~CaptureNetwork()
{
    tearDown();
}

QString CaptureNetwork::namespaceName(const QString &node) const
{
    // Prefix "cap" and node "R1" give "cap-R1"; tearDown recovers the node by cutting the prefix
    // and the dash.
    return m_prefix + QLatin1Char('-') + node;
}

QString CaptureNetwork::pidFolder(const QString &node) const
{
    return SocketRoot + QLatin1Char('/') + namespaceName(node);
}

QStringList CaptureNetwork::inNode(const QString &node, const QStringList &argv) const
{
    // ip netns exec enters the namespace, unshare --uts gives a private host name so the machine's
    // own stays untouched, and sh -c runs AsNode with the node name as $0 and argv as $@.
    return QStringList {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"),
                   namespaceName(node), QStringLiteral("unshare"), QStringLiteral("--uts"),
                   QStringLiteral("sh"), QStringLiteral("-c"), AsNode, node}
    + argv;
}

bool CaptureNetwork::ip(const QStringList &args, QString *error)
{
    return runProcess(QStringList {QStringLiteral("ip")} + args, nullptr, error);
}

bool CaptureNetwork::build(const NetworkDiagram &topology, QString *error)
{
    // Readline's bracketed paste would wrap every echo in control sequences.
    QFile inputrc(QDir(m_workFolder).filePath(QStringLiteral("inputrc")));
    // consoleEnvironment points INPUTRC at this file.
    if (!inputrc.open(QIODevice::WriteOnly)
            || inputrc.write("set enable-bracketed-paste off\nset bell-style none\n") < 0) {
        *error = QStringLiteral("cannot write %1").arg(inputrc.fileName());
        return false;
    }
    inputrc.close();
    // Every name is checked before the first namespace exists, so a bad name leaves nothing to
    // tear down; the pattern allows a letter plus at most 14 more characters.
    static const QRegularExpression nodeName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,14}$"));
    for (const DiagramNode &node : topology.nodes) {
        if (!nodeName.match(node.name).hasMatch()) {
            *error = QStringLiteral("node name \"%1\" cannot name a namespace and a host: "
                                    "letters, digits, \"-\" and \"_\", at most 15")
                             .arg(node.name);
            return false;
        }
    }
    for (const DiagramNode &node : topology.nodes) {
        const QString ns = namespaceName(node.name);
        if (!ip({QStringLiteral("netns"), QStringLiteral("add"), ns}, error))
            return false;
        // Recorded at once, so tearDown deletes it even if a later step of build fails.
        m_namespaces << ns;
        // New addresses are usable at once (no duplicate detection wait); routers forward.
        QStringList settings = {QStringLiteral("net.ipv6.conf.all.accept_dad=0"),
                QStringLiteral("net.ipv6.conf.default.accept_dad=0")};
        // Only routing nodes forward; other nodes get just the duplicate-detection settings.
        if (node.runsRouting())
            settings << QStringLiteral("net.ipv4.ip_forward=1")
                     << QStringLiteral("net.ipv6.conf.all.forwarding=1")
                     << QStringLiteral("net.ipv6.conf.default.forwarding=1");
        if (!runProcess(QStringList {QStringLiteral("ip"), QStringLiteral("netns"),
                                QStringLiteral("exec"), ns, QStringLiteral("sysctl"),
                                QStringLiteral("-q"), QStringLiteral("-w")}
                            + settings,
                    nullptr, error))
            return false;
        if (!ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("set"),
                        QStringLiteral("lo"), QStringLiteral("up")},
                    error))
            return false;
    }

    // Ports per node in link order, with the names the topology gives or eth0, eth1 ...
    QMap<QString, QStringList> ports;
    // Takes the topology's interface name, or the lowest ethN the node has not used, and records
    // it. Links to R1 unnamed, named "eth1", unnamed give eth0, eth1, eth2.
    auto portName = [&](const DiagramEnd &end) {
        QStringList &names = ports[end.node];
        QString name = end.interfaceName;
        for (int n = 0; name.isEmpty(); ++n)
            if (!names.contains(QStringLiteral("eth%1").arg(n)))
                name = QStringLiteral("eth%1").arg(n);
        names << name;
        return name;
    };
    // The position numbers the node's hardware addresses; an unknown name gives 0.
    auto nodeIndex = [&](const QString &name) {
        for (int i = 0; i < topology.nodes.size(); ++i)
            if (topology.nodes[i].name == name)
                return i;
        return 0;
    };
    struct Port
    {
        QString node;
        QString name;
        QStringList addresses;
        QStringList gateways; // the other end's addresses
    };
    QList<Port> hostPorts;
    for (const DiagramLink &link : topology.links) {
        const QString a = portName(link.a);
        const QString b = portName(link.b);
        // Interface names get the same 15-character bound as node names.
        if (a.size() > 15 || b.size() > 15) {
            *error = QStringLiteral("interface name longer than 15 characters on %1 -- %2")
                             .arg(link.a.node, link.b.node);
            return false;
        }
        const QString macA
                = hardwareAddress(nodeIndex(link.a.node), int(ports[link.a.node].size()));
        const QString macB
                = hardwareAddress(nodeIndex(link.b.node), int(ports[link.b.node].size()));
        // One command creates the pair with each end already in its namespace and given its fixed
        // address; both ends are set up just below.
        if (!ip({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("name"), a,
                        QStringLiteral("netns"), namespaceName(link.a.node),
                        QStringLiteral("address"), macA, QStringLiteral("type"),
                        QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), b,
                        QStringLiteral("netns"), namespaceName(link.b.node),
                        QStringLiteral("address"), macB},
                    error))
            return false;
        for (const auto &[end, name] : {std::pair(link.a, a), std::pair(link.b, b)}) {
            if (!ip({QStringLiteral("-n"), namespaceName(end.node), QStringLiteral("link"),
                            QStringLiteral("set"), name, QStringLiteral("up")},
                        error))
                return false;
        }
        // Both ends of every link are recorded, each with the far end's addresses as gateways;
        // only ends on lan, cloud and server nodes are used below.
        hostPorts.append({link.a.node, a, link.a.fullAddresses(), link.b.fullAddresses()});
        hostPorts.append({link.b.node, b, link.b.fullAddresses(), link.a.fullAddresses()});
    }

    // Hosts: lans, clouds and servers. Several links meeting at a lan make it a bridge.
    for (const DiagramNode &node : topology.nodes) {
        if (node.kind != DiagramNode::Lan && node.kind != DiagramNode::Cloud
                && node.kind != DiagramNode::Server)
            continue;
        const QString ns = namespaceName(node.name);
        QList<Port> mine;
        for (const Port &port : std::as_const(hostPorts))
            if (port.node == node.name)
                mine << port;
        // One port carries the addresses itself. Several ports on a lan or cloud join bridge br0,
        // which then carries every address; a server with several ports keeps device empty, so
        // each port takes its own addresses.
        QString device = mine.size() == 1 ? mine.first().name : QString();
        if (mine.size() > 1 && node.kind != DiagramNode::Server) {
            device = QStringLiteral("br0");
            if (!ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("add"),
                            device, QStringLiteral("type"), QStringLiteral("bridge")},
                        error))
                return false;
            for (const Port &port : std::as_const(mine))
                if (!ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("set"),
                                port.name, QStringLiteral("master"), device},
                            error))
                    return false;
            if (!ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("set"),
                            device, QStringLiteral("up")},
                        error))
                return false;
        }
        QStringList routed;
        for (const Port &port : std::as_const(mine)) {
            const QString on = device.isEmpty() ? port.name : device;
            for (const QString &address : port.addresses)
                if (!ip({QStringLiteral("-n"), ns, QStringLiteral("address"), QStringLiteral("add"),
                                address, QStringLiteral("dev"), on},
                            error))
                    return false;
            for (const QString &gateway : port.gateways) {
                const bool six = gateway.contains(QLatin1Char(':'));
                const QString family = six ? QStringLiteral("-6") : QStringLiteral("-4");
                if (routed.contains(family) || port.addresses.isEmpty())
                    continue;
                routed << family;
                if (!ip({QStringLiteral("-n"), ns, family, QStringLiteral("route"),
                                QStringLiteral("add"), QStringLiteral("default"),
                                QStringLiteral("via"), gateway.section(QLatin1Char('/'), 0, 0)},
                            error))
                    return false;
            }
        }
    }
    // Filled only once the whole build has succeeded.
    for (const DiagramNode &node : topology.nodes)
        if (node.runsRouting())
            m_routing << node.name;
    return true;
}

bool CaptureNetwork::run(
        const QString &node, const QStringList &argv, QString *output, QString *error)
{
    return runProcess(inNode(node, argv), output, error);
}

// Makes the node's folder under the work folder with a vtysh.conf asking for the integrated
// configuration, then starts the daemons in order. Readiness is judged by each one's socket in
// pidFolder (zserv.api for zebra, <daemon>.vty otherwise), awaited up to 20 s before the next
// starts; the first failure stops the rest.
bool CaptureNetwork::startRouting(const QString &node, QString *error)
{
    const QString ns = namespaceName(node);
    const QDir work(m_workFolder);
    if (!work.mkpath(ns)) {
        *error = QStringLiteral("cannot create %1").arg(work.filePath(ns));
        return false;
    }
    QFile vtyshConf(work.filePath(ns + QStringLiteral("/vtysh.conf")));
    if (!vtyshConf.open(QIODevice::WriteOnly)
            || vtyshConf.write("service integrated-vtysh-config\n") < 0) {
        *error = QStringLiteral("cannot write %1").arg(vtyshConf.fileName());
        return false;
    }
    vtyshConf.close();
    for (const QString &daemon : routingDaemons()) {
        // No TCP terminal port: the command line reaches each daemon by its socket in the
        // namespace's path space.
        const QStringList argv = {DaemonFolder + QLatin1Char('/') + daemon, QStringLiteral("-d"),
                QStringLiteral("-N"), ns, QStringLiteral("-f"), QStringLiteral("/dev/null"),
                QStringLiteral("-P"), QStringLiteral("0")};
        if (!run(node, argv, nullptr, error))
            return false;
        const QString socket = pidFolder(node) + QLatin1Char('/')
                + (daemon == QLatin1String("zebra") ? QStringLiteral("zserv.api")
                                                    : daemon + QStringLiteral(".vty"));
        if (!waitForFile(socket, 20000)) {
            *error = QStringLiteral("%1 on %2 did not start (no %3)").arg(daemon, node, socket);
            return false;
        }
    }
    return true;
}

// Writes the lines to setup.conf in the node's folder, with a final newline, and has the suite's
// command line read that file. A rejected line appears in the output as a line starting with "% ",
// maybe after "line N: ", so the output is checked even after a normal exit and the first such
// line becomes the error.
bool CaptureNetwork::configure(const QString &node, const QStringList &lines, QString *error)
{
    const QString ns = namespaceName(node);
    const QString path = QDir(m_workFolder).filePath(ns + QStringLiteral("/setup.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
            || file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    file.close();
    QString output;
    if (!run(node,
                {QStringLiteral("vtysh"), QStringLiteral("-N"), ns, QStringLiteral("--config_dir"),
                        m_workFolder, QStringLiteral("-f"), path},
                &output, error))
        return false;
    static const QRegularExpression complaint(
            QStringLiteral(R"(^(line \d+: )?% .*$)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = complaint.match(output);
    if (m.hasMatch()) {
        *error = QStringLiteral("setup of %1: %2").arg(node, m.captured(0));
        return false;
    }
    return true;
}

// Each command becomes its own -c. Failures are ignored: a nonzero exit still returns the text, a
// failed start or timeout returns an empty string.
QString CaptureNetwork::query(const QString &node, const QStringList &commands)
{
    QStringList argv = {QStringLiteral("vtysh"), QStringLiteral("-N"), namespaceName(node),
            QStringLiteral("--config_dir"), m_workFolder};
    for (const QString &command : commands)
        argv << QStringLiteral("-c") << command;
    QString output;
    QString error;
    run(node, argv, &output, &error);
    return output;
}

QStringList CaptureNetwork::routingConsole(const QString &node) const
{
    return inNode(node,
            {QStringLiteral("vtysh"), QStringLiteral("-N"), namespaceName(node),
                    QStringLiteral("--config_dir"), m_workFolder, QStringLiteral("-H"),
                    QStringLiteral("/dev/null")});
}

// No startup files, so prompt and settings come only from consoleEnvironment.
QStringList CaptureNetwork::shellConsole(const QString &node) const
{
    return inNode(node,
            {QStringLiteral("bash"), QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                    QStringLiteral("-i")});
}

QStringList CaptureNetwork::consoleEnvironment() const
{
    // A dumb terminal, the C locale, no history file, the inputrc build wrote, and a prompt
    // "user@host:dir$ " that CaptureOutput does not take for a routing prompt.
    return {QStringLiteral("TERM=dumb"), QStringLiteral("LANG=C"), QStringLiteral("LC_ALL=C"),
            QStringLiteral("HOME=/root"), QStringLiteral(R"(PS1=\u@\h:\w\$ )"),
            QStringLiteral("HISTFILE=/dev/null"),
            QStringLiteral("INPUTRC=") + QDir(m_workFolder).filePath(QStringLiteral("inputrc")),
            QStringLiteral("VTYSH_PAGER"), QStringLiteral("PROMPT_COMMAND")};
}

// Each namespace is cleaned on its own and every failure is ignored, so one stuck step does not
// stop the rest.
void CaptureNetwork::tearDown()
{
    for (const QString &ns : std::as_const(m_namespaces)) {
        const QString node = ns.mid(m_prefix.size() + 1);
        // The daemons by their pid files, then whatever else still runs in the namespace
        // (consoles, pings): every process there was started by this capture.
        QList<pid_t> pids;
        const QDir sockets(pidFolder(node));
        for (const QString &name : sockets.entryList({QStringLiteral("*.pid")}, QDir::Files)) {
            QFile file(sockets.filePath(name));
            // An unreadable or empty file parses as 0, and pids 0 and 1 are never signalled.
            if (file.open(QIODevice::ReadOnly))
                if (const int pid = file.readAll().trimmed().toInt(); pid > 1)
                    pids << pid;
        }
        QProcess list;
        list.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), ns});
        // The namespace's process list adds what the pid files missed, without duplicates; if it
        // takes over 10 s only the pid files count.
        if (list.waitForFinished(10000))
            for (const QByteArray &line : list.readAll().split('\n'))
                if (const int pid = line.trimmed().toInt(); pid > 1 && !pids.contains(pid))
                    pids << pid;
        for (const pid_t pid : std::as_const(pids))
            kill(pid, SIGTERM);
        // Up to 40 rounds of 100 ms for all to end, with SIGKILL to every pid at round 30, about 3
        // s after SIGTERM.
        for (int round = 0; round < 40; ++round) {
            bool alive = false;
            for (const pid_t pid : std::as_const(pids))
                alive = alive || isRunning(pid);
            if (!alive)
                break;
            if (round == 30)
                for (const pid_t pid : std::as_const(pids))
                    kill(pid, SIGKILL);
            QThread::msleep(100);
        }
        if (sockets.exists())
            QDir(sockets).removeRecursively();
        QProcess remove;
        remove.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), ns});
        remove.waitForFinished(10000);
    }
    // Emptied so that a later call, such as the destructor's, finds nothing to do.
    m_namespaces.clear();
    m_routing.clear();
}

} // namespace vornpro::labcontent
