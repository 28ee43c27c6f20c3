#pragma once

#include "labs/console/LabDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vornpro::test {

// Lab content in the shape of the lab database's four tables, built up in a few calls.
struct LabContent
{
    struct Sublab
    {
        qlonglong index = 0;
        QString name;
        QString netdiagram = QStringLiteral("net.png");
        QString cardtext = QStringLiteral("A card.");
        QString cardheading = QStringLiteral("Heading");
        QString description;
        qlonglong lab = 1;
    };
    struct Instruction
    {
        qlonglong index = 0;
        QString text;
        qlonglong sublab = 0;
        QString device;
    };
    struct Command
    {
        qlonglong index = 0;
        QString command;
        QString response;
        QString comprompt;
        QString resprompt;
        qlonglong instruction = 0;
        // The key as the row holds it, where that is no number: NULL or a text. Rows keep
        // their place in key order by index.
        std::optional<QVariant> storedIndex;

        QVariant key() const { return storedIndex ? *storedIndex : QVariant(index); }
    };

    QList<Sublab> sublabs;
    QList<Instruction> instructions;
    QList<Command> commands;

    // Each returns the new row's key: one more than the highest so far.
    qlonglong addSublab(const QString &name, const QString &description = QString());
    qlonglong addInstruction(qlonglong sublab, const QString &text, const QString &device);
    qlonglong addCommand(qlonglong instruction, const QString &command, const QString &response,
            const QString &comprompt = QStringLiteral(">"),
            const QString &resprompt = QStringLiteral(">"));

    // The statements that create the lab database with this content (SQLite).
    QStringList sqlStatements() const;
};

// The lab database held in memory: every catalogue query answered with the rows, columns and
// order the real joins give. It counts connections, so tests can see one per operation.
class MemoryLabDatabase : public LabDatabase
{
public:
    explicit MemoryLabDatabase(LabContent *content)
        : m_content(content)
    {
    }

    Result<std::unique_ptr<LabReader>> connect() override;
    QList<LabRow> rows(const LabQuery &query) const;

    bool unreachable = false;
    int connections = 0;
    int openNow = 0;
    int mostOpenAtOnce = 0;
    QStringList queriesSent;

private:
    LabContent *m_content;
};

// Registers an ODBC data source named dsn for the SQLite file at path, in the private user
// file of the test ($ODBCINI), with the SQLite ODBC driver of the system.
bool registerSqliteDataSource(const QString &dsn, const QString &path);

// Writes a small picture to path.
bool writeLogo(const QString &path);

} // namespace vornpro::test
