/*
 * Captures a sublab by typing its commands into real consoles. captureSublab builds a Capture,
 * whose prepare step builds the network, runs each setup's shell lines, starts the routing daemons
 * and loads configurations; typeEverything then walks the instructions and their commands in
 * order. Each command goes to its device's console, opened on first use and kept in m_devices, so
 * modes carry over; prompts are checked before and after it, and the normalised output is stored
 * under the command's key. m_dirty records that the network may have changed, so the next
 * observing command first waits in settle.
 */
#include "LabCapture.h"

#include "CaptureNetwork.h"
#include "CaptureOutput.h"
#include "DeviceConsole.h"

#include "labs/exercise/LabExercise.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <map>
#include <memory>

namespace vornpro::labcontent {

namespace {

// The comprompt value that marks a selection in a switch's start-up menu rather than a typed
// prompt.
const QString NullPrompt = QStringLiteral("Null");

// What a router shows about the state of its protocols: the same text for a few seconds,
// without a state that is on its way somewhere else, means the network has settled.
const QStringList settleQueries = {QStringLiteral("show ip route"),
        QStringLiteral("show ipv6 route"), QStringLiteral("show ip ospf neighbor"),
        QStringLiteral("show ip ospf interface"), QStringLiteral("show ipv6 ospf6 neighbor"),
        QStringLiteral("show ipv6 ospf6 interface"),
        QStringLiteral("show bgp ipv4 unicast summary"),
        QStringLiteral("show bgp ipv6 unicast summary"), QStringLiteral("show isis neighbor"),
        QStringLiteral("show bfd peers brief")};
constexpr int SettledForMs = 12000;
// IS-IS holds back a new link-state packet for up to its generation interval (30 s) after the
// last one, which no show reveals: with IS-IS neighbours the network waits longer.
constexpr int SettledWithIsisForMs = 35000;

// Whole words anywhere in the joined output: one OSPF neighbour in "ExStart" or one BGP peer in
// "Connect" keeps the network unsettled.
bool inTransition(const QString &state)
{
    static const QRegularExpression passing(QStringLiteral(
            R"(\b(Init|init|ExStart|Exchange|Loading|Waiting|Connect|OpenSent|OpenConfirm|Initializing)\b)"));
    return passing.match(state).hasMatch();
}

// A line whose third field is 1 or 2 and whose fourth is "Up" is taken as an IS-IS neighbour,
// which raises the steady time from 12 s to 35 s.
bool runsIsis(const QString &state)
{
    static const QRegularExpression neighbour(
            QStringLiteral(R"(^\s*\S+\s+\S+\s+[12]\s+Up\s)"), QRegularExpression::MultilineOption);
    return neighbour.match(state).hasMatch();
}

// Lower-cased and blank-skipping: "  Show ip route" gives "show"; an empty command gives an empty
// word.
QString firstWord(const QString &command)
{
    return command.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
}

// Moving between modes, saving and terminal settings do not mark the network changed: "configure
// terminal" leaves m_dirty alone, while "interface eth0" sets it.
bool leavesNetworkAlone(const QString &command, bool shell)
{
    static const QStringList words = {QStringLiteral("enable"), QStringLiteral("disable"),
            QStringLiteral("configure"), QStringLiteral("end"), QStringLiteral("exit"),
            QStringLiteral("write"), QStringLiteral("copy"), QStringLiteral("terminal")};
    return commandObserves(command, shell) || words.contains(firstWord(command));
}

struct DeviceState
{
    std::unique_ptr<DeviceConsole> console;
    bool shell = false;
};

class Capture
{
public:
    Capture(const Sublab &sublab, const NetworkDiagram &topology, const CaptureOptions &options)
        : m_sublab(sublab)
        , m_topology(topology)
        , m_options(options)
        , m_network(options.prefix, options.workFolder)
    {
        m_result.sublab = sublab.name;
        m_names = {options.workFolder, m_network.namespacePrefix()};
    }

    // The consoles are closed, each hanging up its session, before the network they run in is torn
    // down.
    ~Capture()
    {
        m_devices.clear();
        m_network.tearDown();
    }

    SublabCapture run()
    {
        // The result is returned either way; a non-empty failure tells that the commands stopped
        // early.
        if (prepare())
            typeEverything();
        return m_result;
    }

private:
    // Stores the message and returns false, so each caller can return it directly; every caller
    // stops right after, so the first failure is the one kept.
    bool fail(const QString &message)
    {
        m_result.failure = message;
        return false;
    }

    void log(const QString &line)
    {
        if (m_options.log) {
            *m_options.log << line << '\n';
            m_options.log->flush();
        }
    }

    // The order matters: the topology must exist before setup lines run in it, and the daemons
    // must run before configurations are loaded. m_dirty is set so the first observing command
    // waits for the network to settle.
    bool prepare()
    {
        QString error;
        if (!m_network.build(m_topology, &error))
            return fail(error);
        for (const DeviceSetup &setup : m_sublab.setups) {
            for (const QString &line : setup.shellLines()) {
                if (!shellCommandAllowed(line))
                    return fail(QStringLiteral("%1: setup of %2: \"%3\" is not a command the "
                                               "capture runs")
                                        .arg(setup.origin, setup.device, line));
                // Split on blanks with no quoting, which is enough because shellCommandAllowed has
                // already ruled out shell syntax.
                if (!m_network.run(setup.device, line.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                            nullptr, &error))
                    return fail(QStringLiteral("%1: %2").arg(setup.origin, error));
            }
        }
        for (const QString &router : m_network.routingNodes()) {
            log(QStringLiteral("  starting the routing daemons of %1").arg(router));
            if (!m_network.startRouting(router, &error))
                return fail(error);
        }
        for (const DeviceSetup &setup : m_sublab.setups) {
            const QStringList lines = setup.configurationLines();
            if (lines.isEmpty())
                continue;
            if (!m_network.routingNodes().contains(setup.device))
                return fail(QStringLiteral("%1: %2 runs no routing suite to take the "
                                           "configuration (only \"$ \" lines)")
                                    .arg(setup.origin, setup.device));
            if (!m_network.configure(setup.device, lines, &error))
                return fail(QStringLiteral("%1: %2").arg(setup.origin, error));
        }
        m_dirty = true;
        return true;
    }

    bool typeEverything()
    {
        // Stops at the first command that fails; later commands get no response.
        for (const LabInstruction &instruction : m_sublab.instructions) {
            for (const LabCommand &command : instruction.commands) {
                if (!typeCommand(instruction.device, command))
                    return false;
            }
        }
        return true;
    }

    // The console of a device, opened at its first command: a routing device's command line
    // starts privileged, and is taken back to user mode when the lab starts it there.
    DeviceState *openConsole(const QString &device, const LabCommand &first, QString *error)
    {
        // An open console is returned as it is; first only matters when the console is opened.
        auto found = m_devices.find(device);
        if (found != m_devices.end())
            return &found->second;
        const DiagramNode *node = m_topology.node(device);
        if (!node) {
            *error = QStringLiteral("%1 is not in the topology").arg(device);
            return nullptr;
        }
        DeviceState state;
        state.shell = !node->runsRouting();
        if (state.shell && !isSwitchWithoutHostName(device)) {
            *error = QStringLiteral("%1 has a shell, whose prompt the console shows only for "
                                    "S1 and S3 (without host name)")
                             .arg(device);
            return nullptr;
        }
        state.console = std::make_unique<DeviceConsole>();
        const QStringList argv
                = state.shell ? m_network.shellConsole(device) : m_network.routingConsole(device);
        if (!state.console->start(argv, m_network.consoleEnvironment(), error))
            return nullptr;
        // The routing console starts privileged, so a lab whose first prompt is ">" gets "disable"
        // typed first.
        if (!state.shell && first.comprompt == QLatin1String(">")) {
            ConsoleReply reply;
            if (!state.console->type(QStringLiteral("disable"), &reply, error))
                return nullptr;
        }
        // A console is stored only after it started and reached the expected mode.
        return &m_devices.emplace(device, std::move(state)).first->second;
    }

    QString shownPrompt(const DeviceState &state) const
    {
        const QString prompt = state.console->prompt();
        // Routing prompts are compared by mode only: "R1(config)#" gives "(config)#".
        return state.shell ? prompt : promptMode(prompt);
    }

    bool typeCommand(const QString &device, const LabCommand &command)
    {
        const QString where = QStringLiteral("%1: command %2 \"%3\" on %4")
                                      .arg(command.origin, command.key, command.command, device);
        QString error;
        // Taken before openConsole, which inserts the device.
        const bool opening = !m_devices.count(device);
        DeviceState *state = openConsole(device, command, &error);
        if (!state)
            return fail(QStringLiteral("%1: %2").arg(where, error));
        // Valid only as a device's first command; its empty output is stored as "nill".
        if (command.comprompt == NullPrompt) {
            // The switch's start-up menu: choosing its command line opens the console.
            if (!opening)
                return fail(QStringLiteral("%1: a menu selection (prompt Null) only opens a "
                                           "device's console")
                                    .arg(where));
            return record(command, QString(), *state, where);
        }
        if (shownPrompt(*state) != command.comprompt)
            return fail(QStringLiteral("%1: the lab expects the prompt %2 before it, the device "
                                       "shows %3")
                                .arg(where, command.comprompt, state->console->prompt()));
        if (state->shell && !shellCommandAllowed(command.command))
            return fail(QStringLiteral("%1: not a command the capture types into a shell (ip, "
                                       "bridge, ping, traceroute, without shell syntax)")
                                .arg(where));
        // Only an observing command settles the network, and only if something changed since the
        // last settle. Observing commands never set m_dirty, because leavesNetworkAlone includes
        // them.
        if (commandObserves(command.command, state->shell) && m_dirty) {
            settle();
            m_dirty = false;
        }
        if (!leavesNetworkAlone(command.command, state->shell))
            m_dirty = true;
        log(QStringLiteral("  %1 %2").arg(
                state->shell ? state->console->prompt() : device, command.command));

        DeviceConsole::Typing how;
        const QString word = firstWord(command.command);
        // ping is stopped after four replies or 9 s; traceroute gets Ctrl+C after 60 s and fails
        // after 120 s.
        if (word == QLatin1String("ping")) {
            how.stopLineMark = QStringLiteral("icmp_seq=");
            how.stopAfterLines = 4;
            how.stopAfterMs = 9000;
        } else if (word == QLatin1String("traceroute")) {
            how.timeoutMs = 120000;
            how.stopAfterMs = 60000;
        }
        ConsoleReply reply;
        if (!state->console->type(command.command, &reply, &error, how))
            return fail(QStringLiteral("%1: %2").arg(where, error));
        // Matched only at a line start and only for routing consoles; a shell's error text is
        // recorded as output.
        static const QRegularExpression refused(
                QStringLiteral(R"(^% (Unknown command|Command incomplete|Ambiguous command))"),
                QRegularExpression::MultilineOption);
        if (!state->shell && refused.match(reply.output).hasMatch())
            return fail(QStringLiteral("%1: the device refuses it: %2")
                                .arg(where, reply.output.trimmed()));
        return record(command, reply.output, *state, where);
    }

    bool record(const LabCommand &command, const QString &output, const DeviceState &state,
            const QString &where)
    {
        if (shownPrompt(state) != command.resprompt)
            return fail(QStringLiteral("%1: the lab expects the prompt %2 after it, the device "
                                       "shows %3")
                                .arg(where, command.resprompt, state.console->prompt()));
        // An empty normalised output is stored as "nill".
        const QString text = normaliseCapturedOutput(output, m_names);
        m_result.responses.insert(command.key, text.isEmpty() ? QStringLiteral("nill") : text);
        return true;
    }

    // Waits until no router has a neighbour or session on its way up and nothing they show
    // has changed for a while.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer steady;
        steady.start();
        QString last;
        // Polls every 500 ms. Any change, or any state in transition, restarts the steady clock;
        // 12 s unchanged (35 s with IS-IS) counts as settled. A stop request ends the wait without
        // a note.
        while (!DeviceConsole::stopRequested()) {
            QString now;
            for (const QString &router : m_network.routingNodes())
                now += normaliseCapturedOutput(m_network.query(router, settleQueries), m_names);
            if (now != last || inTransition(now)) {
                last = now;
                steady.restart();
            } else if (steady.elapsed() >= (runsIsis(now) ? SettledWithIsisForMs : SettledForMs)) {
                log(QStringLiteral("  (settled after %1 s)").arg(clock.elapsed() / 1000));
                return;
            }
            // Running into the time-out only adds a note, such as "within 150 s" for 150000 ms,
            // and the capture goes on.
            if (clock.elapsed() > m_options.settleTimeoutMs) {
                m_result.notes << QStringLiteral("the network did not settle within %1 s")
                                          .arg(m_options.settleTimeoutMs / 1000);
                return;
            }
            QThread::msleep(500);
        }
    }

    const Sublab &m_sublab;
    const NetworkDiagram &m_topology;
    const CaptureOptions &m_options;
    CaptureNetwork m_network;
    CaptureNames m_names;
    std::map<QString, DeviceState> m_devices;
    SublabCapture m_result;
    bool m_dirty = false;
};

} // namespace

// Outside a shell only show, ping and traceroute observe. In a shell, "ip route show" observes,
// while "ip link set dev x up" does not, because any word of the command may be a changing one.
bool commandObserves(const QString &command, bool shell)
{
    static const QStringList looking
            = {QStringLiteral("show"), QStringLiteral("ping"), QStringLiteral("traceroute")};
    const QString word = firstWord(command);
    if (looking.contains(word))
        return true;
    if (!shell || (word != QLatin1String("ip") && word != QLatin1String("bridge")))
        return false;
    static const QStringList changing = {QStringLiteral("add"), QStringLiteral("del"),
            QStringLiteral("delete"), QStringLiteral("set"), QStringLiteral("change"),
            QStringLiteral("replace"), QStringLiteral("flush"), QStringLiteral("append")};
    for (const QString &part : command.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (changing.contains(part))
            return false;
    return true;
}

bool shellCommandAllowed(const QString &command)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9 ._:/,=+@-]+$)"));
    static const QStringList programs = {QStringLiteral("ip"), QStringLiteral("bridge"),
            QStringLiteral("ping"), QStringLiteral("traceroute"), QStringLiteral("sysctl")};
    return plain.match(command).hasMatch() && programs.contains(firstWord(command));
}

SublabCapture captureSublab(
        const Sublab &sublab, const NetworkDiagram &topology, const CaptureOptions &options)
{
    // The Capture lives only for this call; its destructor tears the network down once the result
    // has been returned.
    Capture capture(sublab, topology, options);
    return capture.run();
}

} // namespace vornpro::labcontent
