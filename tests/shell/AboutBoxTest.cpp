// Drives the about box frmAbout and its System Info button.

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Opens the about box through the main window's menu action. It checks the box's labels, picture,
// divider line and buttons, that it is a fixed-size window that does not block the main window,
// and that OK, Enter and Esc each close it. It also checks how System Info behaves for each
// arrangement of registry values. Each row gets a fresh temporary folder, and the LocalMachine
// registry store is redirected to a file inside it, so values written with setLocalMachineValue
// stay within that row. Rows that name a written program install a shell script that touches a
// mark file, so a start can be seen; rows expecting failure check the one recorded message
// instead.
const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");
// Key whose PATH value names the program itself; the rows show that once it is set, the folder key
// is not consulted.
const QString toolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// Key whose MSINFO value names a folder; the folder rows show that the program looked for there is
// MSINFO32.EXE.
const QString folderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// Writes one text value under a LocalMachine key through the Registry layer, so it lands in the
// store file chosen in init. A failing QCOMPARE returns only from this helper: the failure is
// recorded but the calling test keeps running.
void setLocalMachineValue(const QString &key, const QString &name, const QString &value)
{
    RegistryKey handle;
    QCOMPARE(
            Registry::createKey(RegistryRoot::LocalMachine, key, &handle), RegistryStatus::Success);
    QCOMPARE(Registry::setTextValue(handle, name, value), RegistryStatus::Success);
    Registry::closeKey(&handle);
}

// A harmless program that leaves a mark when it runs.
bool writeMarkingProgram(const QString &path, const QString &mark)
{
    // The program may sit in subfolders such as tools or system tools that do not exist yet in the
    // fresh folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mark path is single-quoted so a folder path with blanks stays one argument to touch.
    file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
    file.close();
    // Owner execute permission lets the about box start the script; the result is returned, so a
    // failed permission change fails the row.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsItsValues();
    void okEnterAndEscClose_data();
    void okEnterAndEscClose();
    void systemInfo_data();
    void systemInfo();

private:
    QDialog *openAbout();

    WindowManager *m_manager = nullptr;
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
};

void AboutBoxTest::initTestCase()
{
    scriptDialogs();
    startUp();
    // The manager is taken once, after startUp, and used by every row.
    m_manager = &windowManager();
}

// The windows go before the application object, which widgets cannot outlive.
void AboutBoxTest::init()
{
    // init runs before every data row, so each row has its own folder and store file and sees
    // nothing an earlier row wrote.
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    Registry::setStoreFile(
            RegistryRoot::LocalMachine, m_folder->filePath(QStringLiteral("local-machine.ini")));
    // Cleared so the size check in systemInfo counts only messages raised by the current row.
    Dialogs::clearShown();
}

void AboutBoxTest::cleanup()
{
    // Releases the about box so the next row reaches it through the menu again.
    m_manager->release(QStringLiteral("frmAbout"));
    // Objects queued with deleteLater are destroyed now rather than whenever the event loop next
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Undoes the read-only mode set by the key readable only row before the folder holding the
    // store file is removed.
    QFile::setPermissions(
            Registry::storeFile(RegistryRoot::LocalMachine), QFile::ReadOwner | QFile::WriteOwner);
    // The store is pointed away from the file before the folder is deleted, so the Registry layer
    // is not left naming a removed file.
    Registry::setStoreFile(RegistryRoot::LocalMachine, QString());
    m_folder.reset();
}

// Opens the about box the way a user does, through Form1's menu action. Returns null if Form1, the
// action or a QDialog named frmAbout cannot be found, and callers QVERIFY the result.
QDialog *AboutBoxTest::openAbout()
{
    QWidget *main = m_manager->find(QStringLiteral("Form1"));
    auto *item = main ? main->findChild<QAction *>(QStringLiteral("mnuHelpsubCertification"))
                      : nullptr;
    if (!item)
        return nullptr;
    item->trigger();
    return qobject_cast<QDialog *>(m_manager->find(QStringLiteral("frmAbout")));
}

void AboutBoxTest::showsItsValues()
{
    QDialog *about = openAbout();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tessaron"));
    const auto text = [about](const char *name) {
        auto *label = about->findChild<QLabel *>(QString::fromLatin1(name));
        // Falls back to a text no label holds, so a missing label fails the comparison with a
        // readable value instead of dereferencing null.
        return label ? label->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(text("lblTitle"), QStringLiteral("Tessaron"));
    QCOMPARE(text("lblVersion"), QStringLiteral("Version 3.0.0"));
    QVERIFY(text("lblDescription").contains(QStringLiteral("69 questions")));
    QVERIFY(text("lblDescription").contains(QStringLiteral("75 minutes or less")));
    QVERIFY(text("lblDisclaimer").contains(QStringLiteral("written consent")));
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().isNull());
    auto *line = about->findChild<QFrame *>(QStringLiteral("Line1"));
    QVERIFY(line);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);
    QCOMPARE(
            about->findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->text(),
            QStringLiteral("&System Info..."));

    // Beside the main window: fixed size, not modal, the main window still usable.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(!about->isModal());
    // No active modal widget means input still reaches Form1 while the box is open.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
    QVERIFY(m_manager->find(QStringLiteral("Form1"))->isEnabled());
}

void AboutBoxTest::okEnterAndEscClose_data()
{
    // No Qt::Key used here is 0, so 0 marks the OK-button row; the other rows hold a Qt::Key cast
    // to int.
    QTest::addColumn<int>("key"); // 0: click OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void AboutBoxTest::okEnterAndEscClose()
{
    QFETCH(int, key);
    QDialog *about = openAbout();
    QVERIFY(about);
    // Keys go to the dialog itself, so QDialog's own handling of Return and Escape applies.
    if (key == 0)
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    else
        QTest::keyClick(about, Qt::Key(key));
    // Closing must release the window, not merely hide it: the manager no longer finds it.
    QVERIFY(!m_manager->find(QStringLiteral("frmAbout")));
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
    // None of the three ways of closing raises a message box.
    QVERIFY(Dialogs::shown().isEmpty());
}

void AboutBoxTest::systemInfo_data()
{
    // In the values, %1 stands for the test's folder.
    QTest::addColumn<QString>("toolPath"); // PATH of the MSINFO key; empty: no such key
    QTest::addColumn<QString>("toolFolder"); // MSINFO of the location key; empty: none
    QTest::addColumn<QString>("programToWrite"); // a marking program written here, if any
    QTest::addColumn<bool>("readOnlyStore");
    QTest::addColumn<bool>("starts");

    QTest::newRow("no keys") << ""
                             << ""
                             << "" << false << false;
    QTest::newRow("path names a program") << "%1/tools/info"
                                          << ""
                                          << "%1/tools/info" << false << true;
    // The whole value, blanks included, names one program; splitting at the first blank would try
    // to run .../system, which does not exist, so the mark would never appear.
    QTest::newRow("path with blanks is one program")
            << "%1/system tools/info tool"
            << ""
            << "%1/system tools/info tool" << false << true;
    // No program is written, so this row only checks that no message appears; there is no mark to
    // wait for.
    QTest::newRow("path names a harmless system program") << "/bin/true"
                                                          << ""
                                                          << "" << false << true;
    QTest::newRow("path names a missing program") << "%1/tools/none"
                                                  << ""
                                                  << "" << false << false;
    // The folder holds a working MSINFO32.EXE, yet no start is expected: once PATH is set and its
    // program is missing, the folder key is not tried.
    QTest::newRow("missing program stops before the folder")
            << "%1/tools/none"
            << "%1/shared"
            << "%1/shared/MSINFO32.EXE" << false << false;
    QTest::newRow("folder holds the tool") << ""
                                           << "%1/shared"
                                           << "%1/shared/MSINFO32.EXE" << false << true;
    // Only the name MSINFO32.EXE counts in that folder; another program there still gives the
    // unavailable message.
    QTest::newRow("folder without the tool") << ""
                                             << "%1/shared"
                                             << "%1/shared/OTHER.EXE" << false << false;
    // The program exists, yet the message is expected, so a store that can only be read makes the
    // lookup fail.
    QTest::newRow("key readable only") << "%1/tools/info"
                                       << ""
                                       << "%1/tools/info" << true << false;
}

void AboutBoxTest::systemInfo()
{
    QFETCH(QString, toolPath);
    QFETCH(QString, toolFolder);
    QFETCH(QString, programToWrite);
    QFETCH(bool, readOnlyStore);
    QFETCH(bool, starts);

    // %1 in each column becomes this folder, e.g. %1/tools/info becomes <folder>/tools/info.
    const QString here = m_folder->path();
    const QString mark = m_folder->filePath(QStringLiteral("started"));
    if (!programToWrite.isEmpty())
        QVERIFY(writeMarkingProgram(programToWrite.arg(here), mark));
    if (!toolPath.isEmpty())
        setLocalMachineValue(toolKey, QStringLiteral("PATH"), toolPath.arg(here));
    if (!toolFolder.isEmpty())
        setLocalMachineValue(folderKey, QStringLiteral("MSINFO"), toolFolder.arg(here));
    // The store is made read-only only after both values are written, because setLocalMachineValue
    // has to write to it.
    if (readOnlyStore)
        QVERIFY(QFile::setPermissions(Registry::storeFile(RegistryRoot::LocalMachine),
                QFile::ReadOwner | QFile::ReadUser));

    QDialog *about = openAbout();
    QVERIFY(about);
    QTest::mouseClick(
            about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    // When a start is expected, no message may appear; the script runs in its own process, so the
    // mark is polled for up to 5000 ms.
    if (starts) {
        QVERIFY(Dialogs::shown().isEmpty());
        if (!programToWrite.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 5000);
    } else {
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, unavailable);
        QCOMPARE(Dialogs::shown().first().title, QStringLiteral("Tessaron"));
        QCOMPARE(Dialogs::shown().first().buttons, MessageButtons::Ok);
        // No process ran, so the mark file was never touched.
        QVERIFY(!QFile::exists(mark));
    }
    // Whether or not the tool started, the about box stays open.
    QVERIFY(about->isVisible());
}

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
