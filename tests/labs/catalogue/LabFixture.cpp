/*
 * Test helpers that build a lab database from lab source text and read or rewrite the ODBC user
 * file named by the ODBCINI environment variable. writeLabFixture parses first and writes only
 * when parsing gave no errors. It reports either failure through QTest::qFail, so it must run
 * inside a test function. The three ODBC file helpers reopen the file on every call and share no
 * state.
 */
#include "LabFixture.h"

#include "LabDatabase.h"
#include "LabSource.h"
#include "labs/catalogue/LabDataSource.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace vornpro::test {

bool writeLabFixture(const QString &folder, const QString &source)
{
    labcontent::LabContent content;
    const QStringList errors
            = labcontent::parseLabSource(source, QStringLiteral("fixture"), &content);
    if (!errors.isEmpty()) {
        // The failure is reported at this helper's file and line; the caller's QVERIFY then stops
        // the test when false comes back.
        QTest::qFail(qPrintable(errors.join(QLatin1Char('\n'))), __FILE__, __LINE__);
        return false;
    }
    const QString failed
            = labcontent::writeLabDatabase(content, QDir(folder).filePath(labDatabaseFileName()));
    if (!failed.isEmpty()) {
        QTest::qFail(qPrintable(failed), __FILE__, __LINE__);
        return false;
    }
    return true;
}

QString odbcFile()
{
    return qEnvironmentVariable("ODBCINI");
}

QByteArray odbcFileBytes()
{
    QFile file(odbcFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeOdbcFile(const QByteArray &bytes)
{
    QFile file(odbcFile());
    // QFile::write returns the number of bytes written, so a short write counts as failure and not
    // only a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
}

QStringList odbcUserFileSection(const QString &section)
{
    QFile file(odbcFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList values;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        // Any bracketed line starts a new section, so a later header with another name switches
        // collection off. Inside the section, each non-empty line is split at its first '=', so "
        // Driver = a=b " becomes "Driver=a=b". A line without '=' becomes "line=".
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (inSection && !line.isEmpty())
            values << line.section(QLatin1Char('='), 0, 0).trimmed() + QLatin1Char('=')
                            + line.section(QLatin1Char('='), 1).trimmed();
    }
    return values;
}

} // namespace vornpro::test
