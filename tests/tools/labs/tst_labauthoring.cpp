/*
 * Qt Test cases for the lab authoring tools: reading .lab sources and .topo topology sources,
 * checking commands, setups, diagrams and pictures against each other, collecting router
 * configurations and checking them through vtysh, and drawing diagrams and the logo. Most cases
 * build a small source in memory, read it through the helpers below, pass the result to one
 * checker and compare the problems' toString texts. The file:line part of each text counts from
 * the first line of that source. The vtysh cases skip when vtysh is not on the path, and the cases
 * that write files work inside a TemporaryWorkingFolder.
 */
#include "LabCommands.h"
#include "LabContentCheck.h"
#include "LabLogo.h"
#include "LabPictures.h"
#include "LabSource.h"
#include "NetworkDiagram.h"
#include "LabRouterConfigurations.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

using namespace vornpro::labcontent;
using namespace vornpro::test;

namespace {

// Parses source as if read from t.lab; parse errors are only printed as warnings, so a case that
// expects checker problems still gets whatever content could be read.
LabContent parsed(const QString &source)
{
    LabContent content;
    const QStringList errors = parseLabSource(source, QStringLiteral("t.lab"), &content);
    if (!errors.isEmpty())
        qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
    return content;
}

QString oneCommand(const QString &command)
{
    return QStringLiteral("lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\ncommand 1: %1\n"
                          "prompt: >\nnext prompt: >\n")
            .arg(command);
}

// Parses text as t.topo; its errors go to errors when that is given and are dropped otherwise.
NetworkDiagram diagram(const QString &text, QStringList *errors = nullptr)
{
    NetworkDiagram result;
    const QStringList found = parseNetworkDiagram(text, QStringLiteral("t.topo"), &result);
    if (errors)
        *errors = found;
    return result;
}

// Shared topology of two routers and one LAN. R2 at column 4 stands in the last column of the
// five-column grid. The \\n in this literal reaches the parser as a backslash and an n, and the
// parser turns it into a line break. The second link names no interface on the LAN end.
const char *const twoRouters = "title: Two routers\n"
                               "router R1 at 0 1\n"
                               "router R2 at 4 1: AS 65002\n"
                               "lan LAN1 at 0 3: Office\\n192.168.1.0/24\n"
                               "link R1 eth0/0 .1 -- R2 eth0/0 .2: 10.1.12.0/24\n"
                               "link R1 eth0/1 -- LAN1\n";

} // namespace

// Each slot is one test case; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TestLabAuthoring : public QObject
{
    Q_OBJECT

private slots:
    void commandsTheConsoleCannotTakeAreErrors_data();
    void commandsTheConsoleCannotTakeAreErrors();
    void setupsAndTopologiesAreRead();
    void sourceFieldErrorsNameTheLine_data();
    void sourceFieldErrorsNameTheLine();
    void captureTopologiesAreChecked_data();
    void captureTopologiesAreChecked();
    void routerConfigurationsAreCollected();
    void routerCommandsAreCheckedByTheRoutingParser_data();
    void routerCommandsAreCheckedByTheRoutingParser();
    void buildRefusesWhatTheRoutingParserRefuses();
    void topologySourcesAreRead();
    void linkAddressesAreShownByTheirHostPart_data();
    void linkAddressesAreShownByTheirHostPart();
    void topologyErrorsNameTheLine_data();
    void topologyErrorsNameTheLine();
    void diagramsShowTheDevicesOfTheirSublab_data();
    void diagramsShowTheDevicesOfTheirSublab();
    void diagramsAreDrawnReproducibly();
    void logoIsARealGif();
    void picturesAreWrittenAndFound();
};

// Each row pairs a command with the exact problems the checker reports. A tab is taken as written,
// while doubled, leading or trailing blanks are refused because a typed command never holds them.
// The capitals row shows that the hostname check ignores case and reports the word in lower case.
void TestLabAuthoring::commandsTheConsoleCannotTakeAreErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("plain command") << "show route" << QStringList();
    QTest::newRow("hostname with its name") << "hostname BRANCH-A" << QStringList();
    QTest::newRow("tab inside is typed as it stands") << "show\troute" << QStringList();
    QTest::newRow("double blank")
            << "show  route"
            << QStringList {"error: t.lab:4: command 1 \"show  route\" has blanks at its ends or "
                            "side by side: typed commands never do, so it can never be matched"};
    QTest::newRow("trailing blank")
            << "enable "
            << QStringList {"error: t.lab:4: command 1 \"enable \" has blanks at its ends or "
                            "side by side: typed commands never do, so it can never be matched"};
    QTest::newRow("empty") << "" << QStringList {"error: t.lab:4: command 1 is empty"};
    QTest::newRow("hostname alone")
            << "hostname"
            << QStringList {"error: t.lab:4: command 1 \"hostname\" has no name after it: the "
                            "console stops with a run-time error"};
    QTest::newRow("hostname in capitals alone matches a typed hostname")
            << "HOSTNAME"
            << QStringList {"error: t.lab:4: command 1 \"hostname\" has no name after it: the "
                            "console stops with a run-time error"};
}

// Problem texts are collected in the checker's order, so both the messages and their order must
// match the row.
void TestLabAuthoring::commandsTheConsoleCannotTakeAreErrors()
{
    QFETCH(QString, command);
    QFETCH(QStringList, problems);
    QStringList texts;
    for (const LabProblem &problem : checkLabContent(parsed(oneCommand(command))))
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

// In a setup block each '| ' prefix is removed once, so '|  ip address' keeps one leading blank,
// and a '$ ' line goes to the shell lines instead of the configuration lines. The second setup
// uses the one-line form after the colon.
void TestLabAuthoring::setupsAndTopologiesAreRead()
{
    const LabContent content = parsed(QStringLiteral(
            "lab 1: L\nsublab 1: S\ntopology: two\n"
            "setup R1:\n| interface eth0\n|  ip address 10.1.12.1/24\n| $ ip link add br0 type "
            "bridge\n| exit\n"
            "setup r2: router ospf\n"
            "instruction 1 on R1: i\ncommand 1: enable\nprompt: >\nnext prompt: #\n"));
    QCOMPARE(content.labs.size(), 1);
    const Sublab &sublab = content.labs[0].sublabs[0];
    QCOMPARE(sublab.topology, QStringLiteral("two"));
    QCOMPARE(sublab.setups.size(), 2);
    QCOMPARE(sublab.setups[0].device, QStringLiteral("R1"));
    QCOMPARE(sublab.setups[0].configurationLines(),
            QStringList({"interface eth0", " ip address 10.1.12.1/24", "exit"}));
    QCOMPARE(sublab.setups[0].shellLines(), QStringList({"ip link add br0 type bridge"}));
    // The device keeps the case it was written in.
    QCOMPARE(sublab.setups[1].device, QStringLiteral("r2"));
    QCOMPARE(sublab.setups[1].configurationLines(), QStringList({"router ospf"}));
    QCOMPARE(sublab.instructions.size(), 1);
}

void TestLabAuthoring::sourceFieldErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("error");

    QTest::newRow("setup twice for a device") << "setup R1: a\nsetup R1: b\n"
                                              << "t.lab:4: setup of R1 given twice";
    QTest::newRow("setup without device") << "setup: a\n"
                                          << "t.lab:3: expected \"setup <device>:\"";
    QTest::newRow("setup after an instruction")
            << "instruction 1 on R1: i\nsetup R1: a\n"
            << "t.lab:4: \"setup\" belongs before the sublab's instructions";
    QTest::newRow("topology twice") << "topology: a\ntopology: b\n"
                                    << "t.lab:4: \"topology\" given twice";
}

// Exactly one error is expected, so a single field mistake must not lead to further errors.
void TestLabAuthoring::sourceFieldErrorsNameTheLine()
{
    QFETCH(QString, fields);
    QFETCH(QString, error);
    LabContent content;
    const QStringList errors = parseLabSource(
            QStringLiteral("lab 1: L\nsublab 1: S\n") + fields, QStringLiteral("t.lab"), &content);
    QCOMPARE(errors, QStringList {error});
}

void TestLabAuthoring::captureTopologiesAreChecked_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("the diagram's topology") << "diagram: diagrams/two.png\nsetup R2: x\n"
                                            << QStringList();
    QTest::newRow("a topology without diagram") << "topology: two\nsetup R2: x\n" << QStringList();
    QTest::newRow("no topology at all: setups for the sublab's devices") << "setup R1: x\n"
                                                                         << QStringList();
    QTest::newRow("a topology without source")
            << "topology: three\n"
            << QStringList {"error: t.lab:2: topology \"three\" has no source "
                            "diagrams/three.topo"};
    QTest::newRow("a setup for a device the topology lacks")
            << "topology: two\nsetup R3: x\n"
            << QStringList {"error: t.lab:4: setup for \"R3\", which is not a device of the "
                            "sublab"};
    QTest::newRow("a setup for a lan")
            << "diagram: diagrams/two.png\nsetup LAN1: x\n"
            << QStringList {"error: t.lab:4: setup for \"LAN1\", which is not a device of the "
                            "sublab"};
    QTest::newRow("a setup for a device no instruction names, without topology")
            << "setup R2: x\n"
            << QStringList {"error: t.lab:3: setup for \"R2\", which is not a device of the "
                            "sublab"};
}

// Every row gets the same instruction on R1 after its fields, and 'two' is the only known
// topology, so 'three' has no source.
void TestLabAuthoring::captureTopologiesAreChecked()
{
    QFETCH(QString, fields);
    QFETCH(QStringList, problems);
    const LabContent content = parsed(QStringLiteral("lab 1: L\nsublab 1: S\n") + fields
            + QStringLiteral("instruction 1 on R1: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"));
    const QMap<QString, NetworkDiagram> topologies
            = {{QStringLiteral("two"), diagram(QString::fromUtf8(twoRouters))}};
    QStringList texts;
    for (const LabProblem &problem : checkCaptureTopologies(content, topologies))
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

void TestLabAuthoring::routerConfigurationsAreCollected()
{
    const LabContent content = parsed(QStringLiteral(
            "lab 1: L\nsublab 1: S\ndiagram: diagrams/bridged.png\n"
            "setup R1:\n| $ ip link add br0 type bridge\n| interface eth0\n|  no shutdown\n"
            "setup S1:\n| $ ip link add br0 type bridge\n"
            "instruction 1 on R1: i\n"
            "command 1: enable\nprompt: >\nnext prompt: #\n"
            "command 2: configure terminal\nprompt: #\nnext prompt: (config)#\n"
            "command 3: router ospf\nprompt: (config)#\nnext prompt: (config-router)#\n"
            "command 4: network 10.1.12.0/24 area 0\nprompt: (config-router)#\n"
            "next prompt: (config-router)#\n"
            "command 5: exit\nprompt: (config-router)#\nnext prompt: (config)#\n"
            "command 6: exit\nprompt: (config)#\nnext prompt: #\n"
            "command 7: show ip route\nprompt: #\nnext prompt: #\n"
            "command 8: configure terminal\nprompt: #\nnext prompt: (config)#\n"
            "command 9: ip route 0.0.0.0/0 10.1.12.2\nprompt: (config)#\nnext prompt: (config)#\n"
            "command 10: end\nprompt: (config)#\nnext prompt: #\n"
            "instruction 2 on S1: j\n"
            "command 11: bridge vlan show\nprompt: (config)#\nnext prompt: (config)#\n"));
    // S1 is a plain switch and S2 a layer-3 switch; only R1 and S1 have setups or instructions in
    // the lab.
    NetworkDiagram bridged = diagram(QStringLiteral(
            "router R1 at 0 0\nswitch S1 at 1 1\nl3switch S2 at 2 2\nlink R1 eth0 -- S1 eth0\n"));
    const QList<RouterConfiguration> found
            = collectRouterConfigurations(content, {{QStringLiteral("bridged"), bridged}});
    // R1 and the layer-3 switch S2 run the routing suite; S2 has nothing to check.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].device, QStringLiteral("R1"));
    QCOMPARE(found[0].sublab, QStringLiteral("S"));
    // The expected lines hold the setup's configuration line but not its shell line, followed by
    // the commands from the router section and the static route. Enable, configure terminal, show
    // ip route and the two commands that return to the '#' prompt (the second exit and end) are
    // left out. S1 counts as a switch here, so none of its lines appear.
    QCOMPARE(found[0].lines,
            QStringList({"interface eth0", " no shutdown", "router ospf",
                    "network 10.1.12.0/24 area 0", "exit", "ip route 0.0.0.0/0 10.1.12.2"}));
    QCOMPARE(found[0].origins.first(), QStringLiteral("t.lab:4"));
    QCOMPARE(found[0].origins.last(), QStringLiteral("t.lab:35"));

    // Without a topology every device of the sublab counts as a router.
    LabContent plain = content;
    // 'nill' as the diagram field means no diagram, so no topology is found and the sublab's
    // devices are collected in the order R1, S1.
    plain.labs[0].sublabs[0].diagram = QStringLiteral("nill");
    QStringList devices;
    for (const RouterConfiguration &c : collectRouterConfigurations(plain, {}))
        devices << c.device;
    QCOMPARE(devices, QStringList({"R1", "S1"}));
}

// Each row holds configuration lines for R1 in sublab S, and a refused line's problem carries
// vtysh's own message after the colon. In the invented-command row only the first line is expected
// as a problem, not the 'router rip' line after it.
void TestLabAuthoring::routerCommandsAreCheckedByTheRoutingParser_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("full forms") << QStringList {"interface eth0", " ip address 10.1.12.1/24",
            "exit", "router ospf", " network 10.1.12.0/24 area 0", "exit", "router bgp 65001",
            " neighbor 10.1.12.2 remote-as 65002", " address-family ipv4 unicast",
            "  network 192.168.1.0/24", " exit-address-family", "exit", "route-map ALL permit 10"}
                                << QStringList();
    QTest::newRow("an invented command")
            << QStringList {"routing ospf 1", "router rip"}
            << QStringList {"error: t.lab:1: vtysh (R1 in \"S\") does not take \"routing ospf "
                            "1\": % Unknown command: routing ospf 1"};
    QTest::newRow("a misspelt word")
            << QStringList {"router ospf", " netwrk 10.1.12.0/24 area 0"}
            << QStringList {"error: t.lab:2: vtysh (R1 in \"S\") does not take \"netwrk "
                            "10.1.12.0/24 area 0\": % Unknown command: netwrk 10.1.12.0/24 "
                            "area 0"};
    QTest::newRow("an unfinished command") << QStringList {"router bgp 65001", " neighbor"}
                                           << QStringList {"error: t.lab:2: vtysh (R1 in \"S\") "
                                                           "does not take \"neighbor\": % "
                                                           "Command incomplete: neighbor"};
}

void TestLabAuthoring::routerCommandsAreCheckedByTheRoutingParser()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, problems);
    // vtysh is looked up on the PATH only; without it the case is skipped rather than failed,
    // because the check runs the real parser.
    if (QStandardPaths::findExecutable(QStringLiteral("vtysh")).isEmpty())
        QSKIP("vtysh (Debian package frr) is not installed: the router configuration check "
              "cannot run here");
    // Fields in order are sublab, device, lines and origins. The origins start empty and get one
    // entry per line, so the problem for line n names t.lab:n.
    RouterConfiguration configuration {QStringLiteral("S"), QStringLiteral("R1"), lines, {}};
    for (int i = 0; i < lines.size(); ++i)
        configuration.origins << QStringLiteral("t.lab:%1").arg(i + 1);
    // A second configuration behind the first: its lines are told apart.
    const RouterConfiguration clean {QStringLiteral("T"), QStringLiteral("R2"),
            {QStringLiteral("interface eth1")}, {QStringLiteral("u.lab:1")}};
    // Both configurations go into one call, and the expected texts hold only R1's problems, so
    // each refused line is traced to its own configuration and the clean R2 adds nothing.
    const ConfigurationCheck check = checkRouterConfigurations({configuration, clean});
    QVERIFY(!check.skipped);
    QStringList texts;
    for (const LabProblem &problem : check.problems)
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

void TestLabAuthoring::buildRefusesWhatTheRoutingParserRefuses()
{
    if (QStandardPaths::findExecutable(QStringLiteral("vtysh")).isEmpty())
        QSKIP("vtysh (Debian package frr) is not installed: the router configuration check "
              "cannot run here");
    TemporaryWorkingFolder folder;
    QFile lab(folder.filePath(QStringLiteral("01.lab")));
    QVERIFY(lab.open(QIODevice::WriteOnly));
    lab.write("lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\n"
              "command 1: enable\nprompt: >\nnext prompt: #\n"
              "command 2: configure terminal\nprompt: #\nnext prompt: (config)#\n"
              "command 3: routing ospf 1\nprompt: (config)#\nnext prompt: (config-router)#\n");
    lab.close();
    const QString database = folder.filePath(QStringLiteral("labs.mdb"));
    // The build's output and error streams write into these strings so the error text can be
    // searched.
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(buildLabsCommand({folder.path(), database}, out, err), 1);
    QVERIFY2(errText.contains(QStringLiteral(
                     "01.lab:10: vtysh (R1 in \"S\") does not take \"routing ospf 1\": % Unknown "
                     "command: routing ospf 1")),
            qPrintable(errText));
    QVERIFY(!QFileInfo::exists(database));
}

// Only routers count as devices, listed in source order, so LAN1 is left out. R2 keeps column 4,
// and each link end is split into node, interface and address, with '.2' kept as written.
void TestLabAuthoring::topologySourcesAreRead()
{
    QStringList errors;
    const NetworkDiagram d = diagram(QString::fromUtf8(twoRouters), &errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(d.title, QStringLiteral("Two routers"));
    QCOMPARE(d.deviceNames(), QStringList({"R1", "R2"}));
    QCOMPARE(d.node(QStringLiteral("LAN1"))->text, QStringLiteral("Office\n192.168.1.0/24"));
    QCOMPARE(d.node(QStringLiteral("R2"))->column, 4);
    QCOMPARE(d.links.size(), 2);
    QCOMPARE(d.links[0].a.interfaceName, QStringLiteral("eth0/0"));
    QCOMPARE(d.links[0].b.address, QStringLiteral(".2"));
    QCOMPARE(d.links[0].text, QStringLiteral("10.1.12.0/24"));
    // The second link names no interface on the LAN end, so the interface on that end is empty.
    QCOMPARE(d.links[1].b.interfaceName, QString());

    // IPv6 addresses hold colons; the link's text follows ": ".
    const NetworkDiagram six = diagram(QStringLiteral(
            "router R1 at 0 0\nlan LAN1 at 1 1\n"
            "link R1 eth1 2001:db8:1::1/64 -- LAN1 eth0 2001:db8:1::10/64: 2001:db8:1::/64\n"
            "link LAN1 -- R1:\n"));
    QCOMPARE(six.links.size(), 2);
    QCOMPARE(six.links[0].a.address, QStringLiteral("2001:db8:1::1/64"));
    QCOMPARE(six.links[0].b.address, QStringLiteral("2001:db8:1::10/64"));
    QCOMPARE(six.links[0].text, QStringLiteral("2001:db8:1::/64"));
    // The second link ends in a bare colon with no text after it, and its last node is still read
    // as R1 rather than 'R1:'.
    QCOMPARE(six.links[1].b.node, QStringLiteral("R1"));
}

void TestLabAuthoring::linkAddressesAreShownByTheirHostPart_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("full");
    QTest::addColumn<QString>("shown");

    QTest::newRow("host part only") << ".1" << QStringList() << ".1";
    QTest::newRow("full IPv4") << "10.1.12.1/24" << QStringList {"10.1.12.1/24"} << ".1";
    QTest::newRow("full IPv6") << "2001:db8:12::2/64" << QStringList {"2001:db8:12::2/64"} << "::2";
    QTest::newRow("both") << "192.168.1.10/24,2001:db8:1::10/64"
                          << QStringList {"192.168.1.10/24", "2001:db8:1::10/64"} << ".10 ::10";
    QTest::newRow("none") << "" << QStringList() << "";
}

void TestLabAuthoring::linkAddressesAreShownByTheirHostPart()
{
    QFETCH(QString, address);
    QFETCH(QStringList, full);
    QFETCH(QString, shown);
    // A DiagramEnd is built from the node, the interface and the address, in that order.
    const DiagramEnd end {QStringLiteral("R1"), QStringLiteral("eth0"), address};
    QCOMPARE(end.fullAddresses(), full);
    QCOMPARE(end.shownAddress(), shown);
}

// The grid has five columns, 0 to 4, so column 5 lies outside it. An unknown keyword such as 'hub'
// gets the 'expected "title:"' error, and a source with no nodes gets an error for the whole file
// with no line number.
void TestLabAuthoring::topologyErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("outside the grid") << "router R1 at 0 0\nrouter R2 at 5 0\n"
                                      << "t.topo:2: R2 stands outside the grid of 5 columns";
    QTest::newRow("named twice") << "router R1 at 0 0\nswitch R1 at 1 1\n"
                                 << "t.topo:2: R1 is named twice";
    QTest::newRow("link to nothing") << "router R1 at 0 0\nlink R1 eth0/0 -- R9 eth0/0\n"
                                     << "t.topo:2: \"R9 eth0/0\" does not name a node above";
    QTest::newRow("unknown line") << "router R1 at 0 0\nhub H1 at 1 1\n"
                                  << "t.topo:2: expected \"title:\"";
    QTest::newRow("no nodes") << "title: Empty\n"
                              << "t.topo: no nodes";
}

void TestLabAuthoring::topologyErrorsNameTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QStringList errors;
    // The diagram itself is dropped; only its errors are checked.
    diagram(text, &errors);
    QCOMPARE(errors.size(), 1);
    // Only the start of the error is compared, so the message may carry further text after it.
    QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
}

void TestLabAuthoring::diagramsShowTheDevicesOfTheirSublab_data()
{
    QTest::addColumn<QString>("diagramField");
    QTest::addColumn<QString>("secondDevice");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("devices in the diagram") << "diagrams/two.png"
                                            << "R2" << QStringList();
    QTest::newRow("no diagram") << "nill"
                                << "R7" << QStringList();
    QTest::newRow("a device the diagram lacks")
            << "diagrams/two.png"
            << "R3"
            << QStringList {"error: t.lab:8: device \"R3\" is not in the diagram diagrams/two.png"};
    QTest::newRow("a lan is not a device")
            << "diagrams/two.png"
            << "LAN1"
            << QStringList {
                       "error: t.lab:8: device \"LAN1\" is not in the diagram diagrams/two.png"};
    QTest::newRow("a picture without topology")
            << "pictures/two.bmp"
            << "R2"
            << QStringList {"warning: t.lab:2: diagram \"pictures/two.bmp\" is not drawn from a "
                            "topology source (diagrams/<name>.topo for diagrams/<name>.png): the "
                            "picture has to be supplied by hand"};
}

void TestLabAuthoring::diagramsShowTheDevicesOfTheirSublab()
{
    QFETCH(QString, diagramField);
    QFETCH(QString, secondDevice);
    QFETCH(QStringList, problems);
    const LabContent content = parsed(
            QStringLiteral("lab 1: L\nsublab 1: S\ndiagram: %1\n"
                           "instruction 1 on R1: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"
                           "instruction 2 on %2: j\ncommand 2: d\nprompt: >\nnext prompt: >\n"
                           "instruction 3 on %2: k\n")
                    .arg(diagramField, secondDevice));
    const QMap<QString, NetworkDiagram> topologies
            = {{QStringLiteral("two"), diagram(QString::fromUtf8(twoRouters))}};
    QStringList texts;
    for (const LabProblem &problem : checkDiagrams(content, topologies))
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

// Drawing the same diagram twice must give the same pixels at the fixed 460 by 400 size, and
// moving R1 from column 0 to column 2 must change the image.
void TestLabAuthoring::diagramsAreDrawnReproducibly()
{
    const NetworkDiagram d = diagram(QString::fromUtf8(twoRouters));
    const QImage first = renderNetworkDiagram(d);
    QCOMPARE(first.size(), QSize(460, 400));
    QCOMPARE(renderNetworkDiagram(d), first);
    // Something is drawn where the nodes stand: R1's circle is not background.
    QVERIFY(first.pixelColor(46, 171).rgb() != QColor(Qt::white).rgb());
    NetworkDiagram moved = d;
    // nodes[0] is R1, the first node in the source.
    moved.nodes[0].column = 2;
    QVERIFY(renderNetworkDiagram(moved) != first);
}

// With no topologies, writeLabPictures still writes the logo and returns no errors. The file is
// checked by its content: QImageReader must detect GIF, and the decoded pixels must equal
// renderLabLogo exactly. Removing the file and writing it again must give the same hash, so the
// GIF bytes come out the same on every run.
void TestLabAuthoring::logoIsARealGif()
{
    TemporaryWorkingFolder folder;
    QCOMPARE(writeLabPictures({}, folder.path()), QStringList());
    const QString path = folder.filePath(LogoFileName);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage read = reader.read();
    QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
    const QImage drawn = renderLabLogo();
    QCOMPARE(read.size(), drawn.size());
    // The logo has few enough colours for the palette to keep every pixel exactly.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), drawn);
    const QByteArray hash = fileHash(path);
    QVERIFY(QFile::remove(path));
    QCOMPARE(writeLabPictures({}, folder.path()), QStringList());
    QCOMPARE(fileHash(path), hash);
}

void TestLabAuthoring::picturesAreWrittenAndFound()
{
    TemporaryWorkingFolder folder;
    const LabContent content = parsed(
            QStringLiteral("lab 1: L\nsublab 1: S\ndiagram: diagrams/two.png\n"
                           "instruction 1 on R1: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"
                           "sublab 2: T\ndiagram: diagrams/gone.png\n"
                           "instruction 2 on R1: i\ncommand 2: c\nprompt: >\nnext prompt: >\n"));
    QStringList before;
    for (const LabProblem &problem : checkPictureFiles(content, folder.path()))
        before << problem.message;
    QCOMPARE(before.size(), 3);

    QCOMPARE(writeLabPictures({{QStringLiteral("two"), diagram(QString::fromUtf8(twoRouters))}},
                     folder.path()),
            QStringList());
    QCOMPARE(QImage(folder.filePath(QStringLiteral("diagrams/two.png"))).size(), QSize(460, 400));
    QStringList after;
    for (const LabProblem &problem : checkPictureFiles(content, folder.path()))
        after << problem.toString();
    QCOMPARE(after,
            QStringList {QStringLiteral("warning: t.lab:8: diagram \"diagrams/gone.png\" is not "
                                        "in %1")
                                 .arg(QDir::toNativeSeparators(folder.path()))});
}

// QTEST_MAIN provides main for this class, and the moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestLabAuthoring)
#include "tst_labauthoring.moc"
