/*
 * Keeps lab content in memory and serves it to the code under test in two ways: as SQLite
 * statements that build a real lab database, and as a LabDatabase whose readers answer each
 * catalogue query from the same lists. LabContent's add calls give each new row the next free key.
 * MemoryLabDatabase holds only a pointer to that content, so changes a test makes after loading
 * show up in the next query. Each connect creates a MemoryReader that updates the database's
 * connection counters for its lifetime and records every SQL text it runs. Two small helpers
 * register an ODBC data source for a SQLite file and write a logo picture.
 */
#include "LabFixture.h"

#include "labs/catalogue/LabQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>

#include <algorithm>

namespace vornpro::test {

namespace {

// Returns the highest index in the list plus one, so an empty list gives 1 and indexes 1 and 3
// give 4. Gaps are never filled.
template<class Row>
qlonglong nextKey(const QList<Row> &rows)
{
    // Starting at 0 makes the first key 1 even when no row exists yet.
    qlonglong highest = 0;
    for (const Row &row : rows)
        highest = std::max(highest, row.index);
    return highest + 1;
}

// Wraps text as an SQL string literal and doubles each single quote, so O'Neil becomes 'O''Neil'.
QString quoted(const QString &text)
{
    // Works on a copy because QString::replace changes the string it is called on.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
            + QLatin1Char('\'');
}

// Takes the list by value, so sorting never reorders the content's own lists; only the returned
// copy is in key order.
template<class Row>
QList<Row> byIndex(QList<Row> rows)
{
    // A stable sort keeps rows with equal index in the order they were added.
    std::stable_sort(
            rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.index < b.index; });
    return rows;
}

// As the ODBC reader passes rows over: a number other than the key's, or no value; a text goes
// to the reader.
bool keysHold(const LabQuery &query, const LabRow &row)
{
    // A query with no keys lets every row through. Example with a key of 3 at position 0: a row
    // holding 3 passes, 4 is dropped, NULL is dropped, and the text "x" passes.
    for (const LabRowKey &key : query.keys) {
        const QVariant value = row.value(key.position);
        if (value.isNull() || (value.typeId() != QMetaType::QString && value != key.value))
            return false;
    }
    return true;
}

class MemoryReader : public LabReader
{
public:
    explicit MemoryReader(MemoryLabDatabase &db)
        : m_db(db)
    {
        // Counts every reader ever created, which lets tests check how many connections one
        // operation opened.
        ++m_db.connections;
        // openNow is raised before the comparison, so the reader being built is counted. With two
        // readers alive, openNow and mostOpenAtOnce are both 2.
        m_db.mostOpenAtOnce = std::max(m_db.mostOpenAtOnce, ++m_db.openNow);
    }
    // openNow drops back to 0 only after every reader returned by connect has been destroyed.
    ~MemoryReader() override { --m_db.openNow; }
    Error scan(const LabQuery &query, const LabRowVisitor &visit) override
    {
        // Records the SQL before rows are produced, so a query that yields nothing is still
        // logged.
        m_db.queriesSent << query.sql;
        const QList<LabRow> rows = m_db.rows(query);
        for (const LabRow &row : rows) {
            // The visitor returns false to stop the scan, and later rows are never visited.
            if (keysHold(query, row) && !visit(row))
                break;
        }
        // A scan never fails here; a failing database shows up only through connect.
        return {};
    }

private:
    // A reference, so the database must outlive every reader it hands out.
    MemoryLabDatabase &m_db;
};

} // namespace

qlonglong LabContent::addSublab(const QString &name, const QString &description)
{
    // Fields not set here keep the Sublab defaults: net.png, the card texts, and lab 1.
    Sublab s;
    s.index = nextKey(sublabs);
    s.name = name;
    // Only a null description gets the default text; an empty non-null string is stored as given.
    s.description = description.isNull() ? QStringLiteral("About ") + name : description;
    sublabs << s;
    return s.index;
}

qlonglong LabContent::addInstruction(qlonglong sublab, const QString &text, const QString &device)
{
    // The braces fill index, text, sublab and device in the struct's field order. The key is
    // computed before the row is appended.
    instructions << Instruction {nextKey(instructions), text, sublab, device};
    // The key of the row just appended, which is the value nextKey computed for it.
    return instructions.constLast().index;
}

qlonglong LabContent::addCommand(qlonglong instruction, const QString &command,
        const QString &response, const QString &comprompt, const QString &resprompt)
{
    // Same field order as Command: index first and the owning instruction last. storedIndex stays
    // unset, so key() gives the plain index.
    commands << Command {nextKey(commands), command, response, comprompt, resprompt, instruction};
    return commands.constLast().index;
}

QStringList LabContent::sqlStatements() const
{
    // Index columns are written [index] because INDEX is an SQL keyword. Exactly one labs row
    // exists, with key 1, which matches the Sublab default lab = 1.
    QStringList sql {
            QStringLiteral("CREATE TABLE labs ([index] INTEGER, labname TEXT)"),
            QStringLiteral("CREATE TABLE sublab ([index] INTEGER, sublabnane TEXT, "
                           "netdiagram TEXT, ref INTEGER, cardtext TEXT, cardheading TEXT, "
                           "description TEXT)"),
            QStringLiteral("CREATE TABLE instructions ([index] INTEGER, instruction TEXT, "
                           "ref INTEGER, flashcard TEXT, notes TEXT, device TEXT)"),
            QStringLiteral(
                    "CREATE TABLE comrestble ([index] INTEGER, command TEXT, "
                    "response TEXT, comprompt TEXT, resprompt TEXT, notes TEXT, ref1 INTEGER)"),
            QStringLiteral("CREATE INDEX instructions_ref ON instructions (ref)"),
            QStringLiteral("CREATE INDEX comrestble_ref1 ON comrestble (ref1)"),
            QStringLiteral("INSERT INTO labs VALUES (1, 'Lab One')"),
    };
    // Each sublab row's lab column comes from s.lab, so a test that changes lab breaks the link to
    // the single labs row.
    for (const Sublab &s : sublabs)
        sql << QStringLiteral("INSERT INTO sublab VALUES (%1, %2, %3, %4, %5, %6, %7)")
                        .arg(s.index)
                        .arg(quoted(s.name), quoted(s.netdiagram))
                        .arg(s.lab)
                        .arg(quoted(s.cardtext), quoted(s.cardheading), quoted(s.description));
    // The flashcard column is always 'card' and notes is always empty, matching what the Q3 rows
    // in rows() report.
    for (const Instruction &i : instructions)
        sql << QStringLiteral("INSERT INTO instructions VALUES (%1, %2, %3, 'card', '', %4)")
                        .arg(i.index)
                        .arg(quoted(i.text))
                        .arg(i.sublab)
                        .arg(quoted(i.device));
    // The key cell depends on storedIndex. When unset it is the number, when a null QVariant it is
    // NULL, otherwise it is the quoted text of the variant, so "fourth" becomes 'fourth'.
    for (const Command &c : commands)
        sql << QStringLiteral("INSERT INTO comrestble VALUES (%1, %2, %3, %4, %5, '', %6)")
                        .arg(!c.storedIndex ? QString::number(c.index)
                                        : c.storedIndex->isNull()
                                        ? QStringLiteral("NULL")
                                        : quoted(c.storedIndex->toString()))
                        .arg(quoted(c.command), quoted(c.response), quoted(c.comprompt),
                                quoted(c.resprompt))
                        .arg(c.instruction);
    // The statements must run in list order: tables first, then indexes, then inserts.
    return sql;
}

Result<std::unique_ptr<LabReader>> MemoryLabDatabase::connect()
{
    // Checked on each connect, so a test that sets unreachable after loading makes the next
    // operation that connects fail.
    if (unreachable)
        return Error {ErrorCode::DataSourceFailed, QStringLiteral("ODBC--call failed.")};
    // The reader keeps a reference to this database and updates its counters.
    return std::unique_ptr<LabReader>(std::make_unique<MemoryReader>(*this));
}

// Picks the row shape by comparing the query text with the labqueries constants. Any text other
// than Q2 to Q4 goes to the command branch, where only Q5 to Q8 produce rows; any other text gives
// an empty list.
QList<LabRow> MemoryLabDatabase::rows(const LabQuery &query) const
{
    using namespace labqueries;
    const QString &sql = query.sql;
    // Q7 and Q8 take the sublab's index as their parameter.
    const auto ofTheSublab = [&](qlonglong sublab) {
        // With no parameters every sublab passes. Otherwise the first parameter is compared with
        // the sublab key, so a parameter of 1 keeps only commands under sublab 1.
        return query.parameters.isEmpty() || query.parameters.constFirst() == sublab;
    };
    // Read through the pointer at each call, so content changed after loading is what later
    // queries see.
    const LabContent &c = *m_content;
    const auto sublabOf = [&](qlonglong key) -> const LabContent::Sublab * {
        for (const LabContent::Sublab &s : c.sublabs)
            if (s.index == key)
                return &s;
        return nullptr;
    };
    const auto instructionOf = [&](qlonglong key) -> const LabContent::Instruction * {
        for (const LabContent::Instruction &i : c.instructions)
            if (i.index == key)
                return &i;
        return nullptr;
    };
    QList<LabRow> rows;
    // Sublabs come out in list order, not sorted by key.
    if (sql == Q2) {
        for (const LabContent::Sublab &s : c.sublabs)
            rows << LabRow {
                    s.index, s.name, s.netdiagram, s.lab, s.cardtext, s.cardheading, s.description};
    } else if (sql == Q3 || sql == Q4) {
        // Instructions whose sublab key matches no sublab are dropped, as an inner join would drop
        // them.
        for (const LabContent::Instruction &i : byIndex(c.instructions)) {
            const LabContent::Sublab *s = sublabOf(i.sublab);
            if (!s)
                continue;
            // Q3 gives seven columns per instruction, including a fixed "card" and the sublab
            // description; Q4 gives only four.
            if (sql == Q3)
                rows << LabRow {s->index, s->name, i.text, QStringLiteral("card"), i.device,
                        s->description, i.index};
            else
                rows << LabRow {s->index, s->name, i.text, i.index};
        }
    } else {
        // Commands whose instruction is missing are dropped. The sublab may still be missing,
        // which matters only for Q6 and Q7.
        for (const LabContent::Command &m : byIndex(c.commands)) {
            const LabContent::Instruction *i = instructionOf(m.instruction);
            if (!i)
                continue;
            const LabContent::Sublab *s = sublabOf(i->sublab);
            // m.key() passes any stored NULL or text key through as is, so the loader sees such
            // keys exactly as a database row would hold them.
            if (sql == Q5)
                rows << LabRow {i->index, m.key(), m.instruction};
            else if (sql == Q8 && ofTheSublab(i->sublab))
                rows << LabRow {i->index, m.key(), m.instruction, i->text, i->device, m.comprompt};
            else if (s && sql == Q6)
                rows << LabRow {s->index, s->name, m.command, m.response, m.comprompt, m.resprompt,
                        m.key()};
            else if (s && sql == Q7 && ofTheSublab(s->index))
                rows << LabRow {s->index, s->name, m.command, m.response, m.comprompt, m.resprompt,
                        m.key(), i->index, i->device};
        }
    }
    // Rows are returned unfiltered; MemoryReader::scan applies the query's keys afterwards.
    return rows;
}

bool registerSqliteDataSource(const QString &dsn, const QString &path)
{
    // An unset or empty ODBCINI means there is no user file to write to, and the data source is
    // not registered.
    const QString ini = qEnvironmentVariable("ODBCINI");
    if (ini.isEmpty())
        return false;
    // The driver name comes from the system's driver list, from the Driver key of its SQLite3
    // section.
    QSettings drivers(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    QString driver = drivers.value(QStringLiteral("SQLite3/Driver")).toString();
    if (driver.isEmpty())
        return false;
    // The driver manager takes a bare library name for a driver's name: give it the path.
    if (!QFileInfo(driver).isAbsolute()) {
        // Only the directories directly under /usr/lib are searched, for an odbc folder holding
        // the driver library.
        const QStringList found
                = QDir(QStringLiteral("/usr/lib"))
                          .entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        // This path is local to the block and hides the parameter here; the later write still uses
        // the parameter, the database file. If no candidate exists, the driver is named SQLite3.
        QString path = QStringLiteral("SQLite3");
        // When several directories hold the library, the last one listed wins.
        for (const QString &dir : found) {
            const QString candidate = QStringLiteral("/usr/lib/%1/odbc/%2").arg(dir, driver);
            if (QFileInfo::exists(candidate))
                path = candidate;
        }
        driver = path;
    }
    // The file is the test's own: it starts empty in each test process.
    static bool firstInProcess = true;
    QFile file(ini);
    const QIODevice::OpenMode mode
            = firstInProcess ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    firstInProcess = false;
    // Text mode, so the \n written below follows the platform's line ending.
    if (!file.open(mode | QIODevice::Text))
        return false;
    // With dsn "labs" and path "/tmp/a.db" this writes a [labs] section with the resolved Driver,
    // Database = /tmp/a.db and NoCreat = 1, followed by an empty line that separates it from the
    // next section.
    file.write(QStringLiteral("[%1]\nDriver = %2\nDatabase = %3\nNoCreat = 1\n\n")
                       .arg(dsn, driver, path)
                       .toUtf8());
    return true;
}

bool writeLogo(const QString &path)
{
    // A 40 by 20 picture in a single colour, so any readable image will do.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The explicit "PNG" format decides the encoding whatever the file name's suffix, such as the
    // .gif name used by the tests.
    return logo.save(path, "PNG");
}

} // namespace vornpro::test
