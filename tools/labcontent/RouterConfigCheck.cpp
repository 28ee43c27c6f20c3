/*
 * Builds, for each sublab and routing device, the configuration lines the lab would put on that
 * device, and checks all of them with one run of vtysh. checkRouterConfigurations takes the list
 * from collectRouterConfigurations and writes every configuration into one temporary file. It
 * keeps a map from each file line back to its configuration and line. The parser's "line N: % ..."
 * complaints become errors at the origin of the line they name.
 */
#include "RouterConfigCheck.h"

#include "LabPictures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vornpro::labcontent {

namespace {

// The prompt recorded on the command, such as "(config-if)#" or "(config)#".
bool isConfigurationPrompt(const QString &prompt)
{
    return prompt.startsWith(QLatin1String("(config"));
}

// The command is compared trimmed and lowercased. "exit" counts as leaving only at "(config)#"; at
// a deeper prompt such as "(config-if)#" it stays in the file.
bool leavesConfiguration(const LabCommand &command)
{
    const QString text = command.command.trimmed().toLower();
    return text == QLatin1String("end")
            || (text == QLatin1String("exit") && command.comprompt == QLatin1String("(config)#"));
}

// When the sublab's capture topology is among those read, only its routing nodes count, even if
// that leaves none. Otherwise every distinct instruction device counts, in order of first use,
// including the empty device of instructions without "on".
QStringList routingDevices(const Sublab &sublab, const QMap<QString, NetworkDiagram> &topologies)
{
    QStringList devices;
    const QString topology = captureTopologyName(sublab);
    if (topologies.contains(topology)) {
        for (const DiagramNode &node : topologies.value(topology).nodes)
            if (node.runsRouting())
                devices << node.name;
        return devices;
    }
    for (const LabInstruction &instruction : sublab.instructions)
        if (!devices.contains(instruction.device))
            devices << instruction.device;
    return devices;
}

} // namespace

QList<RouterConfiguration> collectRouterConfigurations(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies)
{
    QList<RouterConfiguration> configurations;
    for (const Lab &lab : content.labs) {
        for (const Sublab &sublab : lab.sublabs) {
            for (const QString &device : routingDevices(sublab, topologies)) {
                // Setup lines come first, then the typed configuration commands. origins gets one
                // entry per line, so both lists keep the same indexes.
                RouterConfiguration configuration {sublab.name, device, {}, {}};
                for (const DeviceSetup &setup : sublab.setups) {
                    if (setup.device != device)
                        continue;
                    for (const QString &line : setup.configurationLines()) {
                        configuration.lines << line;
                        configuration.origins << setup.origin;
                    }
                }
                for (const LabInstruction &instruction : sublab.instructions) {
                    if (instruction.device != device)
                        continue;
                    for (const LabCommand &command : instruction.commands) {
                        if (!isConfigurationPrompt(command.comprompt)
                                || leavesConfiguration(command))
                            continue;
                        configuration.lines << command.command;
                        configuration.origins << command.origin;
                    }
                }
                // Devices with nothing to configure are left out.
                if (!configuration.lines.isEmpty())
                    configurations << configuration;
            }
        }
    }
    return configurations;
}

ConfigurationCheck checkRouterConfigurations(
        const QList<RouterConfiguration> &configurations, const QString &vtysh)
{
    ConfigurationCheck check;
    // findExecutable searches PATH for a bare name. An empty result marks the check as skipped,
    // not as failed.
    const QString program = QStandardPaths::findExecutable(vtysh);
    if (program.isEmpty()) {
        check.skipped = true;
        check.note = QStringLiteral("%1 is not installed (Debian package frr): the router "
                                    "configuration commands were not checked")
                             .arg(vtysh);
        return check;
    }
    // With nothing to check, the result is empty and not marked skipped.
    if (configurations.isEmpty())
        return check;

    // One file for all of them, each closed with "end" so that the next starts at the top of
    // configuration mode: one run of the parser instead of one per device and sublab.
    QStringList file;
    // The index is the file line minus one, and the added "end" lines map to (-1, -1).
    QList<std::pair<int, int>> lineOwner; // file line (1-based) -> configuration, line
    for (int c = 0; c < configurations.size(); ++c) {
        for (int l = 0; l < configurations[c].lines.size(); ++l) {
            file << configurations[c].lines[l];
            lineOwner.append({c, l});
        }
        file << QStringLiteral("end");
        lineOwner.append({-1, -1});
    }
    // QTemporaryDir removes the folder and the file when it goes out of scope, after the parser
    // has run.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("labs.conf"));
    QFile out(path);
    if (!folder.isValid() || !out.open(QIODevice::WriteOnly)) {
        check.problems.append({LabProblem::Error, path,
                QStringLiteral("cannot write the configurations for %1").arg(vtysh)});
        return check;
    }
    out.write((file.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    out.close();

    QProcess parser;
    parser.setProcessChannelMode(QProcess::MergedChannels);
    parser.start(program, {QStringLiteral("-C"), QStringLiteral("-f"), path});
    // waitForFinished takes milliseconds, so this waits up to two minutes. It also returns false
    // when the program cannot start, and errorString then gives the reason.
    if (!parser.waitForFinished(120000)) {
        parser.kill();
        check.problems.append({LabProblem::Error, program,
                QStringLiteral("the configuration check did not finish: %1")
                        .arg(parser.errorString())});
        return check;
    }
    const QString output = QString::fromUtf8(parser.readAll());
    // MultilineOption makes ^ and $ match at each output line.
    static const QRegularExpression complaint(
            QStringLiteral(R"(^line (\d+): (% .*)$)"), QRegularExpression::MultilineOption);
    bool found = false;
    for (auto it = complaint.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int index = m.captured(1).toInt() - 1;
        // Complaints about lines outside the file or about an added "end" are ignored.
        const auto [c, l] = lineOwner.value(index, {-1, -1});
        if (c < 0)
            continue;
        found = true;
        const RouterConfiguration &configuration = configurations[c];
        // "% Unknown command[17]:  ip adress ..." loses its internal code number.
        QString message = m.captured(2);
        message.replace(QRegularExpression(QStringLiteral(R"(\[\d+\]:\s*)")), QStringLiteral(": "));
        check.problems.append({LabProblem::Error, configuration.origins[l],
                QStringLiteral("%1 (%2 in \"%3\") does not take \"%4\": %5")
                        .arg(vtysh, configuration.device, configuration.sublab,
                                configuration.lines[l].trimmed(), message)});
    }
    // A failing exit without any mapped complaint is reported with the whole output.
    if (!found && (parser.exitStatus() != QProcess::NormalExit || parser.exitCode() != 0))
        check.problems.append({LabProblem::Error, program,
                QStringLiteral("the configuration check failed: %1").arg(output.trimmed())});
    return check;
}

} // namespace vornpro::labcontent
