#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::content {

// Problems found in content, each one "file:line: message" (or "file: message"), collected so
// that an author sees every problem of a run at once.
class Diagnostics
{
public:
    void add(const QString &file, int line, const QString &message);
    void add(const QString &message) { m_messages << message; }
    bool isEmpty() const { return m_messages.isEmpty(); }
    const QStringList &messages() const { return m_messages; }

    // Something the author should know that is no problem of the content, such as a check that
    // could not run on this machine.
    void note(const QString &message) { m_notes << message; }
    const QStringList &notes() const { return m_notes; }

private:
    QStringList m_messages;
    QStringList m_notes;
};

struct SourceField
{
    QString key;
    QString value; // lines joined with "\n"
    int line = 0;
};

// One block of a source file: the fields under a "=== <label>" line, or the fields of a file
// without such lines.
struct SourceRecord
{
    QString label;
    int line = 0;
    QList<SourceField> fields;

    const SourceField *find(const QString &key) const;
    QString value(const QString &key) const;
    QList<const SourceField *> all(const QString &key) const;
};

struct SourceFile
{
    QString path;
    QList<SourceRecord> records;
};

// Reads a content source file.
//
//   # comment (only at the start of a line)
//   === 101                  starts a record labelled "101"
//   key: value               a field; a key is a word, or a word and one argument
//                            ("config R1: ...")
//   key:                     a multi-line field: the indented lines below (4 spaces or a tab,
//       line one             which are removed) are its lines; a blank line between indented
//       line two             lines is kept, any other line ends the field
//   [ ] text / [x] text      a field keyed "[ ]" or "[x]" (answers), continued like any field
//
// Lines before the first "===" form a record with an empty label, dropped when it is empty.
SourceFile parseSourceText(const QString &text, const QString &path, Diagnostics &diagnostics);
bool readSourceFile(const QString &path, SourceFile &file, Diagnostics &diagnostics);

} // namespace vornpro::content
