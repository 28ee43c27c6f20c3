#pragma once

#include <QList>
#include <QString>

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

struct Sublab
{
    QString key;
    QString name;
    QString description;
    QString diagram = QStringLiteral("nill");
    QString cardText = QStringLiteral("nill");
    QString cardHeading = QStringLiteral("nill");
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
