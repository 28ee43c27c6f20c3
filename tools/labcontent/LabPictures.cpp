#include "LabPictures.h"

#include "GifWriter.h"
#include "LabLogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vornpro::labcontent {

const QString LogoFileName = QStringLiteral("simulator-logo.gif");

namespace {

const QString DiagramFolder = QStringLiteral("diagrams");

} // namespace

QString diagramPath(const QString &name)
{
    return DiagramFolder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QMap<QString, NetworkDiagram> readTopologies(const QString &sourceFolder, QStringList *errors)
{
    QMap<QString, NetworkDiagram> topologies;
    const QDir dir(QDir(sourceFolder).filePath(DiagramFolder));
    const QStringList files = dir.entryList({QStringLiteral("*.topo")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *errors << QStringLiteral("%1: cannot be read").arg(file.fileName());
            continue;
        }
        NetworkDiagram diagram;
        const QStringList problems
                = parseNetworkDiagram(QString::fromUtf8(file.readAll()), file.fileName(), &diagram);
        *errors << problems;
        if (problems.isEmpty())
            topologies.insert(QFileInfo(name).completeBaseName(), diagram);
    }
    return topologies;
}

QList<LabProblem> checkDiagrams(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies)
{
    QMap<QString, QString> byPath;
    for (auto it = topologies.cbegin(); it != topologies.cend(); ++it)
        byPath.insert(diagramPath(it.key()), it.key());
    QList<LabProblem> problems;
    for (const Lab &lab : content.labs) {
        for (const Sublab &sublab : lab.sublabs) {
            if (sublab.diagram == QLatin1String("nill"))
                continue;
            if (!byPath.contains(sublab.diagram)) {
                problems.append({LabProblem::Warning, sublab.origin,
                        QStringLiteral("diagram \"%1\" is not drawn from a topology source "
                                       "(diagrams/<name>.topo for diagrams/<name>.png): "
                                       "the picture has to be supplied by hand")
                                .arg(sublab.diagram)});
                continue;
            }
            const QStringList devices
                    = topologies.value(byPath.value(sublab.diagram)).deviceNames();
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
    if (!topologies.isEmpty() && !out.mkpath(DiagramFolder))
        failed << out.filePath(DiagramFolder);
    for (auto it = topologies.cbegin(); it != topologies.cend(); ++it) {
        const QString path = out.filePath(diagramPath(it.key()));
        if (!renderNetworkDiagram(it.value()).save(path, "PNG"))
            failed << path;
    }
    const QString logo = out.filePath(LogoFileName);
    if (!content::writeGif(renderLabLogo(), logo))
        failed << logo;
    return failed;
}

} // namespace vornpro::labcontent
