#pragma once

#include "progress/AttemptRecord.h"

#include <QList>
#include <QString>

namespace vornpro::progress::bench {

// A history of `count` attempts of 73 questions each, one a day up to now, whose scores and
// sections drift the way a candidate's do: slowly better, with one section lagging behind.
// Questions come from the given IDs of each exam (drawn in turn).
QList<AttemptRecord> syntheticAttempts(
        int count, const QList<QString> &sections, const QList<QList<qint32>> &idsPerExam);

// Writes them into the history file; false on the first failure.
bool storeAttempts(const QString &historyFile, QList<AttemptRecord> attempts);

} // namespace vornpro::progress::bench
