/*
 * Qt Test cases for capturing lab responses: normalising what a router or shell prints so a
 * capture repeats exactly, cutting a console reply into output and prompt, writing captured
 * responses back into a .lab source, limiting which shell commands a lab may run, and one full
 * capture through the content tool. The unit cases work on strings alone. The end-to-end case
 * needs root, network namespaces and the routing suite, and captureUnavailable decides whether it
 * is skipped. That case writes a topology and a lab into a temporary folder, runs the tool, reads
 * the rewritten lab again and checks that the run left no namespaces behind.
 */
#include "CaptureOutput.h"
#include "LabCapture.h"
#include "LabSource.h"
#include "LabSourceRewrite.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace vornpro::labcontent;
using namespace vornpro::test;

namespace {

// Why the end-to-end capture cannot run here, or nothing when it can.
QString captureUnavailable()
{
    // The effective user ID is what decides whether namespaces can be made, so it is the ID
    // checked here.
    if (geteuid() != 0)
        return QStringLiteral("not root");
    // Two things are needed: the zebra daemon at its packaged path and vtysh on the PATH.
    if (!QFileInfo(QStringLiteral("/usr/lib/frr/zebra")).isExecutable()
            || QStandardPaths::findExecutable(QStringLiteral("vtysh")).isEmpty())
        return QStringLiteral("the routing suite (Debian package frr) is not installed");
    // The probe makes a real namespace, named with this process's ID so that parallel runs do not
    // clash. A failure or a ten-second timeout returns the reason taken from ip's error output.
    const QString probe = QStringLiteral("lct%1probe").arg(getpid());
    QProcess add;
    add.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), probe});
    if (!add.waitForFinished(10000) || add.exitCode() != 0)
        return QStringLiteral("network namespaces cannot be made (ip netns add: %1)")
                .arg(QString::fromLocal8Bit(add.readAllStandardError()).trimmed());
    // The probe is removed again; the result of the removal is not checked.
    QProcess::execute(
            QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), probe});
    return {};
}

} // namespace

class TestLabCapture : public QObject
{
    Q_OBJECT

private slots:
    void capturedOutputIsNormalised_data();
    void capturedOutputIsNormalised();
    void consoleRepliesAreCut_data();
    void consoleRepliesAreCut();
    void responsesAreRewrittenInPlace_data();
    void responsesAreRewrittenInPlace();
    void shellCommandsAreLimited_data();
    void shellCommandsAreLimited();
    void twoRoutersAreCapturedEndToEnd();
};

// Each row pairs raw output with its normalised form. CRLF becomes LF, and trailing blanks and
// empty last lines go. Tabs expand to the next multiple of eight, so 'port' (4 characters) gets 4
// blanks, and 'x' followed by two tabs reaches column 16 with 7 and then 8 blanks. Lines giving
// the suite's version and defaults are dropped, and the save message loses its notes and gets a
// fixed path in place of the run's folder.
void TestLabCapture::capturedOutputIsNormalised_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("line ends, trailing blanks, empty last lines") << "a  \r\nb\r\n\r\n"
                                                                  << "a\nb";
    QTest::newRow("tabs to the next column of eight") << "port\tvlan\nx\t\ty"
                                                      << "port    vlan\nx               y";
    QTest::newRow("the suite's release and shell lines go")
            << "!\nfrr version 8.4.4\nfrr defaults traditional\nhostname R1\n"
               "service integrated-vtysh-config\n!"
            << "!\nhostname R1\n!";
    QTest::newRow("saving without the watchdog")
            << "Note: this version of vtysh never writes vtysh.conf\n\nWarning: attempting direct "
               "configuration write without watchfrr.\nFile permissions and ownership may be "
               "incorrect, or write may fail.\n\nBuilding Configuration...\nIntegrated "
               "configuration saved to /tmp/cap-x/lc7-R1/frr.conf\n[OK]"
            << "Building Configuration...\n"
               "Integrated configuration saved to /etc/router/router.conf\n[OK]";
    // Changing times are replaced by fixed values padded to the same width, so table columns stay
    // aligned: an uptime of 0.330s becomes 1m05s and a dead time becomes 35.000s. Configured
    // timers such as 'Hello 10s' stay as they are.
    QTest::newRow("neighbour uptime and dead time keep their columns")
            << "2.2.2.2           1 Full/DR         0.330s            39.676s 10.1.12.2"
            << "2.2.2.2           1 Full/DR         1m05s             35.000s 10.1.12.2";
    QTest::newRow("longer uptimes") << "3.3.3.3  1 Full/DR  1h02m03s  31.002s 10.1.23.3"
                                    << "3.3.3.3  1 Full/DR  1m05s     35.000s 10.1.23.3";
    QTest::newRow("a hello timer") << "    Hello due in 3.456s"
                                   << "    Hello due in 5.000s";
    QTest::newRow("an OSPFv3 hello due") << "   Hello 10(7.038), Dead 40, Retransmit 5"
                                         << "   Hello 10(5.000), Dead 40, Retransmit 5";
    QTest::newRow("configured timers stay")
            << "  Timer intervals configured, Hello 10s, Dead 40s, Wait 40s, Retransmit 5"
            << "  Timer intervals configured, Hello 10s, Dead 40s, Wait 40s, Retransmit 5";
    QTest::newRow("route uptime")
            << "O>* 192.168.1.0/24 [110/2] via 10.1.12.1, eth0, weight 1, 00:00:12"
            << "O>* 192.168.1.0/24 [110/2] via 10.1.12.1, eth0, weight 1, 00:01:05";
    QTest::newRow("dead time and duration") << "1.1.1.1  1 00:00:31 Full/DR  00:00:09 eth0[BDR]"
                                            << "1.1.1.1  1 00:00:35 Full/DR  00:01:05 eth0[BDR]";
    QTest::newRow("a distance-vector route's time-out")
            << "R(n) 192.168.2.0/24  10.1.12.2  2 10.1.12.2  0 02:31"
            << "R(n) 192.168.2.0/24  10.1.12.2  2 10.1.12.2  0 02:55";
    QTest::newRow("an unreachable route waiting for garbage collection")
            << "R(n) 192.168.3.0/24  10.1.23.3  16 10.1.23.3  0 01:12"
            << "R(n) 192.168.3.0/24  10.1.23.3  16 10.1.23.3  0 01:55";
    QTest::newRow("an IS-IS neighbour's hold time")
            << " R1                  eth0        2  Up            9        0200.0000.0101"
            << " R1                  eth0        2  Up            27       0200.0000.0101";
    // Hex groups with colons in hardware and IPv6 addresses must not be taken for times. Randomly
    // chosen hardware addresses are renamed in order of first appearance to 02:00:00:00:ff:01,
    // ff:02 and so on. The multicast address built from the last three bytes of the first one
    // follows that renaming, while a fixed address such as 02:00:00:00:02:01 is kept.
    QTest::newRow("addresses are no times")
            << "HWaddr: 02:00:00:00:01:01\n  inet6 2001:db8:12::1/64\n  inet6 fe80::ff:fe00:101/64"
            << "HWaddr: 02:00:00:00:01:01\n  inet6 2001:db8:12::1/64\n  inet6 fe80::ff:fe00:101/64";
    QTest::newRow("random hardware addresses, the same one the same way")
            << "02:00:00:00:02:01 dev eth1 master br0\n96:54:a4:6c:85:3b master br0 permanent\n"
               "56:c0:f6:12:d2:62 dst 10.0.13.1 self\n96:54:a4:6c:85:3b dst 10.0.13.1\n"
               "33:33:ff:6c:85:3b dev br0 self permanent\n33:33:00:00:00:01 dev br0 self"
            << "02:00:00:00:02:01 dev eth1 master br0\n02:00:00:00:ff:01 master br0 permanent\n"
               "02:00:00:00:ff:02 dst 10.0.13.1 self\n02:00:00:00:ff:01 dst 10.0.13.1\n"
               "33:33:ff:00:ff:01 dev br0 self permanent\n33:33:00:00:00:01 dev br0 self";
    // The '@peer' after a veth port name is cut.
    QTest::newRow("the peer of a veth port")
            << "3: eth2@eth1: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 master br0\n"
               "eth1@if2          UP             02:00:00:00:01:01"
            << "3: eth2: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 master br0\n"
               "eth1              UP             02:00:00:00:01:01";
    // Timestamps in both forms become one fixed value.
    QTest::newRow("dates") << "  Link ups:       1    last: 2026/12/13 02:48:30.80"
                           << "  Link ups:       1    last: 2024/01/01 12:00:00.00";
    QTest::newRow("calendar dates") << "      Last update: Sun Dec 13 03:41:07 2026"
                                    << "      Last update: Mon Jan  1 12:00:00 2024";
    // Ports the system chose, session discriminators in long and brief form, and advertisement
    // ages also get fixed values. Router, area and link-state IDs, which share the 'ID:' label,
    // are kept.
    QTest::newRow("a port the system chose") << "Local host: 10.1.12.1, Local port: 179\nForeign "
                                                "host: 10.1.12.2, Foreign port: 46362"
                                             << "Local host: 10.1.12.1, Local port: 179\nForeign "
                                                "host: 10.1.12.2, Foreign port: 40000";
    QTest::newRow("session discriminators")
            << "                ID: 597585134\n                Remote ID: 2244436829"
            << "                ID: 3102755128\n                Remote ID: 1419062384";
    QTest::newRow("router and area IDs are no discriminators")
            << " OSPF Routing Process, Router ID: 2.2.2.2\n Area ID: 0.0.0.1\n"
               "  Link State ID: 172.16.1.0 (External Network Number)"
            << " OSPF Routing Process, Router ID: 2.2.2.2\n Area ID: 0.0.0.1\n"
               "  Link State ID: 172.16.1.0 (External Network Number)";
    QTest::newRow("a session in brief")
            << "95663533   0.0.0.0                                  10.1.12.2            up"
            << "3102755128 0.0.0.0                                  10.1.12.2            up";
    QTest::newRow("an advertisement's age") << "  LS age: 10"
                                            << "  LS age: 65";
    QTest::newRow("update due")
            << "  Sending updates every 30 seconds with +/-50%, next due in 12 seconds"
            << "  Sending updates every 30 seconds with +/-50%, next due in 15 seconds";
    // Round-trip times become 0.050 ms, the mdev becomes 0.000, and the total run time becomes a
    // fixed value.
    QTest::newRow("ping") << "64 bytes from 10.1.12.2: icmp_seq=1 ttl=64 time=0.310 ms\n"
                             "64 bytes from 10.1.12.2: icmp_seq=2 ttl=64 time=12.3 ms\n"
                             "4 packets transmitted, 4 received, 0% packet loss, time 3056ms\n"
                             "rtt min/avg/max/mdev = 0.055/0.123/0.310/0.107 ms"
                          << "64 bytes from 10.1.12.2: icmp_seq=1 ttl=64 time=0.050 ms\n"
                             "64 bytes from 10.1.12.2: icmp_seq=2 ttl=64 time=0.050 ms\n"
                             "4 packets transmitted, 4 received, 0% packet loss, time 3005ms\n"
                             "rtt min/avg/max/mdev = 0.050/0.050/0.050/0.000 ms";
    QTest::newRow("an IPv6 ping")
            << "PING 2001:db8:2::10(2001:db8:2::10) 56 data bytes\n64 bytes from 2001:db8:2::10: "
               "icmp_seq=1 ttl=63 time=0.042 ms"
            << "PING 2001:db8:2::10(2001:db8:2::10) 56 data bytes\n64 bytes from 2001:db8:2::10: "
               "icmp_seq=1 ttl=63 time=0.050 ms";
    QTest::newRow("traceroute") << " 1  10.1.12.2 (10.1.12.2)  0.063 ms  0.015 ms  0.010 ms"
                                << " 1  10.1.12.2 (10.1.12.2)  0.050 ms  0.050 ms  0.050 ms";
    // The vendor protocol's entry is cut from the route-code legend, and the run's namespace
    // prefix, lc7- here, is removed from names.
    QTest::newRow("route-code legend without the vendor protocol")
            << "       O - OSPF, I - IS-IS, B - BGP, E - EIGRP, N - NHRP,"
            << "       O - OSPF, I - IS-IS, B - BGP, N - NHRP,";
    QTest::newRow("the run's namespace names") << "Parent interface: lc7-LAN1"
                                               << "Parent interface: LAN1";
    // 'Parent interface' is dropped only under a VETH interface; the VLAN interface keeps its
    // parent.
    QTest::newRow("a veth port has no parent, other interfaces keep theirs")
            << "Interface eth0 is up, line protocol is up\n  Interface Type VETH\n"
               "  protodown: off\n  Parent interface: eth0\n"
               "Interface vlan10 is up, line protocol is up\n  Interface Type Vlan\n"
               "  Parent interface: eth1"
            << "Interface eth0 is up, line protocol is up\n  Interface Type VETH\n"
               "  protodown: off\n"
               "Interface vlan10 is up, line protocol is up\n  Interface Type Vlan\n"
               "  Parent interface: eth1";
}

void TestLabCapture::capturedOutputIsNormalised()
{
    QFETCH(QString, raw);
    QFETCH(QString, normalised);
    // The names give the run's temporary folder and namespace prefix, both of which normalisation
    // replaces or removes.
    const CaptureNames names {QStringLiteral("/tmp/cap-x"), QStringLiteral("lc7-")};
    QCOMPARE(normaliseCapturedOutput(raw, names), normalised);
    // Normalising twice changes nothing more.
    QCOMPARE(normaliseCapturedOutput(normalised, names), normalised);
}

// Each row is the raw console text that follows a command. The echoed command line is dropped,
// CRLF becomes LF, and the output runs up to the prompt, which is kept without its trailing blank.
// The mode is the prompt without the host name, so BRANCH-A# gives '#' and R1(config-router-af)#
// gives '(config-router-af)#', while a shell prompt is its own mode. Text with no prompt yet is
// incomplete, and a log line printed after the prompt must not hide the prompt.
void TestLabCapture::consoleRepliesAreCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("mode");

    QTest::newRow("a command without output") << "configure terminal\r\nR1(config)# " << true << ""
                                              << "R1(config)#"
                                              << "(config)#";
    QTest::newRow("output on several lines")
            << "show ip route\r\nline one\r\n\r\nline three\r\nBRANCH-A# " << true
            << "line one\n\nline three"
            << "BRANCH-A#"
            << "#";
    QTest::newRow("user mode") << "disable\r\nR2> " << true << ""
                               << "R2>"
                               << ">";
    QTest::newRow("a nested mode")
            << "address-family ipv4 unicast\r\nR1(config-router-af)# " << true << ""
            << "R1(config-router-af)#"
            << "(config-router-af)#";
    QTest::newRow("a shell prompt is its own mode")
            << "bridge vlan show\r\nport vlan\r\nroot@S1:~# " << true << "port vlan"
            << "root@S1:~#"
            << "root@S1:~#";
    QTest::newRow("an IPv6 ping")
            << "ping 2001:db8:2::10\r\nPING 2001:db8:2::10(2001:db8:2::10) 56 data bytes\r\n64 "
               "bytes "
               "from 2001:db8:2::10: icmp_seq=1 ttl=63 time=0.042 ms\r\n^C\r\nR1# "
            << true
            << "PING 2001:db8:2::10(2001:db8:2::10) 56 data bytes\n64 bytes from 2001:db8:2::10: "
               "icmp_seq=1 ttl=63 time=0.042 ms\n^C"
            << "R1#"
            << "#";
    QTest::newRow("a log message behind the prompt")
            << "ping 10.1.12.9\r\n100% packet loss\r\nR1# 2026/12/13 03:40:01 [PHJDC-499N2][EC "
               "100663314] STARVATION: task vtysh_rl_read ran for 6166ms\r\n"
            << true << "100% packet loss"
            << "R1#"
            << "#";
    QTest::newRow("still printing") << "show ip route\r\nCodes: K" << false << ""
                                    << ""
                                    << "";
}

void TestLabCapture::consoleRepliesAreCut()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(QString, output);
    QFETCH(QString, prompt);
    QFETCH(QString, mode);
    QByteArray bytes = text.toLocal8Bit();
    // Logs are dropped from the raw bytes before splitting, and the row with a log line behind the
    // prompt depends on this.
    dropConsoleLogs(&bytes);
    ConsoleReply reply;
    // An incomplete reply returns false, and its fields are then not checked.
    QCOMPARE(splitConsoleReply(QString::fromLocal8Bit(bytes), &reply), complete);
    if (!complete)
        return;
    QCOMPARE(reply.output, output);
    QCOMPARE(reply.prompt, prompt);
    QCOMPARE(promptMode(reply.prompt), mode);
}

// Each row rewrites command 7 and compares the whole text. A multi-line response becomes '| '
// lines, with an empty line written as a bare '|'. A missing response field is added after the
// prompt line, and colons inside the command do not disturb the field split. 'nill' removes the
// field, and other commands stay as written even when they have responses.
void TestLabCapture::responsesAreRewrittenInPlace_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("rewritten");

    const QString head = QStringLiteral("# a comment\ninstruction 1 on R1: i\n");
    QTest::newRow("a response replaces the old one")
            << head + "command 7: show x\nprompt: #\nresponse:\n| old\n| lines\nnext prompt: #\n"
            << "new\n\n  indented"
            << head
                    + "command 7: show x\nprompt: #\nresponse:\n| new\n|\n|   indented\n"
                      "next prompt: #\n";
    QTest::newRow("a response is added after the prompt") << head
                    + "command 7: show x\nprompt: #\nnext prompt: #\ncommand 8: y\nprompt: #\n"
                      "next prompt: #\n"
                                                          << "out"
                                                          << head
                    + "command 7: show x\nprompt: #\nresponse:\n| out\nnext prompt: #\n"
                      "command 8: y\nprompt: #\nnext prompt: #\n";
    QTest::newRow("a command with colons in it")
            << head + "command 7: ping 2001:db8:2::10\nprompt: #\nnext prompt: #\n"
            << "out"
            << head
                    + "command 7: ping 2001:db8:2::10\nprompt: #\nresponse:\n| out\n"
                      "next prompt: #\n";
    QTest::newRow("no response drops the field")
            << head + "command 7: end\nprompt: (config)#\nresponse: old\nnext prompt: #\n"
            << "nill" << head + "command 7: end\nprompt: (config)#\nnext prompt: #\n";
    QTest::newRow("other commands stay as written") << head
                    + "command 6: show y\nprompt: #\nresponse:\n| kept\nnext prompt: #\n"
                      "command 7: show x\nprompt: #\nnext prompt: #\n"
                                                    << "out"
                                                    << head
                    + "command 6: show y\nprompt: #\nresponse:\n| kept\nnext prompt: #\n"
                      "command 7: show x\nprompt: #\nresponse:\n| out\nnext prompt: #\n";
}

void TestLabCapture::responsesAreRewrittenInPlace()
{
    QFETCH(QString, source);
    QFETCH(QString, response);
    QFETCH(QString, rewritten);
    // Responses are looked up by the command key as a string.
    const QString result = rewriteResponses(source, {{QStringLiteral("7"), response}});
    QCOMPARE(result, rewritten);
    // What the rewritten source says is what was captured.
    LabContent content;
    QCOMPARE(parseLabSource(QStringLiteral("lab 1: L\nsublab 1: S\n") + result,
                     QStringLiteral("t.lab"), &content),
            QStringList());
    // Only command 7 is compared with the response, whose line breaks the parser returns as CRLF.
    for (const LabCommand &command : content.labs[0].sublabs[0].instructions[0].commands)
        if (command.key == QLatin1String("7"))
            QCOMPARE(command.response,
                    QString(response).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// allowed says whether the capture may run a shell command at all; observes says whether the
// command only shows state. The ip and bridge commands that change state are allowed but do not
// observe. Other programs, command separators and substitutions are refused.
void TestLabCapture::shellCommandsAreLimited_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("observes");

    QTest::newRow("bridge vlan show") << "bridge vlan show" << true << true;
    QTest::newRow("ip link add") << "ip link add br0 type bridge vlan_filtering 1" << true << false;
    QTest::newRow("bridge vlan add")
            << "bridge vlan add dev eth1 vid 10 pvid untagged" << true << false;
    QTest::newRow("ip -br address") << "ip -br address" << true << true;
    QTest::newRow("ping") << "ping 192.168.10.20" << true << true;
    QTest::newRow("another program") << "rm -rf /" << false << false;
    QTest::newRow("shell syntax") << "ip link set eth0 up; reboot" << false << false;
    QTest::newRow("substitution") << "ip link set $(id) up" << false << false;
}

void TestLabCapture::shellCommandsAreLimited()
{
    QFETCH(QString, command);
    QFETCH(bool, allowed);
    QFETCH(bool, observes);
    QCOMPARE(shellCommandAllowed(command), allowed);
    QCOMPARE(commandObserves(command, true), observes);
}

void TestLabCapture::twoRoutersAreCapturedEndToEnd()
{
    const QString why = captureUnavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the end-to-end capture needs root, network namespaces "
                                        "(ip netns) and the routing suite: %1")
                                 .arg(why)));
    // The topology gives full addresses. The setup configures R1, while R2 is configured by its
    // instruction, whose command 7 carries a stale response that must be replaced.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("diagrams")));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("diagrams/two.topo")),
            QByteArray("title: Two routers\nrouter R1 at 0 1\nrouter R2 at 4 1\n"
                       "lan LAN1 at 0 3: Office\nlink R1 eth0 10.1.12.1/24 -- R2 eth0 "
                       "10.1.12.2/24: 10.1.12.0/24\nlink R1 eth1 192.168.1.1/24 -- LAN1 "
                       "eth0 192.168.1.10/24\n")));
    const QString lab = folder.filePath(QStringLiteral("01-two.lab"));
    QVERIFY(writeFile(lab,
            QByteArray("lab 1: L\nsublab 1: Static route\ndiagram: diagrams/two.png\n"
                       "setup R1:\n| interface eth0\n|  ip address 10.1.12.1/24\n| exit\n"
                       "| interface eth1\n|  ip address 192.168.1.1/24\n| exit\n"
                       "instruction 1 on R2: i\n"
                       "command 1: enable\nprompt: >\nnext prompt: #\n"
                       "command 2: configure terminal\nprompt: #\nnext prompt: (config)#\n"
                       "command 3: interface eth0\nprompt: (config)#\nnext prompt: (config-if)#\n"
                       "command 4: ip address 10.1.12.2/24\nprompt: (config-if)#\n"
                       "next prompt: (config-if)#\n"
                       "command 5: exit\nprompt: (config-if)#\nnext prompt: (config)#\n"
                       "command 6: ip route 192.168.1.0/24 10.1.12.1\nprompt: (config)#\n"
                       "next prompt: (config)#\n"
                       "command 7: end\nprompt: (config)#\nresponse: stale\nnext prompt: #\n"
                       "instruction 2 on R1: j\n"
                       "command 80: enable\nprompt: >\nnext prompt: #\n"
                       "command 8: show running-config\nprompt: #\nnext prompt: #\n"
                       "instruction 3 on R2: k\n"
                       "command 9: show ip route static\nprompt: #\nnext prompt: #\n")));

    // Runs the content tool's capture-labs command on the folder with the prefix lct plus this
    // process's ID. Error output is merged into one log, which is shown on failure, and four
    // minutes are allowed.
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(VORNPRO_CONTENT_TOOL),
            {QStringLiteral("capture-labs"), folder.path(), QStringLiteral("--prefix"),
                    QStringLiteral("lct%1").arg(getpid())});
    QVERIFY(tool.waitForFinished(240000));
    const QString log = QString::fromLocal8Bit(tool.readAll());
    QVERIFY2(tool.exitCode() == 0, qPrintable(log));

    LabContent content;
    // The tool rewrites the lab in place, so the rewritten file must still parse without errors.
    QCOMPARE(parseLabSource(QString::fromUtf8(readFile(lab)), lab, &content), QStringList());
    // Command keys are strings, so command 80 is stored apart from command 8.
    QMap<QString, QString> responses;
    for (const LabInstruction &instruction : content.labs[0].sublabs[0].instructions)
        for (const LabCommand &command : instruction.commands)
            responses.insert(command.key, command.response);
    // Configuration commands print nothing; the old response is gone.
    for (const char *key : {"1", "2", "3", "4", "5", "6", "7"})
        QCOMPARE(responses.value(QLatin1String(key)), QStringLiteral("nill"));
    // R1's setup, under its own host name.
    const QString running = responses.value(QStringLiteral("8"));
    // Captured output reaches the source with CRLF line ends. R1's running configuration must show
    // its host name and setup, and the suite's version line must have been normalised away.
    QVERIFY2(running.contains(QStringLiteral("hostname R1\r\n")), qPrintable(running));
    QVERIFY2(running.contains(QStringLiteral("interface eth1\r\n ip address 192.168.1.1/24")),
            qPrintable(running));
    QVERIFY2(!running.contains(QStringLiteral("frr version")), qPrintable(running));
    // The route R2 was given, in R2's own route table.
    const QString routes = responses.value(QStringLiteral("9"));
    // The route's uptime reads 00:01:05 because normalisation has replaced the real value.
    QVERIFY2(routes.contains(QStringLiteral("S>* 192.168.1.0/24 [1/0] via 10.1.12.1, eth0, "
                                            "weight 1, 00:01:05")),
            qPrintable(routes));

    // Nothing of the run is left behind.
    QProcess namespaces;
    // No namespace with this run's prefix may remain, and neither may R1's run folder under the
    // routing suite's run directory.
    namespaces.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")});
    QVERIFY(namespaces.waitForFinished(10000));
    QVERIFY(!QString::fromLocal8Bit(namespaces.readAll())
                     .contains(QStringLiteral("lct%1-").arg(getpid())));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/var/run/frr/lct%1-R1").arg(getpid())));
}

QTEST_MAIN(TestLabCapture)
#include "tst_labcapture.moc"
