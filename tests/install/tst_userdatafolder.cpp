// Preparing a user's data folder from the shipped content: what is copied, what is never
// touched, and what the user is told when a copy fails.

#include "UserDataFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vornpro::launcher;
using vornpro::test::createSampleQuestionBank;
using vornpro::test::queryValue;
using vornpro::test::readFile;
using vornpro::test::runStatements;
using vornpro::test::writeFile;

namespace {

// Passed as the one file prepareUserDataFolder must leave in the shipped folder; no test may find
// it in a user's folder.
const QString labDatabase = QStringLiteral("commandsbackup_vorn.mdb");

} // namespace

// Each test starts from a fresh temporary tree holding a shipped folder and a user's folder that
// does not exist yet; init fills the shipped side before every test.
class UserDataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartCopiesTheShippedContentExceptWhatIsReadInPlace();
    void copiesAreTheUsersToWriteEvenFromReadOnlyShippedFiles();
    void filesTheUserHasAreNeverReplaced();
    void eachUserKeepsTheirOwnMarks();
    void aFailedCopyIsNamedWithItsReasonAndTheRestGoesOn();
    void aFolderThatCannotBeMadeStopsTheStart();
    void missingShippedContentLeavesTheUsersFolderAsItIs();

private:
    // With no argument these give the folder itself, otherwise the file's path inside it.
    QString shipped(const QString &file = QString()) const;
    QString user(const QString &file = QString()) const;
    Preparation prepare() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

QString UserDataFolderTest::shipped(const QString &file) const
{
    const QString folder = m_dir->filePath(QStringLiteral("share/tessaron"));
    return file.isEmpty() ? folder : QDir(folder).filePath(file);
}

QString UserDataFolderTest::user(const QString &file) const
{
    const QString folder = m_dir->filePath(QStringLiteral("home/.local/share/tessaron"));
    return file.isEmpty() ? folder : QDir(folder).filePath(file);
}

Preparation UserDataFolderTest::prepare() const
{
    return prepareUserDataFolder(shipped(), user(), {labDatabase});
}

void UserDataFolderTest::init()
{
    // Replacing the pointer deletes the previous test's temporary tree, so no test sees files
    // another one left.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(shipped(QStringLiteral("vorn09.mdb")), "shipped bank"));
    QVERIFY(writeFile(shipped(labDatabase), "lab database"));
    QVERIFY(writeFile(shipped(QStringLiteral("simulator-logo.gif")), "logo"));
    QVERIFY(writeFile(shipped(QStringLiteral("exhibits/e1.gif")), "exhibit 1"));
    QVERIFY(writeFile(shipped(QStringLiteral("exhibits/e2.gif")), "exhibit 2"));
    // Six shipped files: three at the top, the lab database among them, and three in two
    // subfolders.
    QVERIFY(writeFile(shipped(QStringLiteral("diagrams/lab1.png")), "diagram"));
}

void UserDataFolderTest::firstStartCopiesTheShippedContentExceptWhatIsReadInPlace()
{
    const Preparation preparation = prepare();

    QVERIFY(preparation.complete());
    QCOMPARE(preparation.folder, user());
    // copied lists relative paths in sorted order and is compared exactly: five of the six shipped
    // files, all but the lab database.
    QCOMPARE(preparation.copied,
            QStringList({"diagrams/lab1.png", "exhibits/e1.gif", "exhibits/e2.gif",
                    "simulator-logo.gif", "vorn09.mdb"}));
    for (const QString &file : preparation.copied)
        QCOMPARE(readFile(user(file)), readFile(shipped(file)));
    QVERIFY(!QFile::exists(user(labDatabase)));
    // A complete preparation produces no report.
    QVERIFY(problemReport(preparation).isEmpty());

    // A second start finds everything in place.
    const Preparation again = prepare();
    QVERIFY(again.complete());
    // Files already present are not copied again, so the second list is empty.
    QVERIFY(again.copied.isEmpty());
}

void UserDataFolderTest::copiesAreTheUsersToWriteEvenFromReadOnlyShippedFiles()
{
    QFile::setPermissions(shipped(QStringLiteral("vorn09.mdb")),
            QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    QVERIFY(prepare().complete());

    // The copy must not keep the read-only mode, or the user could not record marks in their bank.
    QVERIFY(QFile::permissions(user(QStringLiteral("vorn09.mdb"))) & QFile::WriteOwner);
}

void UserDataFolderTest::filesTheUserHasAreNeverReplaced()
{
    QVERIFY(writeFile(user(QStringLiteral("vorn09.mdb")), "the user's bank"));
    QVERIFY(writeFile(user(QStringLiteral("exhibits/e1.gif")), "the user's exhibit"));
    // A link, even one that leads nowhere, is the user's too.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")),
            user(QStringLiteral("simulator-logo.gif"))));

    const Preparation preparation = prepare();

    QVERIFY(preparation.complete());
    // Only the two files the user lacks are copied.
    QCOMPARE(preparation.copied, QStringList({"diagrams/lab1.png", "exhibits/e2.gif"}));
    QCOMPARE(readFile(user(QStringLiteral("vorn09.mdb"))), QByteArray("the user's bank"));
    QCOMPARE(readFile(user(QStringLiteral("exhibits/e1.gif"))), QByteArray("the user's exhibit"));
    QVERIFY(QFileInfo(user(QStringLiteral("simulator-logo.gif"))).isSymLink());

    // A file the user deleted comes back at the next start; the others stay as they are.
    QFile::remove(user(QStringLiteral("exhibits/e2.gif")));
    QCOMPARE(prepare().copied, QStringList({"exhibits/e2.gif"}));
    QCOMPARE(readFile(user(QStringLiteral("vorn09.mdb"))), QByteArray("the user's bank"));
}

void UserDataFolderTest::eachUserKeepsTheirOwnMarks()
{
    // A real database here, so marks can be written and read back with SQL.
    QVERIFY(createSampleQuestionBank(shipped(QStringLiteral("vorn09.mdb"))));
    const QString ann = m_dir->filePath(QStringLiteral("ann/tessaron"));
    const QString bob = m_dir->filePath(QStringLiteral("bob/tessaron"));
    QVERIFY(prepareUserDataFolder(shipped(), ann, {labDatabase}).complete());
    QVERIFY(prepareUserDataFolder(shipped(), bob, {labDatabase}).complete());

    const QString annsBank = QDir(ann).filePath(QStringLiteral("vorn09.mdb"));
    const QString bobsBank = QDir(bob).filePath(QStringLiteral("vorn09.mdb"));
    QVERIFY(runStatements(annsBank, {"UPDATE exam1 SET correctanswer1 = 1 WHERE id = 1"}));
    // Preparing Ann's folder again must not reset the mark she recorded.
    QVERIFY(prepareUserDataFolder(shipped(), ann, {labDatabase}).complete());

    const QString mark = QStringLiteral("SELECT correctanswer1 FROM exam1 WHERE id = 1");
    // Each user's copy and the shipped bank are separate files: the mark shows only in Ann's bank.
    QCOMPARE(queryValue(annsBank, mark).toInt(), 1);
    QCOMPARE(queryValue(bobsBank, mark).toInt(), 0);
    QCOMPARE(queryValue(shipped(QStringLiteral("vorn09.mdb")), mark).toInt(), 0);
}

void UserDataFolderTest::aFailedCopyIsNamedWithItsReasonAndTheRestGoesOn()
{
    // A file of the user's stands where the exhibits' folder belongs.
    QVERIFY(writeFile(user(QStringLiteral("exhibits")), "not a folder"));

    const Preparation preparation = prepare();

    // The folder exists, so the program can still start, but the exhibits could not be copied.
    QVERIFY(preparation.folderUsable());
    QVERIFY(!preparation.complete());
    QCOMPARE(preparation.copied,
            QStringList({"diagrams/lab1.png", "simulator-logo.gif", "vorn09.mdb"}));
    // Both exhibits fail on their own with the same reason, in sorted order, while the three files
    // outside exhibits are still copied.
    QCOMPARE(preparation.failed.size(), 2);
    QCOMPARE(preparation.failed.at(0).file, QStringLiteral("exhibits/e1.gif"));
    QCOMPARE(preparation.failed.at(1).file, QStringLiteral("exhibits/e2.gif"));
    QVERIFY(preparation.failed.at(0).reason.contains(QStringLiteral("is a file, not a folder")));
    // The user's file in the way is left untouched.
    QCOMPARE(readFile(user(QStringLiteral("exhibits"))), QByteArray("not a folder"));

    // The report gives the counts, the folder, each failed file and its reason: 2 failed plus 3
    // copied out of the 5 to copy.
    const QString report = problemReport(preparation);
    for (const QString &part :
            {QStringLiteral("could not copy 2 files"), user(), QStringLiteral("exhibits/e1.gif"),
                    QStringLiteral("exhibits/e2.gif"), QStringLiteral("is a file, not a folder"),
                    QStringLiteral("It copied the other 3 files"),
                    QStringLiteral("Nothing that was already in the folder was changed")})
        QVERIFY2(report.contains(part), qPrintable(part));
}

void UserDataFolderTest::aFolderThatCannotBeMadeStopsTheStart()
{
    // A file stands where the user's folder itself belongs, so the folder cannot be made.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("home/.local/share/tessaron")), "in the way"));

    const Preparation preparation = prepare();

    // Without a usable folder nothing is copied and the report says the program does not start.
    QVERIFY(!preparation.folderUsable());
    QVERIFY(preparation.copied.isEmpty());
    const QString report = problemReport(preparation);
    QVERIFY(report.contains(user()));
    QVERIFY(report.contains(QStringLiteral("does not start")));
}

void UserDataFolderTest::missingShippedContentLeavesTheUsersFolderAsItIs()
{
    QVERIFY(writeFile(user(QStringLiteral("vorn09.mdb")), "the user's bank"));
    // The whole shipped folder is gone.
    QVERIFY(QDir(shipped()).removeRecursively());

    const Preparation preparation = prepare();

    QVERIFY(preparation.folderUsable());
    // Missing content makes the preparation incomplete, but the folder stays usable and the user's
    // bank keeps its contents.
    QVERIFY(!preparation.complete());
    QVERIFY(preparation.copied.isEmpty());
    QCOMPARE(readFile(user(QStringLiteral("vorn09.mdb"))), QByteArray("the user's bank"));
    const QString report = problemReport(preparation);
    // The report names the shipped folder and points to reinstalling the package.
    QVERIFY(report.contains(shipped()));
    QVERIFY(report.contains(QStringLiteral("Reinstalling the package")));
}

// No widgets are made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(UserDataFolderTest)
#include "tst_userdatafolder.moc"
