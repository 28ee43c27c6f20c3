#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vornpro::test {

// Builds the lab database commandsbackup_vorn.mdb in folder from lab source text, with the lab
// content tool and without its checks, so that faulty content can be built on purpose.
// Fails the running test (and returns false) when the source cannot be read or written.
bool writeLabFixture(const QString &folder, const QString &source);

// The private ODBC user file of the test process (ODBCINI), its bytes (empty when it cannot be
// read), and writing it whole.
QString odbcFile();
QByteArray odbcFileBytes();
bool writeOdbcFile(const QByteArray &bytes);

// Reads the private ODBC user file of the test process: the values of one section, in file
// order, as "name=value".
QStringList odbcUserFileSection(const QString &section);

} // namespace vornpro::test
