/*
 * Reads topology sources into a NetworkDiagram and paints one as a fixed-size image.
 * parseNetworkDiagram matches each line against a title, node or link pattern, and a link must
 * name nodes read above it. renderNetworkDiagram draws the title bar, then every link, then every
 * node, so node shapes cover the line ends beneath them. The area under the title is split into
 * DiagramColumns by DiagramRows cells, and each node sits at the centre of its cell.
 */
#include "NetworkDiagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace vornpro::labcontent {

namespace {

// Image1 of the diagram window is 7035 x 6300 twips, about 469 x 420 pixels.
constexpr int ImageWidth = 460;
constexpr int ImageHeight = 400;
constexpr int TitleHeight = 34;

const QString FontFamily = QStringLiteral("DejaVu Sans");

// Example: cells are 460 / 5 = 92 pixels wide and (400 - 34) / 4 = 91.5 pixels high, so column 0,
// row 1 is centred at (46, 34 + 137.25 = 171.25).
QPointF centre(const DiagramNode &node)
{
    const double cellWidth = double(ImageWidth) / DiagramColumns;
    const double cellHeight = double(ImageHeight - TitleHeight) / DiagramRows;
    return {cellWidth * (node.column + 0.5), TitleHeight + cellHeight * (node.row + 0.5)};
}

// Sizes are in pixels, not points, so the text size in the image does not depend on the screen's
// resolution.
QFont font(int pixelSize, bool bold = false)
{
    QFont f(FontFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    return f;
}

// Text on a white patch, centred on a point, so that it stays readable over lines.
void label(QPainter &painter, const QPointF &at, const QString &text, const QFont &f)
{
    if (text.isEmpty())
        return;
    painter.setFont(f);
    const QFontMetrics metrics(f);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // The box is the widest line plus 2 pixels on each side and the line height times the line
    // count plus 1 pixel above and below. The text is centred in it.
    const int height = metrics.height() * int(lines.size());
    const QRectF box(at.x() - width / 2.0 - 2, at.y() - height / 2.0 - 1, width + 4, height + 2);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawNode(QPainter &painter, const DiagramNode &node)
{
    // Device shapes carry the name in white bold, with the node's text as a label 38 pixels below
    // the centre. Lans and clouds show only their text, word-wrapped inside an 88 by 44 box.
    const QPointF c = centre(node);
    painter.setPen(QPen(QColor(0x1d, 0x3b, 0x5c), 2));
    switch (node.kind) {
    case DiagramNode::Router:
        painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
        painter.drawEllipse(c, 26, 26);
        break;
    case DiagramNode::Switch:
        painter.setBrush(QColor(0x2e, 0x8b, 0x57));
        painter.drawRoundedRect(QRectF(c.x() - 32, c.y() - 18, 64, 36), 6, 6);
        break;
    case DiagramNode::Layer3Switch:
        // A switch in the routers' colour: it forwards between its VLANs.
        painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
        painter.drawRoundedRect(QRectF(c.x() - 32, c.y() - 18, 64, 36), 6, 6);
        break;
    case DiagramNode::Server:
        painter.setBrush(QColor(0x6b, 0x5b, 0x95));
        painter.drawRect(QRectF(c.x() - 20, c.y() - 26, 40, 52));
        break;
    case DiagramNode::Lan:
        painter.setBrush(QColor(0xf2, 0xf2, 0xe6));
        painter.drawRoundedRect(QRectF(c.x() - 44, c.y() - 22, 88, 44), 4, 4);
        break;
    case DiagramNode::Cloud: {
        painter.setBrush(QColor(0xe6, 0xee, 0xf7));
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(c + QPointF(-20, 0), 24, 18);
        cloud.addEllipse(c + QPointF(20, 0), 24, 18);
        cloud.addEllipse(c + QPointF(0, -10), 26, 18);
        cloud.addEllipse(c + QPointF(0, 8), 28, 18);
        // simplified merges the four overlapping ellipses into one outline, so their inner edges
        // are not stroked.
        painter.drawPath(cloud.simplified());
        break;
    }
    }
    if (node.isDevice()) {
        painter.setFont(font(15, true));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(c.x() - 40, c.y() - 20, 80, 40), Qt::AlignCenter, node.name);
        label(painter, c + QPointF(0, 38), node.text, font(10));
    } else {
        painter.setFont(font(10));
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.drawText(QRectF(c.x() - 44, c.y() - 22, 88, 44), Qt::AlignCenter | Qt::TextWordWrap,
                node.text);
    }
}

void drawLink(QPainter &painter, const NetworkDiagram &diagram, const DiagramLink &link)
{
    // Both ends are looked up by name without a check. parseNetworkDiagram adds a link only after
    // finding both of its nodes.
    const QPointF a = centre(*diagram.node(link.a.node));
    const QPointF b = centre(*diagram.node(link.b.node));
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
    painter.drawLine(a, b);
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    // Two nodes in the same cell give a line of zero length, which has no direction to place
    // labels by, so the labels are left out.
    if (length < 1)
        return;
    // The link's own text on one side of the line, the interfaces on the other, so that
    // neither covers the other on short links.
    const QPointF unit = along / length;
    // Example: a link drawn left to right has unit (1, 0) and side (0, 1), which points down in
    // image coordinates. Interface labels go 12 pixels below the line and the link text 12 pixels
    // above it.
    QPointF side(-unit.y(), unit.x());
    if (side.y() < 0 || (side.y() == 0 && side.x() < 0))
        side = -side; // interfaces below (or right of) the line, the link text above
    label(painter, (a + b) / 2 - side * 12, link.text, font(10, true));
    // Interface labels sit 50 pixels from each end, or a third of the length on links shorter than
    // 150 pixels, so the two labels never pass the middle.
    const double offset = qMin(50.0, length / 3);
    auto endLabel = [&](const DiagramEnd &end, const QPointF &from, const QPointF &direction) {
        QString text = end.interfaceName;
        if (!end.address.isEmpty())
            text += QLatin1Char(' ') + end.shownAddress();
        label(painter, from + direction * offset + side * 12, text, font(9));
    };
    endLabel(link.a, a, unit);
    endLabel(link.b, b, -unit);
}

} // namespace

QStringList DiagramEnd::fullAddresses() const
{
    QStringList full;
    for (const QString &one : address.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (one.contains(QLatin1Char('/')))
            full << one;
    return full;
}

QString DiagramEnd::shownAddress() const
{
    QStringList shown;
    for (const QString &one : address.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString host = one.section(QLatin1Char('/'), 0, 0);
        if (!one.contains(QLatin1Char('/')))
            shown << one;
        else if (host.contains(QLatin1Char(':')))
            shown << QStringLiteral("::") + host.section(QLatin1Char(':'), -1);
        else
            shown << QLatin1Char('.') + host.section(QLatin1Char('.'), -1);
    }
    return shown.join(QLatin1Char(' '));
}

// Returns the first node with exactly this name, or nullptr. The pointer is valid only until nodes
// changes.
const DiagramNode *NetworkDiagram::node(const QString &name) const
{
    for (const DiagramNode &n : nodes)
        if (n.name == name)
            return &n;
    return nullptr;
}

QStringList NetworkDiagram::deviceNames() const
{
    QStringList names;
    for (const DiagramNode &n : nodes)
        if (n.isDevice())
            names << n.name;
    return names;
}

// Lines are trimmed, and blank and "#" lines are skipped. Node and link keywords match only in
// lowercase. A node's text may write a line break as a backslash followed by "n".
QStringList parseNetworkDiagram(
        const QString &text, const QString &fileName, NetworkDiagram *diagram)
{
    static const QRegularExpression nodeLine(QStringLiteral(
            R"(^(router|switch|l3switch|server|lan|cloud)\s+(\S+)\s+at\s+(\d+)\s+(\d+)\s*(?::\s*(.*))?$)"));
    // The link's text follows ": " (a blank after the colon), since IPv6 addresses hold colons.
    static const QRegularExpression linkLine(
            QStringLiteral(R"(^link\s+(.+?)\s+--\s+(.+?)(?:\s*:\s+(.*)|\s*:)?\s*$)"));
    static const QList<std::pair<QString, DiagramNode::Kind>> kinds
            = {{QStringLiteral("router"), DiagramNode::Router},
                    {QStringLiteral("switch"), DiagramNode::Switch},
                    {QStringLiteral("l3switch"), DiagramNode::Layer3Switch},
                    {QStringLiteral("server"), DiagramNode::Server},
                    {QStringLiteral("lan"), DiagramNode::Lan},
                    {QStringLiteral("cloud"), DiagramNode::Cloud}};
    QStringList errors;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        auto error = [&](const QString &message) {
            errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(message);
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("title:"))) {
            diagram->title = line.mid(6).trimmed();
            continue;
        }
        if (const auto m = nodeLine.match(line); m.hasMatch()) {
            DiagramNode node;
            // The pattern admits only these six words, so exactly one of them matches.
            for (const auto &[word, kind] : kinds)
                if (word == m.captured(1))
                    node.kind = kind;
            node.name = m.captured(2);
            node.column = m.captured(3).toInt();
            node.row = m.captured(4).toInt();
            node.text = m.captured(5).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            // \d+ cannot be negative, so only the upper bounds are checked. A node outside the
            // grid or named twice is reported and left out, so later links naming it fail as well.
            if (node.column >= DiagramColumns || node.row >= DiagramRows)
                error(QStringLiteral("%1 stands outside the grid of %2 columns and %3 rows")
                                .arg(node.name)
                                .arg(DiagramColumns)
                                .arg(DiagramRows));
            else if (diagram->node(node.name))
                error(QStringLiteral("%1 is named twice").arg(node.name));
            else
                diagram->nodes << node;
            continue;
        }
        if (const auto m = linkLine.match(line); m.hasMatch()) {
            DiagramLink link;
            link.text = m.captured(3);
            bool ok = true;
            for (auto [spec, end] :
                    {std::pair(m.captured(1), &link.a), std::pair(m.captured(2), &link.b)}) {
                // An end is at most three words: node, interface and address, where several
                // addresses must be joined by "," without blanks. Missing words become empty
                // strings. A bad end drops the whole link, and both ends are still checked.
                const QStringList words = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (words.size() > 3 || !diagram->node(words.value(0))) {
                    error(QStringLiteral("\"%1\" does not name a node above").arg(spec));
                    ok = false;
                    continue;
                }
                *end = {words.value(0), words.value(1), words.value(2)};
            }
            if (ok)
                diagram->links << link;
            continue;
        }
        error(QStringLiteral("expected \"title:\", a node (router, switch, l3switch, server, "
                             "lan, cloud <name> at <column> <row>) or \"link <a> -- <b>\""));
    }
    // A diagram without nodes is an error even when every line parsed.
    if (diagram->nodes.isEmpty())
        errors << QStringLiteral("%1: no nodes").arg(fileName);
    return errors;
}

QImage renderNetworkDiagram(const NetworkDiagram &diagram)
{
    // The RGB32 image has no alpha channel and is filled white first. The title is drawn in the
    // band above the rule at TitleHeight - 2.
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(14, true));
    painter.setPen(QColor(0x1d, 0x3b, 0x5c));
    painter.drawText(QRectF(8, 4, ImageWidth - 16, TitleHeight - 8),
            Qt::AlignLeft | Qt::AlignVCenter, diagram.title);
    painter.setPen(QPen(QColor(0xc8, 0xd2, 0xdc), 1));
    painter.drawLine(8, TitleHeight - 2, ImageWidth - 8, TitleHeight - 2);
    for (const DiagramLink &link : diagram.links)
        drawLink(painter, diagram, link);
    for (const DiagramNode &node : diagram.nodes)
        drawNode(painter, node);
    // Painting is ended before the image is returned, so every drawing operation is complete in
    // it.
    painter.end();
    return image;
}

} // namespace vornpro::labcontent
