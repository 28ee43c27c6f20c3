#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::labcontent {

// Lab content as the lab database holds it. Keys keep the text they were written with, so that
// a checker can tell "01" from 1 and report keys the program cannot hold. Entries remember
// where they came from (a source line, or a table row) for messages.
struct LabCommand
{
    QString key;
    QString command;
    QString response = QStringLiteral("nill");
    QString comprompt;
    QString resprompt;
    QString origin;
};

struct LabInstruction
{
    QString key;
    QString device;
    QString text;
    QList<LabCommand> commands;
    QString origin;
};

// How a device stands when a sublab begins, as earlier sublabs left it. Lines starting with
// "$ " are commands run in the device's shell (a switch's bridge, a router's extra links);
// the other lines are configuration of its routing suite. Read only by the capture and the
// configuration check; the lab database does not hold it.
struct DeviceSetup
{
    QString device;
    QString text;
    QString origin;

    QStringList configurationLines() const;
    QStringList shellLines() const;
};

struct Sublab
{
    QString key;
    QString name;
    QString description;
    QString diagram = QStringLiteral("nill");
    QString cardText = QStringLiteral("nill");
    QString cardHeading = QStringLiteral("nill");
    // The topology source (diagrams/<name>.topo) that the capture builds, when the sublab's
    // diagram is not drawn from it or it has none; empty: the diagram's own.
    QString topology;
    QList<DeviceSetup> setups;
    QList<LabInstruction> instructions;
    QString origin;
};

struct Lab
{
    QString key;
    QString name;
    QList<Sublab> sublabs;
    QString origin;
};

struct LabContent
{
    QList<Lab> labs;
};

} // namespace vornpro::labcontent
