#include "labs/catalogue/LabDataSource.h"

#include "labs/exercise/LabExercise.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <odbcinst.h>

namespace vornpro {

namespace {

QString inProgramFolder(const QString &programFolder, const QString &fileName)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(fileName));
}

// The folder the driver manager's installer library was loaded from.
QString driverManagerLibraryFolder()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void *>(&SQLGetPrivateProfileString), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

} // namespace

QString installedSqliteDriverPath()
{
    char buffer[1024] = {};
    SQLGetPrivateProfileString("SQLite3", "Driver", "", buffer, sizeof buffer, "odbcinst.ini");
    const QString driver = QString::fromLocal8Bit(buffer).trimmed();
    if (driver.isEmpty() || QFileInfo(driver).isAbsolute())
        return driver;
    // The driver list may name a library relative to the driver manager's own driver folder,
    // which a data-source entry cannot do: name the file found there.
    const QString folder = driverManagerLibraryFolder();
    for (const QString &candidate :
            {folder + QStringLiteral("/odbc/") + driver, folder + QLatin1Char('/') + driver}) {
        if (!folder.isEmpty() && QFileInfo::exists(candidate))
            return candidate;
    }
    return driver;
}

void registerLabDataSource(const QString &programFolder)
{
    LabExercise &lab = labExercise();
    lab.LabDataSourceName = QStringLiteral("rlab5");

    const QString databasePath = inProgramFolder(programFolder, labDatabaseFileName());
    const QString keyPath = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + lab.LabDataSourceName;
    RegistryKey key;
    Registry::createKey(RegistryRoot::CurrentUser, keyPath, &key);
    Registry::setTextValue(key, QStringLiteral("DBQ"), databasePath);
    Registry::setTextValue(
            key, QStringLiteral("Description"), QStringLiteral("<Desired Description>"));
    Registry::setTextValue(key, QStringLiteral("Driver"), installedSqliteDriverPath());
    Registry::setNumberValue(key, QStringLiteral("DriverID"), 25);
    Registry::setTextValue(key, QStringLiteral("FIL"), QStringLiteral("MS Access"));
    Registry::setTextValue(key, QStringLiteral("PWD"), QString());
    Registry::setNumberValue(key, QStringLiteral("SafeTransactions"), 0);
    Registry::setTextValue(key, QStringLiteral("UID"), QStringLiteral("admin"));
    // The SQLite driver takes the file from Database, not DBQ, and without NoCreat it would
    // create an empty database where the file is missing instead of failing.
    Registry::setTextValue(key, QStringLiteral("Database"), databasePath);
    Registry::setTextValue(key, QStringLiteral("NoCreat"), QStringLiteral("1"));

    RegistryKey jet;
    Registry::createKey(
            RegistryRoot::CurrentUser, keyPath + QStringLiteral("\\Engines\\Jet"), &jet);
    Registry::setTextValue(jet, QStringLiteral("ImplicitCommitSync"), QString());
    Registry::setNumberValue(jet, QStringLiteral("MaxBufferSize"), 2048);
    Registry::setNumberValue(jet, QStringLiteral("PageTimeout"), 5);
    Registry::setNumberValue(jet, QStringLiteral("Threads"), 3);
    Registry::setTextValue(jet, QStringLiteral("UserCommitSync"), QStringLiteral("Yes"));
    Registry::closeKey(&jet);
    Registry::closeKey(&key);

    RegistryKey sources;
    Registry::createKey(RegistryRoot::CurrentUser,
            QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\ODBC Data Sources"), &sources);
    Registry::setTextValue(
            sources, lab.LabDataSourceName, QStringLiteral("MIcrosoft Access Driver (*.mdb)"));
    Registry::closeKey(&sources);

    lab.LabDataSourcePassword = Settings::labDataSourcePassword();
    lab.LogoPicturePath = inProgramFolder(programFolder, QStringLiteral("simulator-logo.gif"));
}

} // namespace vornpro
