// tessaron: starts the installed program in the user's own data folder. The program writes the
// candidate's marks into the question bank in its working folder, and nothing under the
// installation prefix may change at run time, so every user works on a copy of the shipped
// content, made here on the first start and completed at every later one.

#include "UserDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using vornpro::launcher::Preparation;

// The installed layout, relative to this launcher's folder, set by the build from the install
// folders so that the installed tree works from any prefix.
const char programFromLauncher[] = TESSARON_PROGRAM_FROM_LAUNCHER;
const char contentFromLauncher[] = TESSARON_CONTENT_FROM_LAUNCHER;
// Read from the shipped folder and never written, so no user needs a copy.
const char labDatabase[] = "commandsbackup_vorn.mdb";

QString launcherFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/tessaron");
}

// A box only where someone can see it; the same text always goes to the error output too.
bool canShowWindows()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !platform.isEmpty() || qEnvironmentVariableIsSet("DISPLAY")
            || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void tell(int argc, char *argv[], QMessageBox::Icon icon, const QString &text)
{
    std::fprintf(stderr, "tessaron: %s\n", qPrintable(text));
    if (!canShowWindows())
        return;
    QApplication app(argc, argv);
    QMessageBox box(icon, QStringLiteral("Tessaron"), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const QDir here(launcherFolder());
    const QString program = QDir::cleanPath(here.filePath(QString::fromUtf8(programFromLauncher)));
    const QString content = QDir::cleanPath(here.filePath(QString::fromUtf8(contentFromLauncher)));

    const Preparation preparation = vornpro::launcher::prepareUserDataFolder(
            content, userDataFolder(), {QString::fromLatin1(labDatabase)});
    if (!preparation.copied.isEmpty()) {
        std::fprintf(stderr, "tessaron: copied %lld file(s) into your data folder %s\n",
                static_cast<long long>(preparation.copied.size()), qPrintable(preparation.folder));
    }
    if (!preparation.folderUsable()) {
        tell(argc, argv, QMessageBox::Critical, vornpro::launcher::problemReport(preparation));
        return 1;
    }
    if (!preparation.complete())
        tell(argc, argv, QMessageBox::Warning, vornpro::launcher::problemReport(preparation));

    if (chdir(QFile::encodeName(preparation.folder).constData()) != 0) {
        const int error = errno;
        tell(argc, argv, QMessageBox::Critical,
                QStringLiteral("Tessaron cannot work in your data folder %1: %2.")
                        .arg(preparation.folder, QString::fromLocal8Bit(std::strerror(error))));
        return 1;
    }
    // The program takes this process over, so the desktop sees one application start.
    const QByteArray programPath = QFile::encodeName(program);
    argv[0] = const_cast<char *>(programPath.constData());
    execv(programPath.constData(), argv);
    const int error = errno;
    tell(argc, argv, QMessageBox::Critical,
            QStringLiteral("Tessaron cannot start the program %1: %2.")
                    .arg(program, QString::fromLocal8Bit(std::strerror(error))));
    return 1;
}
