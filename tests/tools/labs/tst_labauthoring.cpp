#include "LabContentCheck.h"
#include "LabLogo.h"
#include "LabPictures.h"
#include "LabSource.h"
#include "NetworkDiagram.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>

using namespace vornpro::labcontent;
using namespace vornpro::test;

namespace {

LabContent parsed(const QString &source)
{
    LabContent content;
    const QStringList errors = parseLabSource(source, QStringLiteral("t.lab"), &content);
    if (!errors.isEmpty())
        qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
    return content;
}

QString oneCommand(const QString &command)
{
    return QStringLiteral("lab 1: L\nsublab 1: S\ninstruction 1 on R1: i\ncommand 1: %1\n"
                          "prompt: >\nnext prompt: >\n")
            .arg(command);
}

NetworkDiagram diagram(const QString &text, QStringList *errors = nullptr)
{
    NetworkDiagram result;
    const QStringList found = parseNetworkDiagram(text, QStringLiteral("t.topo"), &result);
    if (errors)
        *errors = found;
    return result;
}

const char *const twoRouters = "title: Two routers\n"
                               "router R1 at 0 1\n"
                               "router R2 at 4 1: AS 65002\n"
                               "lan LAN1 at 0 3: Office\\n192.168.1.0/24\n"
                               "link R1 eth0/0 .1 -- R2 eth0/0 .2: 10.1.12.0/24\n"
                               "link R1 eth0/1 -- LAN1\n";

} // namespace

class TestLabAuthoring : public QObject
{
    Q_OBJECT

private slots:
    void commandsTheConsoleCannotTakeAreErrors_data();
    void commandsTheConsoleCannotTakeAreErrors();
    void topologySourcesAreRead();
    void topologyErrorsNameTheLine_data();
    void topologyErrorsNameTheLine();
    void diagramsShowTheDevicesOfTheirSublab_data();
    void diagramsShowTheDevicesOfTheirSublab();
    void diagramsAreDrawnReproducibly();
    void logoIsARealGif();
    void picturesAreWrittenAndFound();
};

void TestLabAuthoring::commandsTheConsoleCannotTakeAreErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("plain command") << "show route" << QStringList();
    QTest::newRow("hostname with its name") << "hostname BRANCH-A" << QStringList();
    QTest::newRow("tab inside is typed as it stands") << "show\troute" << QStringList();
    QTest::newRow("double blank")
            << "show  route"
            << QStringList {"error: t.lab:4: command 1 \"show  route\" has blanks at its ends or "
                            "side by side: typed commands never do, so it can never be matched"};
    QTest::newRow("trailing blank")
            << "enable "
            << QStringList {"error: t.lab:4: command 1 \"enable \" has blanks at its ends or "
                            "side by side: typed commands never do, so it can never be matched"};
    QTest::newRow("empty") << "" << QStringList {"error: t.lab:4: command 1 is empty"};
    QTest::newRow("hostname alone")
            << "hostname"
            << QStringList {"error: t.lab:4: command 1 \"hostname\" has no name after it: the "
                            "console stops with a run-time error"};
    QTest::newRow("hostname in capitals alone matches a typed hostname")
            << "HOSTNAME"
            << QStringList {"error: t.lab:4: command 1 \"hostname\" has no name after it: the "
                            "console stops with a run-time error"};
}

void TestLabAuthoring::commandsTheConsoleCannotTakeAreErrors()
{
    QFETCH(QString, command);
    QFETCH(QStringList, problems);
    QStringList texts;
    for (const LabProblem &problem : checkLabContent(parsed(oneCommand(command))))
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

void TestLabAuthoring::topologySourcesAreRead()
{
    QStringList errors;
    const NetworkDiagram d = diagram(QString::fromUtf8(twoRouters), &errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(d.title, QStringLiteral("Two routers"));
    QCOMPARE(d.deviceNames(), QStringList({"R1", "R2"}));
    QCOMPARE(d.node(QStringLiteral("LAN1"))->text, QStringLiteral("Office\n192.168.1.0/24"));
    QCOMPARE(d.node(QStringLiteral("R2"))->column, 4);
    QCOMPARE(d.links.size(), 2);
    QCOMPARE(d.links[0].a.interfaceName, QStringLiteral("eth0/0"));
    QCOMPARE(d.links[0].b.address, QStringLiteral(".2"));
    QCOMPARE(d.links[0].text, QStringLiteral("10.1.12.0/24"));
    QCOMPARE(d.links[1].b.interfaceName, QString());
}

void TestLabAuthoring::topologyErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("outside the grid") << "router R1 at 0 0\nrouter R2 at 5 0\n"
                                      << "t.topo:2: R2 stands outside the grid of 5 columns";
    QTest::newRow("named twice") << "router R1 at 0 0\nswitch R1 at 1 1\n"
                                 << "t.topo:2: R1 is named twice";
    QTest::newRow("link to nothing") << "router R1 at 0 0\nlink R1 eth0/0 -- R9 eth0/0\n"
                                     << "t.topo:2: \"R9 eth0/0\" does not name a node above";
    QTest::newRow("unknown line") << "router R1 at 0 0\nhub H1 at 1 1\n"
                                  << "t.topo:2: expected \"title:\"";
    QTest::newRow("no nodes") << "title: Empty\n"
                              << "t.topo: no nodes";
}

void TestLabAuthoring::topologyErrorsNameTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QStringList errors;
    diagram(text, &errors);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
}

void TestLabAuthoring::diagramsShowTheDevicesOfTheirSublab_data()
{
    QTest::addColumn<QString>("diagramField");
    QTest::addColumn<QString>("secondDevice");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("devices in the diagram") << "diagrams/two.png"
                                            << "R2" << QStringList();
    QTest::newRow("no diagram") << "nill"
                                << "R7" << QStringList();
    QTest::newRow("a device the diagram lacks")
            << "diagrams/two.png"
            << "R3"
            << QStringList {"error: t.lab:8: device \"R3\" is not in the diagram diagrams/two.png"};
    QTest::newRow("a lan is not a device")
            << "diagrams/two.png"
            << "LAN1"
            << QStringList {
                       "error: t.lab:8: device \"LAN1\" is not in the diagram diagrams/two.png"};
    QTest::newRow("a picture without topology")
            << "pictures/two.bmp"
            << "R2"
            << QStringList {"warning: t.lab:2: diagram \"pictures/two.bmp\" is not drawn from a "
                            "topology source (diagrams/<name>.topo for diagrams/<name>.png): the "
                            "picture has to be supplied by hand"};
}

void TestLabAuthoring::diagramsShowTheDevicesOfTheirSublab()
{
    QFETCH(QString, diagramField);
    QFETCH(QString, secondDevice);
    QFETCH(QStringList, problems);
    const LabContent content = parsed(
            QStringLiteral("lab 1: L\nsublab 1: S\ndiagram: %1\n"
                           "instruction 1 on R1: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"
                           "instruction 2 on %2: j\ncommand 2: d\nprompt: >\nnext prompt: >\n"
                           "instruction 3 on %2: k\n")
                    .arg(diagramField, secondDevice));
    const QMap<QString, NetworkDiagram> topologies
            = {{QStringLiteral("two"), diagram(QString::fromUtf8(twoRouters))}};
    QStringList texts;
    for (const LabProblem &problem : checkDiagrams(content, topologies))
        texts << problem.toString();
    QCOMPARE(texts, problems);
}

void TestLabAuthoring::diagramsAreDrawnReproducibly()
{
    const NetworkDiagram d = diagram(QString::fromUtf8(twoRouters));
    const QImage first = renderNetworkDiagram(d);
    QCOMPARE(first.size(), QSize(460, 400));
    QCOMPARE(renderNetworkDiagram(d), first);
    // Something is drawn where the nodes stand: R1's circle is not background.
    QVERIFY(first.pixelColor(46, 171).rgb() != QColor(Qt::white).rgb());
    NetworkDiagram moved = d;
    moved.nodes[0].column = 2;
    QVERIFY(renderNetworkDiagram(moved) != first);
}

void TestLabAuthoring::logoIsARealGif()
{
    TemporaryWorkingFolder folder;
    QCOMPARE(writeLabPictures({}, folder.path()), QStringList());
    const QString path = folder.filePath(LogoFileName);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage read = reader.read();
    QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
    const QImage drawn = renderLabLogo();
    QCOMPARE(read.size(), drawn.size());
    // The logo has few enough colours for the palette to keep every pixel exactly.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), drawn);
    const QByteArray hash = fileHash(path);
    QVERIFY(QFile::remove(path));
    QCOMPARE(writeLabPictures({}, folder.path()), QStringList());
    QCOMPARE(fileHash(path), hash);
}

void TestLabAuthoring::picturesAreWrittenAndFound()
{
    TemporaryWorkingFolder folder;
    const LabContent content = parsed(
            QStringLiteral("lab 1: L\nsublab 1: S\ndiagram: diagrams/two.png\n"
                           "instruction 1 on R1: i\ncommand 1: c\nprompt: >\nnext prompt: >\n"
                           "sublab 2: T\ndiagram: diagrams/gone.png\n"
                           "instruction 2 on R1: i\ncommand 2: c\nprompt: >\nnext prompt: >\n"));
    QStringList before;
    for (const LabProblem &problem : checkPictureFiles(content, folder.path()))
        before << problem.message;
    QCOMPARE(before.size(), 3);

    QCOMPARE(writeLabPictures({{QStringLiteral("two"), diagram(QString::fromUtf8(twoRouters))}},
                     folder.path()),
            QStringList());
    QCOMPARE(QImage(folder.filePath(QStringLiteral("diagrams/two.png"))).size(), QSize(460, 400));
    QStringList after;
    for (const LabProblem &problem : checkPictureFiles(content, folder.path()))
        after << problem.toString();
    QCOMPARE(after,
            QStringList {QStringLiteral("warning: t.lab:8: diagram \"diagrams/gone.png\" is not "
                                        "in %1")
                                 .arg(QDir::toNativeSeparators(folder.path()))});
}

QTEST_MAIN(TestLabAuthoring)
#include "tst_labauthoring.moc"
