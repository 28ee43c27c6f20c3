/*
 * Splits a device's starting setup text at CRLF line ends into two views: lines beginning with "$
 * " become shell commands with the mark removed and trimmed, and every other non-blank line stays
 * configuration.
 */
#include "LabContent.h"

namespace vornpro::labcontent {

namespace {

const QString ShellMark = QStringLiteral("$ ");

} // namespace

QStringList DeviceSetup::configurationLines() const
{
    QStringList lines;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (!line.startsWith(ShellMark) && !line.trimmed().isEmpty())
            lines << line;
    return lines;
}

QStringList DeviceSetup::shellLines() const
{
    QStringList lines;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(ShellMark))
            lines << line.mid(ShellMark.size()).trimmed();
    return lines;
}

} // namespace vornpro::labcontent
