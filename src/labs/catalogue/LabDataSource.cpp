#include "labs/catalogue/LabDataSource.h"

#include "labs/exercise/LabExercise.h"
#include "platform/OdbcSetup.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QDir>

namespace vornpro {

namespace {

// The registry calls of the registration, with the first failure of those that must not fail.
class Registration
{
public:
    void create(const QString &path, RegistryKey *key, bool required = true)
    {
        check(Registry::createKey(RegistryRoot::CurrentUser, path, key), path, required);
    }
    void text(
            const RegistryKey &key, const QString &name, const QString &value, bool required = true)
    {
        check(Registry::setTextValue(key, name, value), key.path, required);
    }
    void number(const RegistryKey &key, const QString &name, quint32 value, bool required = true)
    {
        check(Registry::setNumberValue(key, name, value), key.path, required);
    }
    const QString &failedFile() const { return m_failedFile; }

private:
    void check(long status, const QString &path, bool required)
    {
        if (status != RegistryStatus::Success && required && m_failedFile.isEmpty())
            m_failedFile = Registry::keyFile(RegistryRoot::CurrentUser, path);
    }

    QString m_failedFile;
};

} // namespace

QString labContentPath(const QString &programFolder, const QString &fileName)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(fileName));
}

Error registerLabDataSource(const QString &programFolder)
{
    LabExercise &lab = labExercise();
    lab.LabDataSourceName = QStringLiteral("rlab5");

    // The driver list is read afresh: a driver installed since is found.
    odbcsetup::forgetCachedSettings();
    const Result<QString> driver = odbcsetup::installedSqliteDriver();
    if (!driver.ok())
        return driver.error();

    const QString databasePath = labContentPath(programFolder, labDatabaseFileName());
    const QString keyPath = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + lab.LabDataSourceName;
    Registration registration;
    RegistryKey key;
    registration.create(keyPath, &key);
    registration.text(key, QStringLiteral("DBQ"), databasePath);
    registration.text(key, QStringLiteral("Description"), QStringLiteral("<Desired Description>"));
    registration.text(key, QStringLiteral("Driver"), driver.value());
    registration.number(key, QStringLiteral("DriverID"), 25);
    registration.text(key, QStringLiteral("FIL"), QStringLiteral("MS Access"));
    registration.text(key, QStringLiteral("PWD"), QString());
    registration.number(key, QStringLiteral("SafeTransactions"), 0);
    registration.text(key, QStringLiteral("UID"), QStringLiteral("admin"));
    // The SQLite driver takes the file from Database, not DBQ, and without NoCreat it would
    // create an empty database where the file is missing instead of failing.
    registration.text(key, QStringLiteral("Database"), databasePath);
    registration.text(key, QStringLiteral("NoCreat"), QStringLiteral("1"));

    // Values only the Access driver reads: kept for completeness, no driver here needs them,
    // so a failure to keep them does not stop the labs.
    RegistryKey jet;
    registration.create(keyPath + QStringLiteral("\\Engines\\Jet"), &jet, false);
    registration.text(jet, QStringLiteral("ImplicitCommitSync"), QString(), false);
    registration.number(jet, QStringLiteral("MaxBufferSize"), 2048, false);
    registration.number(jet, QStringLiteral("PageTimeout"), 5, false);
    registration.number(jet, QStringLiteral("Threads"), 3, false);
    registration.text(jet, QStringLiteral("UserCommitSync"), QStringLiteral("Yes"), false);
    Registry::closeKey(&jet);
    Registry::closeKey(&key);

    RegistryKey sources;
    registration.create(QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\ODBC Data Sources"), &sources);
    registration.text(
            sources, lab.LabDataSourceName, QStringLiteral("MIcrosoft Access Driver (*.mdb)"));
    Registry::closeKey(&sources);

    if (!registration.failedFile().isEmpty())
        return {ErrorCode::PermissionDenied,
                QStringLiteral("The lab data source \"%1\" cannot be registered: the ODBC "
                               "data-source file \"%2\" cannot be written (it is read-only, or "
                               "its folder is)")
                        .arg(lab.LabDataSourceName, registration.failedFile())};

    lab.LabDataSourcePassword = Settings::labDataSourcePassword();
    lab.LogoPicturePath = labContentPath(programFolder, QStringLiteral("simulator-logo.gif"));
    return {};
}

} // namespace vornpro
