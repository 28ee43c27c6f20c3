#include "CaptureOutput.h"

#include <QRegularExpression>

#include <functional>

namespace vornpro::labcontent {

namespace {

const QRegularExpression &routingPrompt()
{
    // Host name, an optional mode in brackets, then "#" or ">"; a shell's "user@host:~#" is
    // none of these.
    static const QRegularExpression prompt(
            QStringLiteral(R"(^([^\s(#>@:]+)(\([^)\s]*\))?([#>])$)"));
    return prompt;
}

QString expandTabs(const QString &line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// Puts replacement where the match stands and keeps the columns after it where they were,
// taking the difference from the blanks that follow (one blank always stays).
void replaceKeepingColumns(QString &line, qsizetype start, qsizetype length, const QString &text)
{
    const qsizetype after = start + length;
    qsizetype blanks = 0;
    while (after + blanks < line.size() && line.at(after + blanks) == QLatin1Char(' '))
        ++blanks;
    const qsizetype difference = text.size() - length;
    qsizetype keep = blanks;
    if (blanks > 0 && after + blanks < line.size())
        keep = qMax<qsizetype>(1, blanks - difference);
    line.replace(start, length + blanks, text + QString(keep, QLatin1Char(' ')));
}

// Replaces every match in a line, the n-th by pick(n, count of matches, match).
void replaceEach(QString &line, const QRegularExpression &pattern,
        const std::function<QString(int, int, const QRegularExpressionMatch &)> &pick)
{
    QList<QRegularExpressionMatch> matches;
    for (auto it = pattern.globalMatch(line); it.hasNext();)
        matches << it.next();
    for (int i = int(matches.size()) - 1; i >= 0; --i)
        replaceKeepingColumns(line, matches[i].capturedStart(), matches[i].capturedLength(),
                pick(i, int(matches.size()), matches[i]));
}

// Hardware addresses the kernel picks at random (a bridge or a tunnel interface made during the
// lab) become fixed ones, the same address the same replacement within one output; the
// capture's own addresses (02:00:00:00:...) and the well-known multicast ones stay.
class RandomAddresses
{
public:
    QString fixed(const QString &address)
    {
        const QString lower = address.toLower();
        if (lower.startsWith(QLatin1String("02:00:00:00:"))
                || lower.startsWith(QLatin1String("01:00:5e:00:00:"))
                || lower.startsWith(QLatin1String("33:33:00:00:00:"))
                || lower == QLatin1String("00:00:00:00:00:00")
                || lower == QLatin1String("ff:ff:ff:ff:ff:ff"))
            return address;
        // A solicited-node group carries the low 24 bits of an interface's address.
        if (lower.startsWith(QLatin1String("33:33:ff:")))
            return QStringLiteral("33:33:ff:00:ff:%1")
                    .arg(number(lower.mid(9)), 2, 10, QLatin1Char('0'));
        return QStringLiteral("02:00:00:00:ff:%1")
                .arg(number(lower.mid(9)), 2, 10, QLatin1Char('0'));
    }

private:
    int number(const QString &lowBits)
    {
        if (!m_seen.contains(lowBits))
            m_seen << lowBits;
        return int(m_seen.indexOf(lowBits)) + 1;
    }
    QStringList m_seen;
};

QString normaliseLine(QString line, RandomAddresses &addresses)
{
    static const QRegularExpression hardware(
            QStringLiteral(R"((?<![\w:])[0-9a-fA-F]{2}(?::[0-9a-fA-F]{2}){5}(?![\w:]))"));
    replaceEach(line, hardware, [&](int, int, const QRegularExpressionMatch &m) {
        return addresses.fixed(m.captured(0));
    });
    // The peer of a veth port ("eth2@if2", "eth2@eth1"): the stand-in for a cable.
    static const QRegularExpression peer(QStringLiteral(R"(\b(eth\d+)@(?:if\d+|eth\d+)\b)"));
    replaceEach(
            line, peer, [](int, int, const QRegularExpressionMatch &m) { return m.captured(1); });

    // Live timers of the link-state protocols, "0.330s", "1m02s", "1h02m03s": a neighbour's
    // uptime and then its dead time on one line, or one timer named by its line.
    static const QRegularExpression timer(QStringLiteral(
            R"((?<![\w.:])(?:\d+d)?(?:\d+h)?(?:\d+m)?\d+\.\d{3}s(?![\w.])|(?<![\w.:])(?:\d+d)?(?:\d+h)?\d+m\d{2}s(?![\w.]))"));
    const bool namesHello = line.contains(QLatin1String("Hello"));
    const bool namesDead = line.contains(QLatin1String("Dead"));
    replaceEach(line, timer, [&](int n, int count, const QRegularExpressionMatch &) {
        if (count >= 2)
            return n == 0 ? QStringLiteral("1m05s") : QStringLiteral("35.000s");
        if (namesHello)
            return QStringLiteral("5.000s");
        if (namesDead)
            return QStringLiteral("35.000s");
        return QStringLiteral("1m05s");
    });

    // Clock-style durations: route and session uptimes; two on a line are a dead time and
    // a duration.
    static const QRegularExpression clock(
            QStringLiteral(R"((?<![\w:])\d{2}:\d{2}:\d{2}(?![\w:]))"));
    replaceEach(line, clock, [](int n, int count, const QRegularExpressionMatch &) {
        return count >= 2 && n == 0 ? QStringLiteral("00:00:35") : QStringLiteral("00:01:05");
    });
    // Minutes and seconds: the time-out of a distance-vector route (180 s, refreshed every
    // 30 s), or its garbage collection (120 s) once it has the metric 16.
    static const QRegularExpression minutes(QStringLiteral(R"((?<![\w:/.])\d{2}:\d{2}(?![\w:]))"));
    static const QRegularExpression unreachable(
            QStringLiteral(R"(\s16\s+\S+\s+\d+\s+\d{2}:\d{2}$)"));
    const QString left = unreachable.match(line).hasMatch() ? QStringLiteral("01:55")
                                                            : QStringLiteral("02:55");
    replaceEach(line, minutes, [&](int, int, const QRegularExpressionMatch &) { return left; });

    // The hold time of an IS-IS neighbour counts down from 30 between its hellos.
    static const QRegularExpression holdtime(
            QStringLiteral(R"(^(\s*\S+\s+\S+\s+\d\s+(?:Up|Initializing|Down)\s+)(\d+)(?=\s))"));
    if (const auto m = holdtime.match(line); m.hasMatch())
        replaceKeepingColumns(line, m.capturedStart(2), m.capturedLength(2), QStringLiteral("27"));

    // BFD session discriminators, chosen at random when a session starts; each stands alone on
    // its line of "show bfd peers" (an "ID:" inside a line is a router or area ID).
    static const QRegularExpression discriminator(QStringLiteral(R"(^(\s*)(Remote ID|ID): \d+$)"));
    if (const auto m = discriminator.match(line); m.hasMatch())
        line = m.captured(1)
                + (m.captured(2) == QLatin1String("ID") ? QStringLiteral("ID: 3102755128")
                                                        : QStringLiteral("Remote ID: 1419062384"));

    // The time to the next hello of an OSPFv3 interface: "Hello 10(7.038)".
    static const QRegularExpression helloDue(QStringLiteral(R"(\bHello (\d+)\(\d+\.\d+\))"));
    line.replace(helloDue, QStringLiteral("Hello \\1(5.000)"));

    // A BFD session's local discriminator, first on its line of "show bfd peers brief".
    static const QRegularExpression session(
            QStringLiteral(R"(^(\d+)(?=\s+\S+\s+\S+\s+(?:up|down|init|adm-down|shutdown)$))"));
    if (const auto m = session.match(line); m.hasMatch())
        replaceKeepingColumns(line, 0, m.capturedLength(1), QStringLiteral("3102755128"));

    // A link-state advertisement's age, in seconds since it was sent.
    static const QRegularExpression age(QStringLiteral(R"(LS age: \d+)"));
    line.replace(age, QStringLiteral("LS age: 65"));

    static const QRegularExpression due(QStringLiteral(R"(due in \d+ seconds)"));
    line.replace(due, QStringLiteral("due in 15 seconds"));
    static const QRegularExpression uptimeSeconds(
            QStringLiteral(R"(Uptime: (\d+ (?:day|hour|minute)\(s\), )*\d+ second\(s\))"));
    line.replace(uptimeSeconds, QStringLiteral("Uptime: 1 minute(s), 5 second(s)"));

    // Dates (after the clock rule, which their time part also matches): "last: 2024/05/06
    // 10:11:12.34".
    static const QRegularExpression date(
            QStringLiteral(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}(\.\d+)?)"));
    replaceEach(line, date, [](int, int, const QRegularExpressionMatch &m) {
        const QString fraction = m.captured(1);
        return QStringLiteral("2024/01/01 12:00:00")
                + (fraction.isEmpty() ? QString()
                                      : QLatin1Char('.') + QString(fraction.size() - 1, u'0'));
    });

    // Dates in the C library's form: "Last update: Sun Dec 13 10:11:12 2026".
    static const QRegularExpression calendar(
            QStringLiteral(R"(\b[A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d{2}:\d{2}:\d{2} \d{4}\b)"));
    line.replace(calendar, QStringLiteral("Mon Jan  1 12:00:00 2024"));
    // A connection's own end: a port chosen by the system.
    static const QRegularExpression ephemeralPort(QStringLiteral(R"(\bport: (\d{4,5})\b)"));
    if (const auto m = ephemeralPort.match(line); m.hasMatch() && m.captured(1).toInt() >= 1024)
        line.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("40000"));

    // Round trips of ping and traceroute.
    static const QRegularExpression pingTime(QStringLiteral(R"(time=[\d.]+ ms)"));
    line.replace(pingTime, QStringLiteral("time=0.050 ms"));
    static const QRegularExpression traceTime(QStringLiteral(R"(\b\d+\.\d{3} ms\b)"));
    line.replace(traceTime, QStringLiteral("0.050 ms"));
    static const QRegularExpression rtt(QStringLiteral(R"(= [\d.]+/[\d.]+/[\d.]+/[\d.]+ ms)"));
    line.replace(rtt, QStringLiteral("= 0.050/0.050/0.050/0.000 ms"));
    static const QRegularExpression statistics(
            QStringLiteral(R"(^(\d+) packets transmitted, (.*), time \d+ms$)"));
    if (const auto m = statistics.match(line); m.hasMatch())
        line = QStringLiteral("%1 packets transmitted, %2, time %3ms")
                       .arg(m.captured(1), m.captured(2))
                       .arg(qMax(0, m.captured(1).toInt() - 1) * 1000
                               + (m.captured(1) == u"1" ? 0 : 5));
    return line;
}

} // namespace

bool splitConsoleReply(const QString &text, ConsoleReply *reply)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    plain.remove(QLatin1Char('\a'));
    const qsizetype lastBreak = plain.lastIndexOf(QLatin1Char('\n'));
    const QString last = plain.mid(lastBreak + 1);
    if (!last.endsWith(QLatin1Char(' ')) || last.trimmed().isEmpty())
        return false;
    reply->prompt = last.trimmed();
    if (lastBreak < 0) {
        reply->output.clear();
        return true;
    }
    // The first line is the console's echo of the typed command.
    const qsizetype firstBreak = plain.indexOf(QLatin1Char('\n'));
    reply->output = firstBreak < lastBreak ? plain.mid(firstBreak + 1, lastBreak - firstBreak - 1)
                                           : QString();
    return true;
}

void dropConsoleLogs(QByteArray *text)
{
    static const QRegularExpression log(QStringLiteral(
            R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} \[[A-Z0-9]{5}-[A-Z0-9]{5}\]\[EC \d+\] [^\r\n]*\r?\n)"));
    QString plain = QString::fromLocal8Bit(*text);
    if (plain.contains(log))
        *text = plain.remove(log).toLocal8Bit();
}

QString promptMode(const QString &prompt)
{
    const QRegularExpressionMatch m = routingPrompt().match(prompt.trimmed());
    if (!m.hasMatch())
        return prompt.trimmed();
    return m.captured(2) + m.captured(3);
}

QString normaliseCapturedOutput(const QString &raw, const CaptureNames &names)
{
    QString text = raw;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\a'));
    if (!names.configFolder.isEmpty()) {
        const QRegularExpression saved(QRegularExpression::escape(names.configFolder)
                + QStringLiteral(R"(/[^/\s]+/frr\.conf)"));
        text.replace(saved, QStringLiteral("/etc/router/router.conf"));
        const QRegularExpression folder(
                QRegularExpression::escape(names.configFolder) + QStringLiteral(R"(/[^/\s]+/)"));
        text.replace(folder, QStringLiteral("/etc/router/"));
    }
    if (!names.namespacePrefix.isEmpty())
        text.remove(names.namespacePrefix);

    // Lines about the suite's own shell, which carry its name.
    static const QStringList productLines = {QStringLiteral("service integrated-vtysh-config"),
            QStringLiteral("Note: this version of vtysh never writes vtysh.conf")};
    static const QStringList watchdogWarning = {
            QStringLiteral("Warning: attempting direct configuration write without watchfrr."),
            QStringLiteral("File permissions and ownership may be incorrect, or write may fail.")};
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    RandomAddresses addresses;
    bool vethInterface = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("Interface ")))
            vethInterface = false;
        else if (line.trimmed() == QLatin1String("Interface Type VETH"))
            vethInterface = true;
        // A veth port's parent is its peer's index in the other device's namespace, which
        // names some unrelated port of this device; a cable has no parent.
        if (vethInterface && line.trimmed().startsWith(QLatin1String("Parent interface:")))
            continue;
        if (line.startsWith(QLatin1String("frr version "))
                || line.startsWith(QLatin1String("frr defaults ")) || productLines.contains(line))
            continue;
        if (line == watchdogWarning[0] && lines.value(i + 1) == watchdogWarning[1]) {
            if (!kept.isEmpty() && kept.last().isEmpty())
                kept.removeLast();
            i += lines.value(i + 2).isEmpty() ? 2 : 1;
            continue;
        }
        QString plain = expandTabs(line);
        // The route-code legend names one vendor's protocol, which no lab uses.
        plain.replace(QLatin1String(", E - EIGRP,"), QLatin1String(","));
        while (plain.endsWith(QLatin1Char(' ')))
            plain.chop(1);
        kept << normaliseLine(plain, addresses);
    }
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    return kept.join(QLatin1Char('\n'));
}

} // namespace vornpro::labcontent
