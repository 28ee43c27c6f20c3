/*
 * Rewrites a lab source's text line by line, copying every line through unchanged. After a
 * "command <key>:" line whose key has a new response, the command's block up to the next entry
 * line is rebuilt. The old response field is dropped and the new one is inserted after the prompt
 * field.
 */
#include "LabSourceRewrite.h"

#include <QRegularExpression>
#include <QStringList>

namespace vornpro::labcontent {

namespace {

// Splits on "\n" only. An empty response line becomes a bare "|", so no trailing blank is written.
QStringList responseLines(const QString &response)
{
    QStringList lines = {QStringLiteral("response:")};
    for (const QString &line : response.split(QLatin1Char('\n')))
        lines << (line.isEmpty() ? QStringLiteral("|") : QStringLiteral("| ") + line);
    return lines;
}

} // namespace

QString rewriteResponses(const QString &text, const QMap<QString, QString> &responses)
{
    // Uses the same entry words as the parser, without case. The second group is the key: the
    // second word, up to a blank or a colon.
    static const QRegularExpression entry(
            QStringLiteral(R"(^\s*(lab|sublab|instruction|command)\s+([^\s:]+)[^:]*:)"),
            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression field(QStringLiteral(R"(^\s*([A-Za-z][A-Za-z ]*?)\s*:)"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList out;
    int i = 0;
    while (i < lines.size()) {
        const QRegularExpressionMatch header = entry.match(lines[i]);
        out << lines[i++];
        if (!header.hasMatch() || header.captured(1).toLower() != QLatin1String("command")
                || !responses.contains(header.captured(2)))
            continue;
        // The command's own lines, up to the next entry.
        QStringList block;
        while (i < lines.size() && !entry.match(lines[i]).hasMatch())
            block << lines[i++];
        QStringList kept;
        qsizetype promptAt = -1;
        for (int b = 0; b < block.size(); ++b) {
            const QString name = field.match(block[b]).captured(1).toLower();
            if (name == QLatin1String("response")) {
                // The old response's "|" continuation lines are skipped together with it.
                while (b + 1 < block.size() && block[b + 1].trimmed().startsWith(QLatin1Char('|')))
                    ++b;
                continue;
            }
            kept << block[b];
            if (name == QLatin1String("prompt"))
                promptAt = kept.size();
        }
        const QString response = responses.value(header.captured(2));
        // "nill" only removes the old field; nothing is inserted.
        if (response != QLatin1String("nill")) {
            const QStringList inserted = responseLines(response);
            for (qsizetype n = 0; n < inserted.size(); ++n)
                kept.insert((promptAt < 0 ? 0 : promptAt) + n, inserted[n]);
        }
        out << kept;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace vornpro::labcontent
