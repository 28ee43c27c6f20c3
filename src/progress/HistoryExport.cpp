/*
 * Writes the attempt history as two CSV files, one with a row per attempt and one with a row per
 * question result. Both builders turn records into rows of plain text, and document() escapes each
 * field with csvField and joins them. writeFiles saves the attempts file before the questions
 * file, both into a chosen folder.
 */
#include "progress/HistoryExport.h"

#include "progress/ProgressReport.h"

#include <QDir>
#include <QSaveFile>

namespace vornpro::progress::HistoryExport {

namespace {

QString localTime(const QDateTime &time)
{
    // Times are converted to local time and written in one fixed, sortable format.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString marksText(const AnswerMarks &marks)
{
    QString letters;
    // Each set mark adds its letter: marks true, false, true, false give "AC", and no marks give
    // empty text.
    for (int k = 0; k < 4; ++k) {
        if (marks[k])
            letters += QChar(u'A' + k);
    }
    return letters;
}

QString sectionOf(const AttemptRecord &attempt, int category)
{
    // The first section with the category gives the name; an attempt that did not score the
    // category gives empty text.
    for (const SectionResult &s : attempt.sections) {
        if (s.category == category)
            return sectionName(s);
    }
    return {};
}

QByteArray document(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &field : row)
            fields << csvField(field);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // Rows end in CR LF, and a UTF-8 byte-order mark precedes the text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

Error writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return {ErrorCode::PathFileAccessError,
                QStringLiteral("The file \"%1\" could not be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString())};
    return {};
}

} // namespace

QString attemptsFileName()
{
    return QStringLiteral("tessaron-attempts.csv");
}

QString questionsFileName()
{
    return QStringLiteral("tessaron-question-results.csv");
}

QString csvField(const QString &text)
{
    // Text without a comma, quote or line break passes unchanged; otherwise quotes are doubled and
    // the field is wrapped in quotes, so say "hi", now becomes "say ""hi"", now".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
            && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
}

QByteArray attemptsCsv(const QList<AttemptRecord> &attempts)
{
    // The section columns are the union of every attempt's section names, in first-seen order,
    // with three columns each.
    QStringList sections;
    for (const AttemptRecord &a : attempts) {
        for (const SectionResult &s : a.sections) {
            if (!sections.contains(sectionName(s)))
                sections << sectionName(s);
        }
    }
    QStringList header = {QStringLiteral("attempt"), QStringLiteral("exam"),
            QStringLiteral("candidate"), QStringLiteral("started"), QStringLiteral("ended"),
            QStringLiteral("seconds used"), QStringLiteral("score"),
            QStringLiteral("passed (1/0)")};
    for (const QString &name : std::as_const(sections))
        header << name + QStringLiteral(": questions") << name + QStringLiteral(": correct")
               << name + QStringLiteral(": %");
    QList<QStringList> rows = {header};
    for (const AttemptRecord &a : attempts) {
        QStringList row = {QString::number(a.id), QString::number(a.exam), a.candidate,
                localTime(a.started), localTime(a.ended), QString::number(a.secondsUsed),
                QString::number(a.score), QString::number(int(a.passed))};
        for (const QString &name : std::as_const(sections)) {
            const auto s = std::find_if(a.sections.cbegin(), a.sections.cend(),
                    [&](const SectionResult &r) { return sectionName(r) == name; });
            // An attempt that lacks a section gets three empty cells, which keeps its row aligned
            // with the header.
            if (s == a.sections.cend())
                row << QString() << QString() << QString();
            else
                row << QString::number(s->total) << QString::number(s->correct)
                    << QString::number(s->percentage);
        }
        rows << row;
    }
    return document(rows);
}

QByteArray questionsCsv(const QList<AttemptRecord> &attempts)
{
    QList<QStringList> rows = {{QStringLiteral("attempt"), QStringLiteral("exam"),
            QStringLiteral("ended"), QStringLiteral("position"), QStringLiteral("question ID"),
            QStringLiteral("category"), QStringLiteral("section"), QStringLiteral("marks"),
            QStringLiteral("right (1/0)"), QStringLiteral("seconds"),
            QStringLiteral("answer shown (1/0)")}};
    for (const AttemptRecord &a : attempts) {
        // An attempt kept without question results adds no rows here.
        for (const QuestionResult &q : a.questions)
            rows << QStringList {QString::number(a.id), QString::number(a.exam), localTime(a.ended),
                    QString::number(q.position), QString::number(q.questionId),
                    QString::number(q.category), sectionOf(a, q.category), marksText(q.marks),
                    QString::number(int(q.correct)), QString::number(q.seconds),
                    QString::number(int(q.answerShown))};
    }
    return document(rows);
}

QStringList filePaths(const QString &folder)
{
    const QDir dir(folder);
    return {dir.filePath(attemptsFileName()), dir.filePath(questionsFileName())};
}

Error writeFiles(const QList<AttemptRecord> &attempts, const QString &folder)
{
    const QStringList paths = filePaths(folder);
    // The questions file is written only after the attempts file succeeds; if the second write
    // fails, the first stays written.
    if (Error e = writeFile(paths[0], attemptsCsv(attempts)); e.isError())
        return e;
    return writeFile(paths[1], questionsCsv(attempts));
}

} // namespace vornpro::progress::HistoryExport
