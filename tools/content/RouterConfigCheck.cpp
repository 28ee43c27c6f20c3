#include "RouterConfigCheck.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>

namespace vornpro::content {

namespace {

// vtysh spends most of its run waiting, not computing: several at once finish a whole bank's
// configurations in a fraction of the time.
constexpr int parallelRuns = 16;

struct Run
{
    std::unique_ptr<QTemporaryFile> file;
    std::unique_ptr<QProcess> vtysh;
    QList<RouterConfigProblem> failure; // set when it could not even start
};

Run start(const QString &program, const QString &configuration)
{
    Run run;
    run.file = std::make_unique<QTemporaryFile>();
    if (!run.file->open()) {
        run.failure << RouterConfigProblem {
                0, QStringLiteral("cannot write a temporary file for vtysh")};
        return run;
    }
    run.file->write(configuration.toUtf8());
    if (!configuration.endsWith(QLatin1Char('\n')))
        run.file->write("\n");
    run.file->flush();
    run.vtysh = std::make_unique<QProcess>();
    run.vtysh->setProcessChannelMode(QProcess::MergedChannels);
    run.vtysh->start(program, {QStringLiteral("-C"), QStringLiteral("-f"), run.file->fileName()});
    return run;
}

QList<RouterConfigProblem> finish(Run &run)
{
    if (!run.failure.isEmpty())
        return run.failure;
    QProcess &vtysh = *run.vtysh;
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
    const QStringList output = QString::fromUtf8(vtysh.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : output) {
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
        for (const QString &line : output) {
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

} // namespace

RouterConfigCheck::RouterConfigCheck(const QString &program)
{
    // Debian installs vtysh in /usr/bin; look in the sbin folders too, which a plain user's
    // PATH often lacks.
    m_program = QStandardPaths::findExecutable(program);
    if (m_program.isEmpty())
        m_program = QStandardPaths::findExecutable(program,
                {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

QString RouterConfigCheck::missingNote()
{
    return QStringLiteral("vtysh is not installed: router configurations were not checked "
                          "(install the Debian package frr)");
}

QList<RouterConfigProblem> RouterConfigCheck::check(const QString &configuration) const
{
    return checkAll({configuration}).value(0);
}

QList<QList<RouterConfigProblem>> RouterConfigCheck::checkAll(
        const QStringList &configurations) const
{
    QList<QList<RouterConfigProblem>> results(configurations.size());
    if (!available())
        return results;
    for (qsizetype first = 0; first < configurations.size(); first += parallelRuns) {
        std::vector<Run> runs;
        const qsizetype last = std::min(configurations.size(), first + parallelRuns);
        for (qsizetype i = first; i < last; ++i)
            runs.push_back(start(m_program, configurations.at(i)));
        for (qsizetype i = first; i < last; ++i)
            results[i] = finish(runs[size_t(i - first)]);
    }
    return results;
}

} // namespace vornpro::content
