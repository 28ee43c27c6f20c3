/*
 * Gives a user a writable copy of the shipped content and words any trouble for the user.
 * prepareUserDataFolder makes the user's folder, walks every shipped file including hidden ones
 * and those in sub-folders, and copies each one the user lacks through copyFile. Files named in
 * readInPlace, and names the user already holds, are skipped. The resulting Preparation lists what
 * was copied and what failed, in sorted path order. problemReport turns that Preparation into a
 * message, choosing the most serious problem first. The helpers return an empty string on success
 * and a reason otherwise.
 */
#include "UserDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace vornpro::launcher {

namespace {

// Makes a folder and those above it; empty on success, otherwise why not.
QString makeFolder(const QString &path)
{
    // Success needs both no error and a folder at the path afterwards; either alone is not enough.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
    if (!error && QFileInfo(path).isDir())
        return {};
    // A file standing where the folder should be is named as such, not reported with the system's
    // error text.
    if (QFileInfo(path).exists() && !QFileInfo(path).isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(path);
    return QStringLiteral("cannot create the folder %1: %2")
            .arg(path, QString::fromStdString(error.message()));
}

// Copies through a save file, so that a copy that fails half-way (a full disk) leaves no partial
// file behind that a later start would take for the user's own. Empty on success.
QString copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(from, source.errorString());
    // QSaveFile writes to a temporary file and gives it the target's name only at commit, so every
    // early return below discards the partial copy.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    while (!source.atEnd()) {
        // Reads 64 KiB (1 << 16 bytes) at a time, so memory use does not grow with the file's
        // size.
        const QByteArray block = source.read(1 << 16);
        // An empty block without an error is just the end of the file; only an empty block with an
        // error counts as a failed read.
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return QStringLiteral("cannot read %1: %2").arg(from, source.errorString());
        // A short write, as on a full disk, fails the copy, and the uncommitted save file is
        // dropped.
        if (target.write(block) != block.size())
            return target.errorString();
    }
    // Only here does the copy take the target's name; a failed commit leaves nothing under it.
    if (!target.commit())
        return target.errorString();
    // The shipped file may be read-only; the user's copy is theirs to write.
    QFile::setPermissions(to,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                    | QFile::ReadGroup | QFile::ReadOther);
    return {};
}

// Count for messages: 1 gives "1 file", 3 gives "3 files".
QString fileCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

// QFileInfo::exists is false for a dangling link, so isSymLink is checked as well: a link of the
// user's, even a broken one, is never overwritten.
bool userHas(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

Preparation prepareUserDataFolder(
        const QString &shippedFolder, const QString &userFolder, const QStringList &readInPlace)
{
    Preparation preparation;
    preparation.folder = userFolder;
    preparation.folderProblem = makeFolder(userFolder);
    // When the folder is unusable, preparation stops here, and contentProblem and both lists stay
    // empty.
    if (!preparation.folderUsable())
        return preparation;
    // Missing shipped content only sets contentProblem; the folder stays usable, so the program
    // can still start.
    if (!QFileInfo(shippedFolder).isDir()) {
        preparation.contentProblem
                = QStringLiteral("the shipped content folder %1 is missing").arg(shippedFolder);
        return preparation;
    }

    const QDir shipped(shippedFolder);
    const QDir user(userFolder);
    QStringList files;
    // Paths are kept relative to the shipped folder, so the same path names the matching place in
    // the user's folder.
    QDirIterator it(shippedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << shipped.relativeFilePath(it.next());
    // Sorting fixes the copying order, which is also the order of copied and failed.
    files.sort();

    for (const QString &file : std::as_const(files)) {
        const QString target = user.filePath(file);
        // readInPlace is matched on the exact relative path. An existing target is skipped
        // whatever it holds and is counted neither as copied nor as failed.
        if (readInPlace.contains(file) || userHas(target))
            continue;
        // Each file's sub-folder is made first; a failure there becomes that file's failure, and
        // the loop moves on to the next file.
        QString problem = makeFolder(QFileInfo(target).path());
        if (problem.isEmpty())
            problem = copyFile(shipped.filePath(file), target);
        if (problem.isEmpty())
            preparation.copied << file;
        else
            preparation.failed << CopyFailure {file, problem};
    }
    return preparation;
}

// Only the first problem that applies is described: an unusable folder, then missing content, then
// failed files.
QString problemReport(const Preparation &preparation)
{
    if (!preparation.folderUsable()) {
        return QStringLiteral("Tessaron cannot use your data folder: %1.\n\n"
                              "Your question bank and your marks are kept there, so Tessaron "
                              "does not start. Make the folder available and start it again.")
                .arg(preparation.folderProblem);
    }
    if (!preparation.contentProblem.isEmpty()) {
        return QStringLiteral("Tessaron could not copy its content into your data folder %1: "
                              "%2.\n\nTessaron starts with what the folder already holds. "
                              "Reinstalling the package brings the content back.")
                .arg(preparation.folder, preparation.contentProblem);
    }
    // A complete preparation (usable folder, no content problem, no failures) gives an empty
    // report.
    if (preparation.failed.isEmpty())
        return {};
    QStringList lines;
    for (const CopyFailure &failure : preparation.failed)
        lines << QStringLiteral("  %1: %2").arg(failure.file, failure.reason);
    // Example: 2 files failed and 5 copied gives "could not copy 2 files" followed by "It copied
    // the other 5 files."; with nothing copied, that sentence is left out.
    QString done = preparation.copied.isEmpty()
            ? QString()
            : QStringLiteral("It copied the other %1. ").arg(fileCount(preparation.copied.size()));
    done += QStringLiteral("Nothing that was already in the folder was changed. Tessaron starts "
                           "without the missing files, and what needs them reports them missing; "
                           "the next start copies them again.");
    return QStringLiteral("Tessaron could not copy %1 into your data folder %2:\n\n%3\n\n%4")
            .arg(fileCount(preparation.failed.size()), preparation.folder,
                    lines.join(QLatin1Char('\n')), done);
}

} // namespace vornpro::launcher
