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

QString normaliseLine(QString line)
{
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
    // Minutes and seconds: the time-out of a distance-vector route.
    static const QRegularExpression minutes(QStringLiteral(R"((?<![\w:/.])\d{2}:\d{2}(?![\w:]))"));
    replaceEach(line, minutes,
            [](int, int, const QRegularExpressionMatch &) { return QStringLiteral("02:55"); });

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
        const QRegularExpression folder(
                QRegularExpression::escape(names.configFolder) + QStringLiteral(R"(/[^/\s]+/)"));
        text.replace(folder, QStringLiteral("/etc/frr/"));
    }
    if (!names.namespacePrefix.isEmpty())
        text.remove(names.namespacePrefix);

    static const QStringList watchdogWarning = {
            QStringLiteral("Warning: attempting direct configuration write without watchfrr."),
            QStringLiteral("File permissions and ownership may be incorrect, or write may fail.")};
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("frr version "))
                || line.startsWith(QLatin1String("frr defaults ")))
            continue;
        if (line == watchdogWarning[0] && lines.value(i + 1) == watchdogWarning[1]) {
            if (!kept.isEmpty() && kept.last().isEmpty())
                kept.removeLast();
            i += lines.value(i + 2).isEmpty() ? 2 : 1;
            continue;
        }
        QString plain = expandTabs(line);
        while (plain.endsWith(QLatin1Char(' ')))
            plain.chop(1);
        kept << normaliseLine(plain);
    }
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    return kept.join(QLatin1Char('\n'));
}

} // namespace vornpro::labcontent
