#pragma once

#include <QList>
#include <QString>

namespace vornpro::content {

struct RouterConfigProblem
{
    int line = 0; // 1-based line of the checked text; 0 when the parser failed as a whole
    QString message; // the parser's own words, e.g. "% Unknown command: foo"
};

// Checks router configuration text with the routing suite's own parser (`vtysh -C -f`, Debian
// package frr), which needs no running daemon. The content's configuration excerpts must be
// what a real router accepts, so nothing less than the real parser will do.
class RouterConfigCheck
{
public:
    // program: the parser's name, looked up on the PATH and in the system folders.
    explicit RouterConfigCheck(const QString &program = QStringLiteral("vtysh"));

    // False when vtysh is not installed; check() then finds nothing.
    bool available() const { return !m_program.isEmpty(); }
    static QString missingNote();

    QList<RouterConfigProblem> check(const QString &configuration) const;
    // The problems of each configuration, in order; several are checked at once.
    QList<QList<RouterConfigProblem>> checkAll(const QStringList &configurations) const;

private:
    QString m_program;
};

} // namespace vornpro::content
