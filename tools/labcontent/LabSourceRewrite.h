#pragma once

#include <QMap>
#include <QString>

namespace vornpro::labcontent {

// Puts captured responses into the text of a lab source: every command whose key is in
// responses gets its response field replaced by the new text as "|" lines ("nill" drops the
// field, which then means no response), placed after its prompt field. Every other line stays
// exactly as written, comments included.
QString rewriteResponses(const QString &text, const QMap<QString, QString> &responses);

} // namespace vornpro::labcontent
