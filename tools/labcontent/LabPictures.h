#pragma once

#include "LabContent.h"
#include "LabContentCheck.h"
#include "NetworkDiagram.h"

#include <QMap>

namespace vornpro::labcontent {

// The topology sources of a lab source folder: "<folder>/diagrams/<name>.topo", by name.
// Read problems are appended to errors.
QMap<QString, NetworkDiagram> readTopologies(const QString &sourceFolder, QStringList *errors);

// The diagram path a sublab names for the topology called name.
QString diagramPath(const QString &name);

// Every device a sublab's instructions are done on is a device of its diagram, labelled with
// the same name, so that the learner finds in the picture what the device list offers (an
// error otherwise). A diagram that no topology source draws is a warning: the picture must
// then be supplied by hand.
QList<LabProblem> checkDiagrams(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies);

// The topology source a sublab's network is built from for the capture: its "topology" field,
// else the topology its diagram is drawn from; empty when it has neither.
QString captureTopologyName(const Sublab &sublab);

// A sublab's "topology" names a topology source, which shows every device of its
// instructions; every setup is for a device of that topology, or of the sublab when it has
// none (errors otherwise).
QList<LabProblem> checkCaptureTopologies(
        const LabContent &content, const QMap<QString, NetworkDiagram> &topologies);

// Draws every topology into "<outFolder>/diagrams/<name>.png" and the logo into
// "<outFolder>/simulator-logo.gif". Returns the files that could not be written.
QStringList writeLabPictures(
        const QMap<QString, NetworkDiagram> &topologies, const QString &outFolder);

// The pictures a lab database names, looked for the way the program finds them when the
// database lies in its working folder: the diagrams relative to folder, and the logo in it.
// Missing ones are warnings: the windows show a note in their place.
QList<LabProblem> checkPictureFiles(const LabContent &content, const QString &folder);

extern const QString LogoFileName;

} // namespace vornpro::labcontent
