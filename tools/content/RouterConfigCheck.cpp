#include "RouterConfigCheck.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vornpro::content {

RouterConfigCheck::RouterConfigCheck()
{
    // Debian installs vtysh in /usr/bin; look in the sbin folders too, which a plain user's
    // PATH often lacks.
    m_program = QStandardPaths::findExecutable(QStringLiteral("vtysh"));
    if (m_program.isEmpty())
        m_program = QStandardPaths::findExecutable(QStringLiteral("vtysh"),
                {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

QString RouterConfigCheck::missingNote()
{
    return QStringLiteral("vtysh is not installed: router configurations were not checked "
                          "(install the Debian package frr)");
}

QList<RouterConfigProblem> RouterConfigCheck::check(const QString &configuration) const
{
    if (!available())
        return {};
    QTemporaryFile file;
    if (!file.open())
        return {{0, QStringLiteral("cannot write a temporary file for vtysh")}};
    file.write(configuration.toUtf8());
    if (!configuration.endsWith(QLatin1Char('\n')))
        file.write("\n");
    file.flush();

    QProcess vtysh;
    vtysh.setProcessChannelMode(QProcess::MergedChannels);
    vtysh.start(m_program, {QStringLiteral("-C"), QStringLiteral("-f"), file.fileName()});
    if (!vtysh.waitForFinished(30000)) {
        vtysh.kill();
        vtysh.waitForFinished();
        return {{0, QStringLiteral("vtysh did not finish: %1").arg(vtysh.errorString())}};
    }

    // vtysh names each rejected line: "line 3: % Unknown command[17]:  bar". The number in
    // brackets is its internal position and tells an author nothing.
    static const QRegularExpression rejected(
            QStringLiteral("^line (\\d+): (%[^\\[]*)(?:\\[\\d+\\])?:\\s*(.*)$"));
    QList<RouterConfigProblem> problems;
    const QString output = QString::fromUtf8(vtysh.readAll());
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const auto m = rejected.match(line.trimmed());
        if (m.hasMatch())
            problems << RouterConfigProblem {m.captured(1).toInt(),
                    QStringLiteral("%1: %2").arg(m.captured(2).trimmed(), m.captured(3))};
    }
    if (problems.isEmpty()
            && (vtysh.exitStatus() != QProcess::NormalExit || vtysh.exitCode() != 0)) {
        // Lines about vtysh's own configuration file (unreadable to a plain user) are no
        // verdict on the checked text.
        QStringList said;
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() && !line.contains(QLatin1String("configuration file")))
                said << line.trimmed();
        }
        problems << RouterConfigProblem {0,
                QStringLiteral("vtysh rejected the configuration (exit code %1)%2")
                        .arg(vtysh.exitCode())
                        .arg(said.isEmpty()
                                        ? QString()
                                        : QStringLiteral(": ") + said.join(QStringLiteral("; ")))};
    }
    return problems;
}

} // namespace vornpro::content
