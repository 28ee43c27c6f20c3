#include "LabFixture.h"
#include "labs/catalogue/LabConnection.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabQueries.h"
#include "labs/exercise/LabExercise.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

class TestLabDataSource : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDataSourceInOrder();
    void secondRegistrationRewritesWithoutAccumulating();
    void passwordComesFromTheSettingsAndStaysOutOfTheFile();
    void registeredDataSourceReachesTheDatabase();
};

void TestLabDataSource::writesTheDataSourceInOrder()
{
    TemporaryWorkingFolder folder;
    registerLabDataSource(folder.path());

    const QString database = folder.filePath(QStringLiteral("commandsbackup_vorn.mdb"));
    const QString driver = installedSqliteDriverPath();
    QVERIFY2(QFileInfo(driver).isAbsolute() && QFileInfo::exists(driver), qPrintable(driver));
    QCOMPARE(odbcUserFileSection(QStringLiteral("rlab5")),
            QStringList({QStringLiteral("DBQ=") + database,
                    QStringLiteral("Description=<Desired Description>"),
                    QStringLiteral("Driver=") + driver, QStringLiteral("DriverID=25"),
                    QStringLiteral("FIL=MS Access"), QStringLiteral("PWD="),
                    QStringLiteral("SafeTransactions=0"), QStringLiteral("UID=admin"),
                    QStringLiteral("Database=") + database, QStringLiteral("NoCreat=1")}));
    QCOMPARE(odbcUserFileSection(QStringLiteral("rlab5\\Engines\\Jet")),
            QStringList({QStringLiteral("ImplicitCommitSync="),
                    QStringLiteral("MaxBufferSize=2048"), QStringLiteral("PageTimeout=5"),
                    QStringLiteral("Threads=3"), QStringLiteral("UserCommitSync=Yes")}));
    QCOMPARE(odbcUserFileSection(QStringLiteral("ODBC Data Sources")),
            QStringList(QStringLiteral("rlab5=MIcrosoft Access Driver (*.mdb)")));

    const LabExercise &lab = labExercise();
    QCOMPARE(lab.LabDataSourceName, QStringLiteral("rlab5"));
    QCOMPARE(lab.LabDataSourcePassword, QStringLiteral("Tolva92"));
    QCOMPARE(lab.LogoPicturePath, folder.filePath(QStringLiteral("simulator-logo.gif")));
}

void TestLabDataSource::secondRegistrationRewritesWithoutAccumulating()
{
    TemporaryWorkingFolder first;
    registerLabDataSource(first.path());
    const QString odbcFile = QString::fromLocal8Bit(qgetenv("ODBCINI"));
    const QByteArray once = fileHash(odbcFile);
    registerLabDataSource(first.path());
    QCOMPARE(fileHash(odbcFile), once);

    TemporaryWorkingFolder second;
    registerLabDataSource(second.path());
    const QStringList values = odbcUserFileSection(QStringLiteral("rlab5"));
    QCOMPARE(values.size(), 10);
    QVERIFY(values.contains(QStringLiteral("Database=")
            + second.filePath(QStringLiteral("commandsbackup_vorn.mdb"))));
    QCOMPARE(odbcUserFileSection(QStringLiteral("ODBC Data Sources")).size(), 1);
}

void TestLabDataSource::passwordComesFromTheSettingsAndStaysOutOfTheFile()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaron"),
            QStringLiteral("vornpro"));
    settings.setValue(QStringLiteral("labs/dataSourcePassword"), QStringLiteral("Quill5"));
    settings.sync();
    TemporaryWorkingFolder folder;
    registerLabDataSource(folder.path());
    settings.remove(QStringLiteral("labs/dataSourcePassword"));
    settings.sync();

    QCOMPARE(labExercise().LabDataSourcePassword, QStringLiteral("Quill5"));
    QFile file(QString::fromLocal8Bit(qgetenv("ODBCINI")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Quill5"));
}

void TestLabDataSource::registeredDataSourceReachesTheDatabase()
{
    TemporaryWorkingFolder folder;
    QVERIFY(writeLabFixture(folder.path(), QStringLiteral("lab 1: One\nsublab 4: Four\n")));
    registerLabDataSource(folder.path());
    LabConnection connection;
    QVERIFY2(connection.isOpen(), qPrintable(connection.error().description));
    QStringList names;
    QVERIFY(!connection
                     .scan(labqueries::Q2,
                             [&](const LabRow &row) {
                                 names << row[1].toString();
                                 return true;
                             })
                     .isError());
    QCOMPARE(names, QStringList(QStringLiteral("Four")));
}

QTEST_GUILESS_MAIN(TestLabDataSource)
#include "tst_labdatasource.moc"
