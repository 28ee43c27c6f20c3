/*
 * Parses line-based source text into labelled records of key/value fields and collects messages
 * about malformed lines. parseSourceText walks the lines once and keeps a pointer to the open
 * field that indented lines extend. A "===" line starts a new record, while "[ ]" or "[x]" lines
 * and "key: value" lines add fields to the current record. Diagnostics formats each message as
 * file:line: message, and readSourceFile reads a file as UTF-8 before delegating to the parser.
 */
#include "SourceFile.h"

#include <QFile>
#include <QRegularExpression>

namespace vornpro::content {

void Diagnostics::add(const QString &file, int line, const QString &message)
{
    // A line of 0 or less leaves out the number, giving "a.txt: msg" instead of "a.txt:3: msg".
    m_messages << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                            : QStringLiteral("%1: %2").arg(file, message));
}

// Returns only the first field with the key; repeated keys need all(). The pointer refers into
// fields.
const SourceField *SourceRecord::find(const QString &key) const
{
    for (const SourceField &f : fields) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}

QString SourceRecord::value(const QString &key) const
{
    const SourceField *f = find(key);
    // An absent key and an empty value both give an empty string.
    return f ? f->value : QString();
}

QList<const SourceField *> SourceRecord::all(const QString &key) const
{
    QList<const SourceField *> list;
    for (const SourceField &f : fields) {
        if (f.key == key)
            list << &f;
    }
    return list;
}

namespace {

// Removes one level of indentation; empty when the line is not indented.
std::optional<QString> continuation(const QString &line)
{
    // Only one level is stripped, so a line with eight spaces keeps four. A line with one to three
    // spaces is not a continuation and is parsed as a field line.
    if (line.startsWith(QLatin1Char('\t')))
        return line.mid(1);
    if (line.startsWith(QStringLiteral("    ")))
        return line.mid(4);
    return std::nullopt;
}

void finishField(SourceField &field)
{
    while (field.value.endsWith(QLatin1Char('\n')))
        field.value.chop(1);
}

} // namespace

SourceFile parseSourceText(const QString &text, const QString &path, Diagnostics &diagnostics)
{
    // A key is one word, or a word and one argument ("config R1:"), for fields that repeat per
    // device.
    static const QRegularExpression fieldLine(
            QStringLiteral("^([A-Za-z][A-Za-z0-9_-]*(?: [A-Za-z0-9_.-]+)?):(.*)$"));
    static const QRegularExpression answerLine(QStringLiteral("^\\[( |x|X)\\](.*)$"));

    SourceFile file;
    file.path = path;
    file.records.append(SourceRecord {QString(), 1, {}});
    SourceField *open = nullptr; // the field that indented lines continue
    int pendingBlank = 0;

    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNo = i + 1;
        // Blank lines are counted only inside a field and are added only if another indented line
        // follows, so trailing blanks vanish.
        if (line.trimmed().isEmpty()) {
            if (open)
                ++pendingBlank;
            continue;
        }
        if (const auto rest = continuation(line)) {
            if (!open) {
                diagnostics.add(path, lineNo, QStringLiteral("indented line outside a field"));
                continue;
            }
            // Continuations "a", a blank line, then "b" give "a\n\nb". No newline goes before the
            // first text, so "text:" followed by indented lines starts with the first indented
            // line.
            if (!open->value.isEmpty())
                open->value += QString(pendingBlank + 1, QLatin1Char('\n'));
            open->value += *rest;
            pendingBlank = 0;
            continue;
        }
        if (open)
            finishField(*open);
        // Any unindented line, comments included, closes the field. open is cleared before any
        // append to fields or records, so it never points at a moved element.
        open = nullptr;
        pendingBlank = 0;
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("==="))) {
            file.records.append(SourceRecord {line.mid(3).trimmed(), lineNo, {}});
            continue;
        }
        SourceRecord &record = file.records.last();
        // "[X]" is stored under the same "[x]" key.
        if (const auto m = answerLine.match(line); m.hasMatch()) {
            const QString key = m.captured(1) == QLatin1String(" ") ? QStringLiteral("[ ]")
                                                                    : QStringLiteral("[x]");
            record.fields.append({key, m.captured(2).trimmed(), lineNo});
            open = &record.fields.last();
            continue;
        }
        if (const auto m = fieldLine.match(line); m.hasMatch()) {
            record.fields.append({m.captured(1), m.captured(2).trimmed(), lineNo});
            open = &record.fields.last();
            continue;
        }
        diagnostics.add(path, lineNo,
                QStringLiteral("expected \"key: value\", \"[ ] answer\", \"[x] answer\", "
                               "an indented line or \"=== label\", found \"%1\"")
                        .arg(line.left(40)));
    }
    if (open)
        finishField(*open);
    if (file.records.first().fields.isEmpty())
        file.records.removeFirst();
    return file;
}

bool readSourceFile(const QString &path, SourceFile &file, Diagnostics &diagnostics)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        diagnostics.add(path, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
        return false;
    }
    // True even when parsing reported problems; false only when the file cannot be opened.
    file = parseSourceText(QString::fromUtf8(f.readAll()), path, diagnostics);
    return true;
}

} // namespace vornpro::content
