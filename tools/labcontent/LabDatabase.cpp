/*
 * Writes lab content into an SQLite database of four tables through Qt's SQL module and reads such
 * a database back into the same structures. Both directions go through withDatabase, which opens a
 * private connection for one body function whose returned text is the error, empty meaning
 * success. Writing builds the whole database in a ".part" file and moves it over the target only
 * after commit. Reading first checks tables and column positions against columnRules, then reads
 * labs, sublabs, instructions and commands in that order, attaching each row to its parent by key;
 * keyValue and keyText store numeric keys as numbers and keep other keys as text.
 */
#include "LabDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace vornpro::labcontent {

namespace {

// The expected layout of one table: every name in columns must exist, and a column whose index is
// in fixedPositions must also stand at exactly that position, counted from 0.
struct ColumnRule
{
    const char *table;
    QList<const char *> columns; // in their fixed order
    QList<int> fixedPositions;
};

const QList<ColumnRule> &columnRules()
{
    // In sublab, index, sublabnane, netdiagram, cardtext and cardheading must stand at 0, 1, 2, 4
    // and 5, while ref and description only need to exist; in comrestble only command, comprompt
    // and ref1 are fixed, at 1, 3 and 6; labs has no fixed columns.
    static const QList<ColumnRule> rules = {{"labs", {"index", "labname"}, {}},
            {"sublab",
                    {"index", "sublabnane", "netdiagram", "ref", "cardtext", "cardheading",
                            "description"},
                    {0, 1, 2, 4, 5}},
            {"instructions", {"index", "instruction", "ref", "flashcard", "remark", "device"},
                    {0, 2, 5}},
            {"comrestble",
                    {"index", "command", "response", "comprompt", "resprompt", "remark", "ref1"},
                    {1, 3, 6}}};
    return rules;
}

// A key as written: a whole number is stored as a number, anything else as the text it is.
QVariant keyValue(const QString &key)
{
    bool ok = false;
    const qlonglong number = key.toLongLong(&ok);
    // "12" is stored as the integer 12; "012" or "x1" fail the round trip and are stored as text,
    // so the checker can later report them.
    return ok && QString::number(number) == key ? QVariant(number) : QVariant(key);
}

QString keyText(const QVariant &value)
{
    // A NULL cell becomes an empty key.
    return value.isNull() ? QString() : value.toString();
}

// Runs body on a private SQLite connection to path.
QString withDatabase(
        const QString &path, bool readOnly, const std::function<QString(QSqlDatabase &)> &body)
{
    // A UUID in the connection name gives every call its own connection, so calls never share or
    // replace one another's.
    const QString name = QStringLiteral("labcontent-") + QUuid::createUuid().toString();
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // When opening fails, body is not run and the result is the path followed by the driver's
        // error text.
        if (db.open())
            result = body(db);
        else
            result = QStringLiteral("%1: %2").arg(path, db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString insertAll(QSqlDatabase &db, const LabContent &content)
{
    // The four statements are prepared once and reused for every row; values bind by position in
    // table column order.
    QSqlQuery lab(db), sublab(db), instruction(db), command(db);
    lab.prepare(QStringLiteral("INSERT INTO labs VALUES (?, ?)"));
    sublab.prepare(QStringLiteral("INSERT INTO sublab VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // flashcard and remark of instructions are always written empty, as is remark of commands;
    // each child row carries its parent's key in ref or ref1.
    instruction.prepare(QStringLiteral("INSERT INTO instructions VALUES (?, ?, ?, '', '', ?)"));
    command.prepare(QStringLiteral("INSERT INTO comrestble VALUES (?, ?, ?, ?, ?, '', ?)"));
    auto run = [](QSqlQuery &query, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        return query.exec() ? QString() : query.lastError().text();
    };
    // After the first failed insert no further row is inserted; the loops finish the current lab
    // without running anything and then return that error text.
    for (const Lab &l : content.labs) {
        QString failed = run(lab, {keyValue(l.key), l.name});
        for (const Sublab &s : l.sublabs) {
            if (failed.isEmpty())
                failed = run(sublab,
                        {keyValue(s.key), s.name, s.diagram, keyValue(l.key), s.cardText,
                                s.cardHeading, s.description});
            for (const LabInstruction &i : s.instructions) {
                if (failed.isEmpty())
                    failed = run(instruction, {keyValue(i.key), i.text, keyValue(s.key), i.device});
                for (const LabCommand &c : i.commands) {
                    if (failed.isEmpty())
                        failed = run(command,
                                {keyValue(c.key), c.command, c.response, c.comprompt, c.resprompt,
                                        keyValue(i.key)});
                }
            }
        }
        if (!failed.isEmpty())
            return failed;
    }
    return {};
}

} // namespace

QStringList labDatabaseSchema()
{
    // The column order matches columnRules and the insert statements; index is bracketed because
    // it is an SQL keyword.
    return {QStringLiteral("CREATE TABLE labs ([index] INTEGER, labname TEXT)"),
            QStringLiteral(
                    "CREATE TABLE sublab ([index] INTEGER, sublabnane TEXT, netdiagram TEXT, "
                    "ref INTEGER, cardtext TEXT, cardheading TEXT, description TEXT)"),
            QStringLiteral("CREATE TABLE instructions ([index] INTEGER, instruction TEXT, "
                           "ref INTEGER, flashcard TEXT, remark TEXT, device TEXT)"),
            QStringLiteral("CREATE TABLE comrestble ([index] INTEGER, command TEXT, response TEXT, "
                           "comprompt TEXT, resprompt TEXT, remark TEXT, ref1 INTEGER)")};
}

QStringList labDatabaseIndexes()
{
    return {QStringLiteral("CREATE INDEX instructions_ref ON instructions (ref)"),
            QStringLiteral("CREATE INDEX comrestble_ref1 ON comrestble (ref1)")};
}

QString writeLabDatabase(const LabContent &content, const QString &path)
{
    // The database is built beside the target as <path>.part; a leftover partial file is removed
    // first so the tables are created in an empty file.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QString failure = withDatabase(partial, false, [&](QSqlDatabase &db) -> QString {
        // Schema, indexes and every row go in one transaction; an early return skips the commit,
        // and the partial file is then deleted below.
        db.transaction();
        for (const QString &statement : labDatabaseSchema() + labDatabaseIndexes()) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                return query.lastError().text();
        }
        const QString failed = insertAll(db, content);
        if (!failed.isEmpty())
            return failed;
        return db.commit() ? QString() : db.lastError().text();
    });
    // The old file is removed only after a successful commit, because QFile::rename does not
    // overwrite an existing file.
    if (failure.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        failure = QStringLiteral("%1 cannot be replaced").arg(path);
    if (failure.isEmpty() && !QFile::rename(partial, path))
        failure = QStringLiteral("%1 cannot be written").arg(path);
    // On any failure the partial file is deleted; the returned text is empty on success.
    if (!failure.isEmpty())
        QFile::remove(partial);
    return failure;
}

QStringList readLabDatabase(const QString &path, LabContent *content)
{
    // A missing path is reported without opening a connection.
    if (!QFileInfo(path).isFile())
        return {QStringLiteral("%1: no such file").arg(path)};
    QStringList problems;
    QStringList orphans;
    const QString failure = withDatabase(path, true, [&](QSqlDatabase &db) -> QString {
        for (const ColumnRule &rule : columnRules()) {
            QSqlQuery info(db);
            if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(rule.table))))
                return info.lastError().text();
            QStringList found;
            while (info.next())
                found << info.value(1).toString().toLower();
            if (found.isEmpty()) {
                problems << QStringLiteral("table %1 is missing").arg(QLatin1String(rule.table));
                continue;
            }
            for (int p = 0; p < rule.columns.size(); ++p) {
                const QString column = QString::fromLatin1(rule.columns[p]);
                if (!found.contains(column))
                    problems << QStringLiteral("table %1 has no column %2")
                                        .arg(QLatin1String(rule.table), column);
                else if (rule.fixedPositions.contains(p) && found.indexOf(column) != p)
                    problems << QStringLiteral("%1.%2 stands at position %3; readers take it at %4")
                                        .arg(QLatin1String(rule.table), column)
                                        .arg(found.indexOf(column))
                                        .arg(p);
            }
        }
        // Layout problems stop reading before any row, so content stays empty and only those
        // problems are returned.
        if (!problems.isEmpty())
            return {};
        // Runs one query forward-only and hands each row to take; returns the error text, empty on
        // success.
        auto rows = [&](const QString &sql, const std::function<void(const QSqlQuery &)> &take) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql))
                return query.lastError().text();
            while (query.next())
                take(query);
            return QString();
        };
        // ORDER BY rowid keeps insertion order, and the rowid gives messages such as "labs row 2".
        QString failed
                = rows(QStringLiteral("SELECT [index], labname, rowid FROM labs ORDER BY rowid"),
                        [&](const QSqlQuery &q) {
                            content->labs.append({keyText(q.value(0)), q.value(1).toString(), {},
                                    QStringLiteral("labs row %1").arg(q.value(2).toInt())});
                        });
        // Children go to the first parent of their key, as every reader finds it.
        auto findLab = [&](const QString &key) -> Lab * {
            for (Lab &l : content->labs)
                if (keyValue(l.key) == keyValue(key))
                    return &l;
            return nullptr;
        };
        if (failed.isEmpty())
            failed = rows(QStringLiteral("SELECT [index], sublabnane, netdiagram, ref, cardtext, "
                                         "cardheading, description, rowid FROM sublab "
                                         "ORDER BY rowid"),
                    [&](const QSqlQuery &q) {
                        Sublab s;
                        s.key = keyText(q.value(0));
                        s.name = q.value(1).toString();
                        s.diagram = q.value(2).toString();
                        s.cardText = q.value(4).toString();
                        s.cardHeading = q.value(5).toString();
                        s.description = q.value(6).toString();
                        s.origin = QStringLiteral("sublab row %1").arg(q.value(7).toInt());
                        // Labs are read completely first, so a sublab that finds no lab has a ref
                        // no lab holds; it stays out of the content and is listed as an orphan.
                        if (Lab *lab = findLab(keyText(q.value(3))))
                            lab->sublabs.append(s);
                        else
                            orphans << QStringLiteral("%1: sublab %2 names no lab %3")
                                               .arg(s.origin, s.key, keyText(q.value(3)));
                    });
        auto findSublab = [&](const QString &key) -> Sublab * {
            // Searches every sublab of every lab, so an instruction's ref links across the whole
            // database, not within one lab.
            for (Lab &l : content->labs)
                for (Sublab &s : l.sublabs)
                    if (keyValue(s.key) == keyValue(key))
                        return &s;
            return nullptr;
        };
        if (failed.isEmpty())
            failed = rows(QStringLiteral("SELECT [index], instruction, ref, device, rowid "
                                         "FROM instructions ORDER BY rowid"),
                    [&](const QSqlQuery &q) {
                        const QString origin
                                = QStringLiteral("instructions row %1").arg(q.value(4).toInt());
                        LabInstruction i {keyText(q.value(0)), q.value(3).toString(),
                                q.value(1).toString(), {}, origin};
                        if (Sublab *s = findSublab(keyText(q.value(2))))
                            s->instructions.append(i);
                        else
                            orphans << QStringLiteral("%1: instruction %2 names no sublab %3")
                                               .arg(origin, i.key, keyText(q.value(2)));
                    });
        auto findInstruction = [&](const QString &key) -> LabInstruction * {
            for (Lab &l : content->labs)
                for (Sublab &s : l.sublabs)
                    for (LabInstruction &i : s.instructions)
                        if (keyValue(i.key) == keyValue(key))
                            return &i;
            return nullptr;
        };
        if (failed.isEmpty())
            failed = rows(QStringLiteral("SELECT [index], command, response, comprompt, resprompt, "
                                         "ref1, rowid FROM comrestble ORDER BY rowid"),
                    [&](const QSqlQuery &q) {
                        LabCommand c;
                        c.key = keyText(q.value(0));
                        c.command = q.value(1).toString();
                        c.response = q.value(2).toString();
                        c.comprompt = q.value(3).toString();
                        c.resprompt = q.value(4).toString();
                        c.origin = QStringLiteral("comrestble row %1").arg(q.value(6).toInt());
                        // Commands link to instructions the same way, through a search of every
                        // instruction in the content.
                        if (LabInstruction *i = findInstruction(keyText(q.value(5))))
                            i->commands.append(c);
                        else
                            orphans << QStringLiteral("%1: command %2 names no instruction %3")
                                               .arg(c.origin, c.key, keyText(q.value(5)));
                    });
        // The first failing query ends reading; tables after it are not read.
        return failed;
    });
    if (!failure.isEmpty())
        problems << failure;
    // Query failures come before orphans; any entry here makes check-labs and replay-labs return 1
    // through report.
    problems << orphans;
    return problems;
}

} // namespace vornpro::labcontent
