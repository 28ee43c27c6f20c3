#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::progress {

// The history as two CSV files for a spreadsheet: one row per attempt (with each section's
// result in columns of its own), and one row per question of every attempt. UTF-8 with a byte
// order mark, comma-separated, CR LF line ends, fields quoted where they need it; local times
// as yyyy-MM-dd HH:mm:ss.
namespace HistoryExport {

QString attemptsFileName();
QString questionsFileName();

QString csvField(const QString &text);
QByteArray attemptsCsv(const QList<AttemptRecord> &attempts);
QByteArray questionsCsv(const QList<AttemptRecord> &attempts);

// The two files that writeFiles would write into the folder.
QStringList filePaths(const QString &folder);
// Writes both files whole or leaves each as it was; the error names the file.
Error writeFiles(const QList<AttemptRecord> &attempts, const QString &folder);

} // namespace HistoryExport

} // namespace vornpro::progress
