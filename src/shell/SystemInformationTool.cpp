/*
 * Reads a program path from the local machine's registry store and starts it detached. If that
 * value is empty, it looks for a fixed executable inside a folder read from a second registry
 * value.
 */
#include "shell/SystemInformationTool.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vornpro {

namespace {

bool startProgram(const QString &program)
{
    // With an explicit empty argument list, the program string is used whole as the path, so
    // spaces in it are not split into arguments.
    return QProcess::startDetached(program, {});
}

} // namespace

bool startSystemInformationTool()
{
    const QString program = readRegistryValue(RegistryRoot::LocalMachine,
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"));
    if (!program.isEmpty())
        return startProgram(program);

    const QString folder = readRegistryValue(RegistryRoot::LocalMachine,
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"));
    if (folder.isEmpty())
        return false;
    const QString tool = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
    return QFileInfo(tool).isFile() && startProgram(tool);
}

} // namespace vornpro
