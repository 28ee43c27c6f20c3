#pragma once

#include "RouterConfigCheck.h"
#include "SourceFile.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace vornpro::content {

// One exhibit picture, described in content/exhibits/<name>.txt:
//
//   kind: text | topology | cli
//   format: png | gif | jpeg
//   title: a caption drawn at the top
//   text:                      (kind text) the lines shown in a monospace font
//       ...
//   config R1:                 (kind cli, any number of blocks, in order) a router's
//       router ospf            configuration as "show running-config" prints it, drawn under
//        ospf router-id 1.1.1.1  "R1# show running-config"; checked by the routing suite's
//                              parser
//   show R2: show ip route     the output of a command, drawn under "R2# show ip route"
//       ...
//   note:                      plain text
//       ...
//   size: 640x360              (kind topology; optional)
//   router: R1 120 80 [caption] a router at x, y; the caption is written under it
//   host: PC1 40 200 [caption]  an end system
//   cloud: ISP 300 60 [caption] another network
//   link: R1 R2 [middle label] [| label at R1's end | label at R2's end]
//   zone: 20 40 300 200 Area 0  a dashed frame x, y, width, height with a label
//   note: 20 330 any text       free text at x, y
struct ExhibitSource
{
    QString name; // file base name
    QString path;
    QString kind;
    QString format;
    SourceRecord record;

    QString suffix() const
    {
        return format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    }
    // The exhibit's path relative to the working folder, as a question names it.
    QString relativePath() const { return QStringLiteral("exhibits/%1.%2").arg(name, suffix()); }
};

// One router's configuration in a cli exhibit: its config blocks joined, with the source line
// of each line of text.
struct DeviceConfiguration
{
    QString device;
    QString text;
    QList<int> sourceLines;
};

// Reads every *.txt of a folder; checks the fields it can check without drawing.
QMap<QString, ExhibitSource> loadExhibitSources(const QString &folder, Diagnostics &diagnostics);

QList<DeviceConfiguration> exhibitConfigurations(const ExhibitSource &exhibit);

// Configuration and output blocks of a cli exhibit; 0 for other kinds.
int cliBlockCount(const ExhibitSource &exhibit);

// Every router configuration of the exhibits through the real parser; each rejected line is
// reported at its source line. Without the parser, a note says the check did not run.
void checkExhibitConfigurations(const QMap<QString, ExhibitSource> &exhibits,
        const RouterConfigCheck &parser, Diagnostics &diagnostics);

// Draws the picture; problems in the drawing description go to diagnostics.
QImage renderExhibit(const ExhibitSource &exhibit, Diagnostics &diagnostics);

// Draws and writes the picture into folder under its relative name's file name.
bool writeExhibit(const ExhibitSource &exhibit, const QString &folder, Diagnostics &diagnostics);

} // namespace vornpro::content
