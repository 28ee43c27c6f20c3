/*
 * Parses lab source text line by line into a LabContent, keeping pointers to the lab, sublab,
 * instruction and command being filled and to the text field that "|" lines continue.
 * parseLabSource feeds every line of one text to a SourceParser and then calls finish, so that the
 * last command is checked for its required fields. parseLabSourceFolder does the same for each
 * "*.lab" file of a folder, appending to the same content. Errors are collected as "file:line:
 * message" and never stop the parse: a bad line is reported and skipped.
 */
#include "LabSource.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace vornpro::labcontent {

namespace {

// Holds the nesting state of one file. Each entry line resets the pointers below its level. m_seen
// records which fields the current sublab or command already has, so that a field given twice is
// reported.
class SourceParser
{
public:
    SourceParser(const QString &fileName, LabContent *content)
        : m_fileName(fileName)
        , m_content(content)
    {
    }

    // rawLine comes from splitting on "\n" only, so a CR LF file leaves a trailing "\r", which is
    // cut here. A line that is not blank, a "#" comment or a "|" line must be "name: value". The
    // first word of the part before the first colon picks the kind of line, compared without case.
    void parseLine(const QString &rawLine, int number)
    {
        m_lineNumber = number;
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return;
        if (trimmed.startsWith(QLatin1Char('|'))) {
            // The first "|" is the marker, since the trimmed line starts with it. afterMarker
            // drops one blank after it, so "|  ip address" keeps one leading blank as indentation.
            continueField(afterMarker(line.mid(line.indexOf(QLatin1Char('|')) + 1)));
            return;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            error(QStringLiteral("expected \"name: value\" or a \"|\" line"));
            return;
        }
        // simplified collapses runs of blanks, so "card   heading" names the same field as "card
        // heading". head always has a first element, because split returns at least one string.
        const QStringList head = line.left(colon).simplified().split(QLatin1Char(' '));
        const QString value = afterMarker(line.mid(colon + 1));
        const QString word = head.first().toLower();
        if (word == QLatin1String("lab") || word == QLatin1String("sublab")
                || word == QLatin1String("instruction") || word == QLatin1String("command"))
            openEntry(word, head, value);
        else if (word == QLatin1String("setup"))
            setSetup(head, value);
        else
            setField(head.join(QLatin1Char(' ')).toLower(), value);
    }

    void finish() { closeCommand(); }

    QStringList errors;

private:
    // Drops exactly one blank after ":" or "|"; any further blanks stay part of the value.
    static QString afterMarker(const QString &text)
    {
        return text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
    }

    QString here() const { return QStringLiteral("%1:%2").arg(m_fileName).arg(m_lineNumber); }

    void error(const QString &message) { errors << here() + QStringLiteral(": ") + message; }

    // Closes the open command first, so its required fields are checked before the state moves on.
    // It clears m_field, so a "|" line directly under an entry is an error rather than a
    // continuation of an earlier field. The key is the second word of the name part. An entry
    // whose parent is missing is reported and not added.
    void openEntry(const QString &word, const QStringList &head, const QString &value)
    {
        closeCommand();
        m_field = nullptr;
        if (head.size() < 2) {
            error(QStringLiteral("%1 without its key").arg(word));
            return;
        }
        const QString key = head[1];
        if (word == QLatin1String("lab")) {
            m_content->labs.append({key, value, {}, here()});
            m_lab = &m_content->labs.last();
            m_sublab = nullptr;
            m_instruction = nullptr;
        } else if (word == QLatin1String("sublab")) {
            if (!m_lab)
                return error(QStringLiteral("sublab %1 before any lab").arg(key));
            Sublab sublab;
            sublab.key = key;
            sublab.name = value;
            sublab.origin = here();
            m_lab->sublabs.append(sublab);
            m_sublab = &m_lab->sublabs.last();
            m_instruction = nullptr;
            // A new sublab starts with none of its fields seen. Opening an instruction does not
            // clear m_seen; only sublabs and commands do.
            m_seen.clear();
        } else if (word == QLatin1String("instruction")) {
            if (!m_sublab)
                return error(QStringLiteral("instruction %1 before any sublab").arg(key));
            QString device;
            // Example: head ["instruction", "3", "on", "R1"] gives the device "R1", and any words
            // after the fourth are joined with blanks. Without "on <device>" the device stays
            // empty, while "instruction 3 R1:" is an error.
            if (head.size() >= 4 && head[2] == QLatin1String("on"))
                device = head.mid(3).join(QLatin1Char(' '));
            else if (head.size() > 2)
                return error(
                        QStringLiteral("expected \"instruction %1 on <device>: text\"").arg(key));
            m_sublab->instructions.append({key, device, value, {}, here()});
            m_instruction = &m_sublab->instructions.last();
        } else {
            if (!m_instruction)
                return error(QStringLiteral("command %1 before any instruction").arg(key));
            LabCommand command;
            command.key = key;
            command.command = value;
            command.origin = here();
            m_instruction->commands.append(command);
            m_command = &m_instruction->commands.last();
            // Clearing m_seen tracks the command's prompt, response and next prompt apart from the
            // sublab's fields.
            m_seen.clear();
        }
    }

    // "setup R1:" names the device, so its case stays as written.
    void setSetup(const QStringList &head, const QString &value)
    {
        m_field = nullptr;
        // The device name is compared with case against the sublab's earlier setups, so "setup r1"
        // and "setup R1" count as two setups.
        if (head.size() != 2)
            return error(QStringLiteral("expected \"setup <device>:\""));
        if (!sublabFieldAllowed(QStringLiteral("setup")))
            return;
        for (const DeviceSetup &setup : std::as_const(m_sublab->setups))
            if (setup.device == head[1])
                return error(QStringLiteral("setup of %1 given twice").arg(head[1]));
        m_sublab->setups.append({head[1], value, here()});
        m_field = &m_sublab->setups.last().text;
        // An empty value means the text comes from the following "|" lines, so the first of them
        // replaces the value instead of being joined to it.
        m_freshBlock = value.isEmpty();
    }

    // Sublab fields and setups are taken only inside a sublab and before its first instruction;
    // otherwise an error is logged and false is returned.
    bool sublabFieldAllowed(const QString &name)
    {
        if (!m_sublab) {
            error(QStringLiteral("\"%1\" outside a sublab").arg(name));
            return false;
        }
        if (!m_sublab->instructions.isEmpty()) {
            error(QStringLiteral("\"%1\" belongs before the sublab's instructions").arg(name));
            return false;
        }
        return true;
    }

    void setField(const QString &name, const QString &value)
    {
        static const QSet<QString> sublabFields = {QStringLiteral("description"),
                QStringLiteral("diagram"), QStringLiteral("card heading"), QStringLiteral("card"),
                QStringLiteral("topology")};
        static const QSet<QString> commandFields = {QStringLiteral("prompt"),
                QStringLiteral("response"), QStringLiteral("next prompt")};
        m_field = nullptr;
        if (commandFields.contains(name)) {
            if (!m_command)
                return error(QStringLiteral("\"%1\" outside a command").arg(name));
            // Any field name other than "prompt" or "response" reaching here is "next prompt",
            // stored in resprompt; in the next choice "card" falls through to cardText.
            m_field = name == QLatin1String("prompt")   ? &m_command->comprompt
                    : name == QLatin1String("response") ? &m_command->response
                                                        : &m_command->resprompt;
        } else if (sublabFields.contains(name)) {
            if (!sublabFieldAllowed(name))
                return;
            m_field = name == QLatin1String("description")  ? &m_sublab->description
                    : name == QLatin1String("diagram")      ? &m_sublab->diagram
                    : name == QLatin1String("card heading") ? &m_sublab->cardHeading
                    : name == QLatin1String("topology")     ? &m_sublab->topology
                                                            : &m_sublab->cardText;
        } else {
            return error(QStringLiteral("unknown field \"%1\"").arg(name));
        }
        if (m_seen.contains(name)) {
            // On a duplicate, m_field is cleared as well, so the repeated field's "|" lines are
            // reported instead of being written over the first value.
            m_field = nullptr;
            return error(QStringLiteral("\"%1\" given twice").arg(name));
        }
        m_seen.insert(name);
        *m_field = value;
        m_freshBlock = value.isEmpty();
    }

    // Example: "card:" followed by "| one" and "| two" leaves cardText as "one\r\ntwo".
    void continueField(const QString &text)
    {
        if (!m_field)
            return error(QStringLiteral("a \"|\" line must follow a field"));
        if (m_freshBlock)
            *m_field = text;
        else
            *m_field += QStringLiteral("\r\n") + text;
        m_freshBlock = false;
    }

    // A command must have "prompt" and "next prompt"; "response" may be left out. The message
    // points at the command's own origin, not at the current line. This runs at every entry line
    // and at the end of the file.
    void closeCommand()
    {
        if (!m_command)
            return;
        for (const char *required : {"prompt", "next prompt"}) {
            if (!m_seen.contains(QString::fromLatin1(required)))
                errors << QStringLiteral("%1: command %2 has no \"%3\"")
                                  .arg(m_command->origin, m_command->key,
                                          QString::fromLatin1(required));
        }
        m_command = nullptr;
        m_seen.clear();
    }

    QString m_fileName;
    LabContent *m_content;
    int m_lineNumber = 0;
    Lab *m_lab = nullptr;
    Sublab *m_sublab = nullptr;
    LabInstruction *m_instruction = nullptr;
    LabCommand *m_command = nullptr;
    QString *m_field = nullptr;
    bool m_freshBlock = false;
    QSet<QString> m_seen;
};

} // namespace

QStringList parseLabSource(const QString &text, const QString &fileName, LabContent *content)
{
    // Pointers into the lists stay valid while this file is read: only the last entry of each
    // list grows, and every append goes through the parser.
    SourceParser parser(fileName, content);
    // A trailing newline yields an empty last line, which parseLine skips as blank; line numbers
    // are 1-based.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        parser.parseLine(lines[i], i + 1);
    parser.finish();
    return parser.errors;
}

// A missing folder or a folder without lab files returns one error and reads nothing. An
// unreadable file is reported and the remaining files are still read.
QStringList parseLabSourceFolder(const QString &folder, LabContent *content)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {QStringLiteral("%1: no such folder").arg(folder)};
    const QStringList files = dir.entryList({QStringLiteral("*.lab")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return {QStringLiteral("%1: no lab sources (*.lab)").arg(folder)};
    QStringList errors;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("%1: cannot be read").arg(file.fileName());
            continue;
        }
        // The bytes are decoded as UTF-8, and the path from dir.filePath becomes the file name in
        // messages.
        errors << parseLabSource(QString::fromUtf8(file.readAll()), file.fileName(), content);
    }
    return errors;
}

} // namespace vornpro::labcontent
