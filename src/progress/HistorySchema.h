#pragma once

#include "platform/Error.h"

#include <QDate>
#include <QSqlDatabase>

namespace vornpro::progress {

// The layout of the history file, versioned in PRAGMA user_version. Each version has one
// migration from the version before it, run in its own transaction together with the new
// version number, so a file is always at one whole version.
//   1: attempts with their section-wise results and per-question results
//   2: the spaced-practice schedule, the practice answers and each question's totals; the
//      totals are worked out from the attempts already stored, and every question they missed
//      goes onto the schedule, due on the day of the migration
namespace HistorySchema {

constexpr int currentVersion = 2;

Result<int> version(const QSqlDatabase &db);
// An error when the file cannot be read or was written by a newer version of the program.
Error checkVersion(const QSqlDatabase &db);

// Brings the file from its version up to targetVersion. A file of a newer version than this
// program knows is left alone with an error.
Error migrate(const QSqlDatabase &db, int targetVersion, const QDate &today);

} // namespace HistorySchema

} // namespace vornpro::progress
