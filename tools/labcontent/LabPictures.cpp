#include "LabPictures.h"

#include "GifWriter.h"
#include "LabLogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vornpro::labcontent {

// Shared with checkPictureFiles and with the replay, which looks for the logo under this name
// beside the database.
const QString LogoFileName = QStringLiteral("simulator-logo.gif");

namespace {

// Relative folder, used below the source folder for the .topo files and below the output folder
// for the PNGs.
const QString DiagramFolder = QStringLiteral("diagrams");

} // namespace

QString diagramPath(const QString &name)
{
    // Example: "r3" gives "diagrams/r3.png", the exact text a sublab's diagram field must hold for
    // checkDiagrams to tie it to topology r3.
    return DiagramFolder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QMap<QString, NetworkDiagram> readTopologies(const QString &sourceFolder, QStringList *errors)
{
    QMap<QString, NetworkDiagram> topologies;
    const QDir dir(QDir(sourceFolder).filePath(DiagramFolder));
    const QStringList files = dir.entryList({QStringLiteral("*.topo")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        // An unreadable file is reported and skipped; the other files are still read.
        if (!file.open(QIODevice::ReadOnly)) {
            *errors << QStringLiteral("%1: cannot be read").arg(file.fileName());
            continue;
        }
        NetworkDiagram diagram;
        const QStringList problems
                = parseNetworkDiagram(QString::fromUtf8(file.readAll()), file.fileName(), &diagram);
        *errors << problems;
        // A diagram with any parse problem stays out of the map, so later checks treat its sublabs
        // as having no topology rather than checking them against a partial diagram.
        if (problems.isEmpty())
            topologies.insert(QFileInfo(name).completeBaseName(), diagram);
    }
    return topologies;
}

QList<LabProblem> checkDiagrams(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies)
{
    // Reverse map from the drawn PNG path to the topology name, so a sublab's diagram text can be
    // looked up directly.
    QMap<QString, QString> byPath;
    for (auto it = topologies.cbegin(); it != topologies.cend(); ++it)
        byPath.insert(diagramPath(it.key()), it.key());
    QList<LabProblem> problems;
    for (const Lab &lab : content.labs) {
        for (const Sublab &sublab : lab.sublabs) {
            // "nill" marks a sublab without a diagram: it gets neither a warning nor a device
            // check.
            if (sublab.diagram == QLatin1String("nill"))
                continue;
            if (!byPath.contains(sublab.diagram)) {
                problems.append({LabProblem::Warning, sublab.origin,
                        QStringLiteral("diagram \"%1\" is not drawn from a topology source "
                                       "(diagrams/<name>.topo for diagrams/<name>.png): "
                                       "the picture has to be supplied by hand")
                                .arg(sublab.diagram)});
                // Without a topology there are no device names to compare, so the device check is
                // skipped for this sublab.
                continue;
            }
            const QStringList devices
                    = topologies.value(byPath.value(sublab.diagram)).deviceNames();
            // A missing device is reported once per sublab, at the first instruction that names
            // it, however many instructions use it.
            QStringList reported;
            for (const LabInstruction &instruction : sublab.instructions) {
                if (devices.contains(instruction.device) || reported.contains(instruction.device))
                    continue;
                reported << instruction.device;
                problems.append({LabProblem::Error, instruction.origin,
                        QStringLiteral("device \"%1\" is not in the diagram %2")
                                .arg(instruction.device, sublab.diagram)});
            }
        }
    }
    return problems;
}

QString captureTopologyName(const Sublab &sublab)
{
    // An explicit topology field wins over anything the diagram path suggests.
    if (!sublab.topology.isEmpty())
        return sublab.topology;
    const QString prefix = DiagramFolder + QLatin1Char('/');
    // Example: "diagrams/r3.png" gives "r3"; "pics/r3.png" or "nill" gives an empty name.
    if (sublab.diagram.startsWith(prefix) && sublab.diagram.endsWith(QLatin1String(".png")))
        return QFileInfo(sublab.diagram).completeBaseName();
    return {};
}

QList<LabProblem> checkCaptureTopologies(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies)
{
    QList<LabProblem> problems;
    for (const Lab &lab : content.labs) {
        for (const Sublab &sublab : lab.sublabs) {
            // The instruction devices, without duplicates and in first-use order; setups are
            // checked against these when no parsed topology applies.
            QStringList devices;
            for (const LabInstruction &instruction : sublab.instructions)
                if (!devices.contains(instruction.device))
                    devices << instruction.device;
            if (!sublab.topology.isEmpty()) {
                if (!topologies.contains(sublab.topology)) {
                    problems.append({LabProblem::Error, sublab.origin,
                            QStringLiteral("topology \"%1\" has no source %2/%1.topo")
                                    .arg(sublab.topology, DiagramFolder)});
                    // An unknown topology also skips the setup check for this sublab.
                    continue;
                }
                const QStringList known = topologies.value(sublab.topology).deviceNames();
                for (const QString &device : std::as_const(devices))
                    if (!known.contains(device))
                        problems.append({LabProblem::Error, sublab.origin,
                                QStringLiteral("device \"%1\" is not in the topology %2")
                                        .arg(device, sublab.topology)});
            }
            // When the name found has a parsed topology, a setup may name any of its devices, not
            // only those the instructions use.
            const QString name = captureTopologyName(sublab);
            if (topologies.contains(name))
                devices = topologies.value(name).deviceNames();
            for (const DeviceSetup &setup : sublab.setups)
                if (!devices.contains(setup.device))
                    problems.append({LabProblem::Error, setup.origin,
                            QStringLiteral("setup for \"%1\", which is not a device of the "
                                           "sublab")
                                    .arg(setup.device)});
        }
    }
    return problems;
}

QList<LabProblem> checkPictureFiles(const LabContent &content, const QString &folder)
{
    const QDir dir(folder);
    QList<LabProblem> problems;
    for (const Lab &lab : content.labs) {
        for (const Sublab &sublab : lab.sublabs) {
            if (sublab.diagram != QLatin1String("nill")
                    && !QFileInfo(dir.filePath(sublab.diagram)).isFile())
                problems.append({LabProblem::Warning, sublab.origin,
                        QStringLiteral("diagram \"%1\" is not in %2")
                                .arg(sublab.diagram, QDir::toNativeSeparators(folder))});
        }
    }
    // The logo is checked once for the folder, not once per sublab.
    if (!QFileInfo(dir.filePath(LogoFileName)).isFile())
        problems.append({LabProblem::Warning, QDir::toNativeSeparators(folder),
                QStringLiteral("the logo %1 is missing").arg(LogoFileName)});
    return problems;
}

QStringList writeLabPictures(
        const QMap<QString, NetworkDiagram> &topologies, const QString &outFolder)
{
    QStringList failed;
    const QDir out(outFolder);
    // The folder is created only when there is something to draw. If creating it fails, that is
    // recorded and each diagram is still tried, so each failing save adds its own path.
    if (!topologies.isEmpty() && !out.mkpath(DiagramFolder))
        failed << out.filePath(DiagramFolder);
    for (auto it = topologies.cbegin(); it != topologies.cend(); ++it) {
        const QString path = out.filePath(diagramPath(it.key()));
        if (!renderNetworkDiagram(it.value()).save(path, "PNG"))
            failed << path;
    }
    const QString logo = out.filePath(LogoFileName);
    // The logo is written as a GIF even when there are no topologies.
    if (!content::writeGif(renderLabLogo(), logo))
        failed << logo;
    return failed;
}

} // namespace vornpro::labcontent
