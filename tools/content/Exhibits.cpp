/*
 * Turns exhibit source files into pictures for the question bank. loadExhibitSources reads each
 * .txt file of the exhibits folder as one record, checks its kind, format and field keys, and keys
 * it by file name. renderExhibit draws a text, cli or topology record into a QImage, and
 * writeExhibit saves it as png, gif or jpeg. For cli exhibits, exhibitConfigurations gathers each
 * device's config blocks with their source lines. checkExhibitConfigurations hands those blocks to
 * the router configuration parser and reports each problem at the exhibit line it came from.
 */
#include "Exhibits.h"

#include "GifWriter.h"

#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vornpro::content {

namespace {

// Accepted values of kind: and format:; any other value is reported when the exhibit is loaded.
const QStringList kinds
        = {QStringLiteral("text"), QStringLiteral("topology"), QStringLiteral("cli")};
const QStringList formats = {QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("jpeg")};
// Field keys allowed per kind. Cli exhibits are checked separately, because their block keys carry
// a device name.
const QStringList topologyKeys = {QStringLiteral("kind"), QStringLiteral("format"),
        QStringLiteral("title"), QStringLiteral("size"), QStringLiteral("router"),
        QStringLiteral("host"), QStringLiteral("cloud"), QStringLiteral("link"),
        QStringLiteral("zone"), QStringLiteral("note")};
const QStringList textKeys = {QStringLiteral("kind"), QStringLiteral("format"),
        QStringLiteral("title"), QStringLiteral("text")};
const QStringList cliKeys = {QStringLiteral("kind"), QStringLiteral("format"),
        QStringLiteral("title"), QStringLiteral("note")};
// A cli block key is "config <device>" or "show <device>". The trailing space means a key such as
// "configuration" does not count as a block.
const QString configPrefix = QStringLiteral("config ");
const QString showPrefix = QStringLiteral("show ");

// Colours used by every kind of exhibit; zoneInk also draws each picture's one-pixel frame.
const QColor ink(30, 40, 60);
const QColor titleBand(214, 224, 238);
const QColor routerFill(190, 215, 245);
const QColor hostFill(230, 230, 215);
const QColor cloudFill(235, 240, 248);
const QColor zoneInk(110, 120, 140);

QFont sansFont(int pixels, bool bold = false)
{
    // The style hint lets Qt choose a comparable sans serif when this family is missing, though
    // text widths may then differ.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont monoFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    return font;
}

void prepare(QPainter &p, bool smooth)
{
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
}

// Without smoothing, text is also drawn without antialiasing, so a GIF picture keeps only the
// exact drawing colours.
QFont forPainting(QFont font, bool smooth)
{
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Height of the title band and the margin around the content, in pixels.
constexpr int titleHeight = 28;
constexpr int padding = 12;

void drawTitle(QPainter &p, const QString &title, int width, bool smooth)
{
    // No title means no band, and renderLines then starts its text at the padding.
    if (title.isEmpty())
        return;
    p.fillRect(0, 0, width, titleHeight, titleBand);
    p.setPen(ink);
    p.setFont(forPainting(sansFont(14, true), smooth));
    p.drawText(QRect(padding, 0, width - 2 * padding, titleHeight),
            Qt::AlignVCenter | Qt::AlignLeft, title);
}

// A line of a monospace exhibit; headings (the command that shows a block) are set in bold.
struct TextLine
{
    QString text;
    bool heading = false;
};

QImage renderLines(const QString &title, const QList<TextLine> &lines, bool smooth)
{
    const QFont mono = forPainting(monoFont(13), smooth);
    QFont monoBold = mono;
    monoBold.setBold(true);
    const QFontMetrics fm(mono);
    const QFontMetrics fmBold(monoBold);
    // The picture is as wide as its widest line or title, each measured in the font it is drawn
    // in. A 300-pixel title over 200-pixel lines gives 300 + 24.
    int textWidth = QFontMetrics(sansFont(14, true)).horizontalAdvance(title);
    for (const TextLine &line : lines)
        textWidth = std::max(textWidth, (line.heading ? fmBold : fm).horizontalAdvance(line.text));
    const int top = title.isEmpty() ? padding : titleHeight + padding;
    // Every line, bold or not, uses the regular font's line spacing. The height is the top offset,
    // plus lines times spacing, plus padding.
    const QSize size(textWidth + 2 * padding, top + int(lines.size()) * fm.lineSpacing() + padding);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    prepare(p, smooth);
    drawTitle(p, title, size.width(), smooth);
    for (int i = 0; i < lines.size(); ++i) {
        // Headings are drawn bold in the ink colour, body lines in black.
        p.setPen(lines.at(i).heading ? ink : Qt::black);
        p.setFont(lines.at(i).heading ? monoBold : mono);
        // drawText with a point takes the baseline, so the ascent is added to each line's top.
        p.drawText(padding, top + i * fm.lineSpacing() + fm.ascent(), lines.at(i).text);
    }
    p.setPen(QPen(zoneInk, 1));
    // adjusted(0, 0, -1, -1) keeps the one-pixel frame inside the image on the right and bottom.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage renderText(const ExhibitSource &e, bool smooth, Diagnostics &diagnostics)
{
    const QString text = e.record.value(QStringLiteral("text"));
    // A missing or empty text: gives a null image, which writeExhibit treats as a failure.
    if (text.isEmpty()) {
        diagnostics.add(e.path, e.record.line, QStringLiteral("a text exhibit needs \"text:\""));
        return {};
    }
    QList<TextLine> lines;
    // Each source line becomes one plain line, so line breaks in text: are kept as written.
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << TextLine {line, false};
    return renderLines(e.record.value(QStringLiteral("title")), lines, smooth);
}

// A placed node: its field key (router, host or cloud), its centre, and an optional caption drawn
// under it.
struct Node
{
    QString kind;
    QPointF at;
    QString caption;
};

// Splits "NAME X Y rest of text" into its parts.
bool splitPlaced(const QString &value, QString &name, QPointF &at, QString &rest)
{
    // "R1 120 80 Branch office" gives name R1, at (120, 80) and rest "Branch office". Coordinates
    // are whole numbers and may be negative.
    static const QRegularExpression form(
            QStringLiteral("^(\\S+)\\s+(-?\\d+)\\s+(-?\\d+)\\s*(.*)$"));
    const auto m = form.match(value);
    if (!m.hasMatch())
        return false;
    name = m.captured(1);
    at = QPointF(m.captured(2).toInt(), m.captured(3).toInt());
    rest = m.captured(4);
    return true;
}

void drawLabel(QPainter &p, const QPointF &centre, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    const QFontMetrics fm(font);
    // The text sits on a white box slightly larger than itself, so it stays readable where it
    // crosses a line.
    QRectF box(0, 0, fm.horizontalAdvance(text) + 6, fm.height() + 2);
    box.moveCenter(centre);
    p.fillRect(box, Qt::white);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

// The unit step across the line from a to b, towards the upper side of the picture.
QPointF labelSide(const QPointF &a, const QPointF &b)
{
    // The normal (-dy, dx) is flipped whenever it points down, since screen y grows downward. For
    // a link from (0, 0) to (100, 0) it is (0, 1), which flips to (0, -1). A vertical link's
    // normal always ends up pointing left. The minimum length of 1 avoids dividing by zero when
    // both ends coincide.
    const QPointF d = b - a;
    const qreal length = std::max<qreal>(1, std::hypot(d.x(), d.y()));
    QPointF normal(-d.y() / length, d.x() / length);
    if (normal.y() > 0 || (normal.y() == 0 && normal.x() > 0))
        normal = -normal;
    return normal;
}

// How far a label's centre moves along side so that its box just clears the line.
QPointF clearOfLine(const QPointF &side, const QString &text, const QFont &font)
{
    const QFontMetrics fm(font);
    // The label box's half-size projected on side, plus a 3-pixel gap. On a horizontal line (side
    // (0, -1)), a font 14 pixels high moves the label up (14 + 2) / 2 + 3 = 11 pixels.
    const qreal extent = std::abs(side.x()) * (fm.horizontalAdvance(text) + 6)
            + std::abs(side.y()) * (fm.height() + 2);
    return side * (extent / 2 + 3);
}

// Where a label at the node "from" of the link goes: along the link, just outside the node.
QPointF endLabelCentre(
        const QPointF &from, const QPointF &to, const QString &text, const QFont &font)
{
    const QPointF d = to - from;
    const qreal length = std::max<qreal>(1, std::hypot(d.x(), d.y()));
    const QPointF unit = d / length;
    const QFontMetrics fm(font);
    const qreal halfExtent
            = (std::abs(unit.x()) * fm.horizontalAdvance(text) + std::abs(unit.y()) * fm.height())
            / 2;
    // The near edge of the label stays 30 pixels from the node centre. For a horizontal link and a
    // 40-pixel label, the centre sits 30 + 20 = 50 pixels along the link.
    return from + unit * (30 + halfExtent);
}

void drawNode(QPainter &p, const QString &name, const Node &node, bool smooth)
{
    const QFont bold = forPainting(sansFont(13, true), smooth);
    const QFont small = forPainting(sansFont(12), smooth);
    p.setPen(QPen(ink, 2));
    QRectF body;
    // Routers are ellipses and hosts are rounded boxes; any other kind is drawn as a cloud of
    // three overlapping ellipses.
    if (node.kind == QLatin1String("router")) {
        body = QRectF(node.at.x() - 26, node.at.y() - 18, 52, 36);
        p.setBrush(routerFill);
        p.drawEllipse(body);
    } else if (node.kind == QLatin1String("host")) {
        body = QRectF(node.at.x() - 24, node.at.y() - 16, 48, 32);
        p.setBrush(hostFill);
        p.drawRoundedRect(body, 4, 4);
    } else {
        body = QRectF(node.at.x() - 44, node.at.y() - 24, 88, 48);
        p.setBrush(cloudFill);
        QPainterPath cloud;
        cloud.addEllipse(body.adjusted(0, 10, -40, 0));
        cloud.addEllipse(body.adjusted(20, 0, -20, -8));
        cloud.addEllipse(body.adjusted(40, 8, 0, 0));
        // Winding fill plus simplified() merges the ellipses into one outline, so the overlaps
        // show no inner edges.
        cloud.setFillRule(Qt::WindingFill);
        p.drawPath(cloud.simplified());
    }
    // The brush is cleared so the name and caption text are not drawn over a fill.
    p.setBrush(Qt::NoBrush);
    p.setFont(bold);
    p.drawText(body, Qt::AlignCenter, name);
    if (!node.caption.isEmpty()) {
        p.setFont(small);
        const QFontMetrics fm(small);
        QRectF under(0, 0, fm.horizontalAdvance(node.caption) + 4, fm.height());
        // The caption is centred 4 pixels below the node body.
        under.moveCenter(QPointF(node.at.x(), body.bottom() + 4 + fm.height() / 2.0));
        p.drawText(under, Qt::AlignCenter, node.caption);
    }
}

QImage renderTopology(const ExhibitSource &e, bool smooth, Diagnostics &diagnostics)
{
    // Default canvas when size: is absent; a malformed or oversized size is reported and this
    // default kept.
    QSize size(640, 400);
    if (const SourceField *f = e.record.find(QStringLiteral("size"))) {
        static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)$"));
        const auto m = form.match(f->value);
        if (!m.hasMatch() || m.captured(1).toInt() > 2000 || m.captured(2).toInt() > 2000)
            diagnostics.add(
                    e.path, f->line, QStringLiteral("size reads WIDTHxHEIGHT, at most 2000"));
        else
            size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    // All nodes are gathered before any drawing, so a link finds its nodes whatever the order of
    // fields in the file.
    QMap<QString, Node> nodes;
    for (const SourceField &f : e.record.fields) {
        if (f.key != QLatin1String("router") && f.key != QLatin1String("host")
                && f.key != QLatin1String("cloud"))
            continue;
        QString name, caption;
        QPointF at;
        if (!splitPlaced(f.value, name, at, caption)) {
            diagnostics.add(
                    e.path, f.line, QStringLiteral("%1 reads \"NAME X Y [caption]\"").arg(f.key));
            continue;
        }
        // A name placed twice is reported, and QMap::insert lets the later placement replace the
        // earlier one.
        if (nodes.contains(name))
            diagnostics.add(e.path, f.line, QStringLiteral("\"%1\" is placed twice").arg(name));
        nodes.insert(name, Node {f.key, at, caption});
    }

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    prepare(p, smooth);
    const QFont small = forPainting(sansFont(12), smooth);

    // Drawing order gives the layering: zones, links, nodes over the line ends, notes, and the
    // title band last.
    for (const SourceField *f : e.record.all(QStringLiteral("zone"))) {
        static const QRegularExpression form(
                QStringLiteral("^(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*(.*)$"));
        const auto m = form.match(f->value);
        if (!m.hasMatch()) {
            diagnostics.add(
                    e.path, f->line, QStringLiteral("zone reads \"X Y WIDTH HEIGHT [label]\""));
            continue;
        }
        const QRectF r(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                m.captured(4).toInt());
        p.setPen(QPen(zoneInk, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 10, 10);
        p.setFont(forPainting(sansFont(12, true), smooth));
        p.setPen(zoneInk);
        p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignTop | Qt::AlignLeft, m.captured(5));
    }
    for (const SourceField *f : e.record.all(QStringLiteral("link"))) {
        const QStringList parts = f->value.split(QLatin1Char('|'));
        // The part before the first '|' is "A B middle label"; simplified() collapses runs of
        // spaces so the split yields clean words.
        const QStringList head = parts.first().simplified().split(QLatin1Char(' '));
        // Exactly one '|' (two parts) is rejected, because end labels come as a pair or not at
        // all.
        if (head.size() < 2 || !nodes.contains(head.at(0)) || !nodes.contains(head.at(1))
                || parts.size() == 2 || parts.size() > 3) {
            diagnostics.add(e.path, f->line,
                    QStringLiteral("link reads \"A B [label] [| label at A | label at B]\" "
                                   "with A and B placed before"));
            continue;
        }
        const QPointF a = nodes.value(head.at(0)).at;
        const QPointF b = nodes.value(head.at(1)).at;
        p.setPen(QPen(ink, 2));
        p.drawLine(a, b);
        const QString middle = head.mid(2).join(QLatin1Char(' '));
        if (parts.size() == 3) {
            // End labels sit beside the line just clear of their node, the middle label on
            // the other side, so that short links stay readable.
            const QPointF side = labelSide(a, b);
            const QString atA = parts.at(1).trimmed();
            const QString atB = parts.at(2).trimmed();
            drawLabel(p, endLabelCentre(a, b, atA, small) + clearOfLine(side, atA, small), atA,
                    small);
            drawLabel(p, endLabelCentre(b, a, atB, small) + clearOfLine(side, atB, small), atB,
                    small);
            drawLabel(p, (a + b) / 2 - clearOfLine(side, middle, small), middle, small);
        } else {
            // Without end labels the middle label is centred on the line itself, its white box
            // covering it.
            drawLabel(p, (a + b) / 2, middle, small);
        }
    }
    // Nodes are drawn in QMap key order, that is by name, not file order, and overlapping nodes
    // stack that way.
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        drawNode(p, it.key(), it.value(), smooth);
    for (const SourceField *f : e.record.all(QStringLiteral("note"))) {
        QString first, rest;
        QPointF at;
        // A note is "X Y text": reuse the placed form with the x as its "name".
        if (!splitPlaced(QStringLiteral("n ") + f->value, first, at, rest)) {
            diagnostics.add(e.path, f->line, QStringLiteral("note reads \"X Y text\""));
            continue;
        }
        p.setFont(small);
        p.setPen(ink);
        // With a point, drawText puts the note's baseline at (X, Y).
        p.drawText(at, rest);
    }
    // The title band is painted last, so it covers anything placed in the top 28 pixels.
    drawTitle(p, e.record.value(QStringLiteral("title")), size.width(), smooth);
    p.setPen(QPen(zoneInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

bool isCliBlock(const SourceField &f)
{
    // Notes are not blocks, so block counts and block rules apply only to config and show fields.
    return f.key.startsWith(configPrefix) || f.key.startsWith(showPrefix);
}

void checkCliFields(const ExhibitSource &e, Diagnostics &diagnostics)
{
    int blocks = 0;
    for (const SourceField &f : e.record.fields) {
        if (isCliBlock(f)) {
            ++blocks;
            // A show block's first value line is the command it shows, which cliLines turns into
            // the heading, so that line must not be blank.
            if (f.value.trimmed().isEmpty())
                diagnostics.add(e.path, f.line, QStringLiteral("\"%1:\" shows nothing").arg(f.key));
            else if (f.key.startsWith(showPrefix)
                    && f.value.section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty())
                diagnostics.add(e.path, f.line,
                        QStringLiteral("\"%1:\" names its command on its own line").arg(f.key));
        } else if (!cliKeys.contains(f.key)) {
            diagnostics.add(e.path, f.line,
                    QStringLiteral("unknown field \"%1\" (a cli exhibit has \"config <device>:\", "
                                   "\"show <device>: <command>\" and \"note:\" blocks)")
                            .arg(f.key));
        }
    }
    // A cli exhibit with only a note: is accepted; one with neither blocks nor a note is reported.
    if (blocks == 0 && !e.record.find(QStringLiteral("note")))
        diagnostics.add(
                e.path, e.record.line, QStringLiteral("a cli exhibit shows at least one block"));
}

// The blocks in file order: each configuration or output under the command line that shows it,
// as a router's terminal would.
QList<TextLine> cliLines(const ExhibitSource &e)
{
    QList<TextLine> lines;
    for (const SourceField &f : e.record.fields) {
        // split always yields at least one element, so takeFirst below always has a line to take.
        QStringList body = f.value.split(QLatin1Char('\n'));
        QString heading;
        if (f.key.startsWith(configPrefix)) {
            // A "config R1" block is headed "R1# show running-config"; a "show R1" block whose
            // value starts "show ip route" is headed "R1# show ip route".
            heading = QStringLiteral("%1# show running-config").arg(f.key.mid(configPrefix.size()));
        } else if (f.key.startsWith(showPrefix)) {
            heading = QStringLiteral("%1# %2").arg(
                    f.key.mid(showPrefix.size()), body.takeFirst().trimmed());
        } else if (f.key != QLatin1String("note")) {
            continue;
        }
        // A blank line separates consecutive blocks and never leads the picture.
        if (!lines.isEmpty())
            lines << TextLine {};
        if (!heading.isEmpty())
            lines << TextLine {heading, true};
        for (const QString &line : std::as_const(body))
            lines << TextLine {line, false};
    }
    return lines;
}

// The image with a palette when it has at most 256 colours, otherwise unchanged.
QImage withPalette(const QImage &image)
{
    // Colours are numbered in order of first appearance while the indexed copy is filled. At the
    // 257th distinct colour the copy is abandoned and the original returned.
    QHash<QRgb, int> index;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            auto it = index.constFind(in[x]);
            if (it == index.constEnd()) {
                if (index.size() == 256)
                    return image;
                it = index.insert(in[x], int(index.size()));
            }
            out[x] = uchar(it.value());
        }
    }
    // The colour table is built from the map, so each colour sits at the index its pixels were
    // given.
    QList<QRgb> colours(index.size());
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        colours[it.value()] = it.key();
    indexed.setColorTable(colours);
    return indexed;
}

} // namespace

QMap<QString, ExhibitSource> loadExhibitSources(const QString &folder, Diagnostics &diagnostics)
{
    QMap<QString, ExhibitSource> exhibits;
    const QDir dir(folder);
    // Only .txt files are read, in name order. The exhibit's name is the file name without .txt,
    // and a question's exhibit: field must match it.
    const QStringList names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &fileName : names) {
        ExhibitSource e;
        e.path = dir.filePath(fileName);
        e.name = fileName.chopped(4);
        SourceFile file;
        if (!readSourceFile(e.path, file, diagnostics))
            continue;
        // A file that is unreadable or holds other than one record stays out of the map, so a
        // question naming it reports a missing exhibit.
        if (file.records.size() != 1) {
            diagnostics.add(e.path, 0, QStringLiteral("an exhibit file holds one description"));
            continue;
        }
        e.record = file.records.first();
        e.kind = e.record.value(QStringLiteral("kind"));
        e.format = e.record.value(QStringLiteral("format"));
        // A bad kind or format is reported but the exhibit is still kept. Any kind other than cli
        // or text is checked against the topology keys.
        if (!kinds.contains(e.kind))
            diagnostics.add(
                    e.path, e.record.line, QStringLiteral("kind must be text, topology or cli"));
        if (!formats.contains(e.format))
            diagnostics.add(
                    e.path, e.record.line, QStringLiteral("format must be png, gif or jpeg"));
        if (e.kind == QLatin1String("cli")) {
            checkCliFields(e, diagnostics);
        } else {
            const QStringList &allowed = e.kind == QLatin1String("text") ? textKeys : topologyKeys;
            for (const SourceField &f : e.record.fields) {
                if (!allowed.contains(f.key))
                    diagnostics.add(
                            e.path, f.line, QStringLiteral("unknown field \"%1\"").arg(f.key));
            }
        }
        exhibits.insert(e.name, e);
    }
    return exhibits;
}

QImage renderExhibit(const ExhibitSource &exhibit, Diagnostics &diagnostics)
{
    // GIF holds at most 256 colours: draw it without smoothing, so that its few colours stay
    // exact.
    const bool smooth = exhibit.format != QLatin1String("gif");
    // Any kind other than text or cli, including an invalid one, is drawn as a topology.
    if (exhibit.kind == QLatin1String("text"))
        return renderText(exhibit, smooth, diagnostics);
    if (exhibit.kind == QLatin1String("cli"))
        return renderLines(
                exhibit.record.value(QStringLiteral("title")), cliLines(exhibit), smooth);
    return renderTopology(exhibit, smooth, diagnostics);
}

QList<DeviceConfiguration> exhibitConfigurations(const ExhibitSource &exhibit)
{
    QList<DeviceConfiguration> configurations;
    if (exhibit.kind != QLatin1String("cli"))
        return configurations;
    for (const SourceField &f : exhibit.record.fields) {
        if (!f.key.startsWith(configPrefix))
            continue;
        // Several config blocks for one device are joined into a single configuration, in file
        // order.
        const QString device = f.key.mid(configPrefix.size());
        auto it = std::find_if(configurations.begin(), configurations.end(),
                [&](const DeviceConfiguration &c) { return c.device == device; });
        if (it == configurations.end()) {
            configurations << DeviceConfiguration {device, {}, {}};
            it = configurations.end() - 1;
        }
        const QStringList lines = f.value.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Each line gets a newline, and sourceLines gains one entry per line, keeping it in
            // step with the text.
            it->text += lines.at(i) + QLatin1Char('\n');
            // The block's lines start on the line after its key.
            it->sourceLines << f.line + 1 + i;
        }
    }
    return configurations;
}

int cliBlockCount(const ExhibitSource &exhibit)
{
    if (exhibit.kind != QLatin1String("cli"))
        return 0;
    // Counts config and show blocks only; a non-cli exhibit counts zero.
    return int(std::count_if(
            exhibit.record.fields.cbegin(), exhibit.record.fields.cend(), isCliBlock));
}

void checkExhibitConfigurations(const QMap<QString, ExhibitSource> &exhibits,
        const RouterConfigCheck &parser, Diagnostics &diagnostics)
{
    // all and texts are filled in step, so checkAll's result at index i is matched with all[i].
    QList<std::pair<const ExhibitSource *, DeviceConfiguration>> all;
    QStringList texts;
    for (const ExhibitSource &exhibit : exhibits) {
        for (const DeviceConfiguration &config : exhibitConfigurations(exhibit)) {
            all.append({&exhibit, config});
            texts << config.text;
        }
    }
    // Without the parser, one note takes the place of the check when there are configurations, and
    // no problem is recorded.
    if (!all.isEmpty() && !parser.available()) {
        diagnostics.note(RouterConfigCheck::missingNote());
        return;
    }
    const QList<QList<RouterConfigProblem>> results = parser.checkAll(texts);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto &[exhibit, config] = all.at(i);
        for (const RouterConfigProblem &problem : results.at(i)) {
            const int line = problem.line > 0 && problem.line <= config.sourceLines.size()
                    ? config.sourceLines.at(problem.line - 1)
                    : 0;
            diagnostics.add(exhibit->path, line,
                    QStringLiteral("configuration of %1 rejected by vtysh: %2")
                            .arg(config.device, problem.message));
        }
    }
}

bool writeExhibit(const ExhibitSource &exhibit, const QString &folder, Diagnostics &diagnostics)
{
    const QImage image = renderExhibit(exhibit, diagnostics);
    // A null image comes from a rendering failure, such as a text exhibit without text:, so
    // nothing is written.
    if (image.isNull())
        return false;
    // The output uses only the file name of relativePath, placed directly in folder.
    const QString path = QDir(folder).filePath(QFileInfo(exhibit.relativePath()).fileName());
    bool written = false;
    if (exhibit.format == QLatin1String("gif")) {
        written = writeGif(image, path);
    } else {
        QImageWriter writer(path, exhibit.format.toLatin1());
        if (exhibit.format == QLatin1String("jpeg")) {
            // JPEG is written at quality 85; png and gif are lossless.
            writer.setQuality(85);
            written = writer.write(image);
        } else {
            // Drawings hold few colours: a palette keeps the files small.
            writer.setQuality(0); // strongest compression
            written = writer.write(withPalette(image));
        }
    }
    if (!written)
        diagnostics.add(path, 0, QStringLiteral("cannot be written"));
    return written;
}

} // namespace vornpro::content
