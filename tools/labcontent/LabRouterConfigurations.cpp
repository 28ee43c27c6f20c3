/*
 * Gathers, for each routing device of each sublab, the configuration a router is given: its setup
 * lines first, then the commands its instructions type in configuration mode. A vtysh-based parser
 * then checks all of these texts in one call. Each collected line keeps its origin in a parallel
 * list, so a problem the parser reports by line number leads back to the setup or command it came
 * from.
 */
#include "LabRouterConfigurations.h"

#include "LabPictures.h"
#include "RouterConfigCheck.h"

namespace vornpro::labcontent {

namespace {

bool isConfigurationPrompt(const QString &prompt)
{
    // Configuration prompts begin "(config", as in "(config)#" or "(config-if)#".
    return prompt.startsWith(QLatin1String("(config"));
}

bool leavesConfiguration(const LabCommand &command)
{
    const QString text = command.command.trimmed().toLower();
    // "end" leaves from any mode, but "exit" leaves only from "(config)#"; an "exit" typed at a
    // sub-mode prompt such as "(config-if)#" is kept as a configuration line.
    return text == QLatin1String("end")
            || (text == QLatin1String("exit") && command.comprompt == QLatin1String("(config)#"));
}

QStringList routingDevices(const Sublab &sublab, const QMap<QString, NetworkDiagram> &topologies)
{
    QStringList devices;
    const QString topology = captureTopologyName(sublab);
    // With a parsed topology, only the nodes that run routing count; otherwise every instruction
    // device does, in first-use order.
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
                // lines and origins grow together, one origin per line, which the check below
                // relies on to map a line number back.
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
                // A device that gets no lines is left out, so it is never sent to the parser.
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
    const content::RouterConfigCheck parser(vtysh);
    // A missing parser marks the check as skipped, with a note, rather than reporting an error.
    if (!parser.available()) {
        check.skipped = true;
        check.note = QStringLiteral("%1 is not installed (Debian package frr): the router "
                                    "configuration commands were not checked")
                             .arg(vtysh);
        return check;
    }
    if (configurations.isEmpty())
        return check;

    QStringList texts;
    for (const RouterConfiguration &configuration : configurations)
        texts << configuration.lines.join(QLatin1Char('\n'));
    // One call for all texts; its results are indexed like configurations.
    const QList<QList<content::RouterConfigProblem>> found = parser.checkAll(texts);
    for (qsizetype c = 0; c < configurations.size(); ++c) {
        const RouterConfiguration &configuration = configurations[c];
        for (const content::RouterConfigProblem &problem : found[c]) {
            // The parser numbers lines from 1; a number outside the text is reported against vtysh
            // as a failure of the check itself.
            const int l = problem.line - 1;
            if (l < 0 || l >= configuration.lines.size()) {
                check.problems.append({LabProblem::Error, vtysh,
                        QStringLiteral("the configuration check failed: %1").arg(problem.message)});
                continue;
            }
            check.problems.append({LabProblem::Error, configuration.origins[l],
                    QStringLiteral("%1 (%2 in \"%3\") does not take \"%4\": %5")
                            .arg(vtysh, configuration.device, configuration.sublab,
                                    configuration.lines[l].trimmed(), problem.message)});
        }
    }
    return check;
}

} // namespace vornpro::labcontent
