#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"
#include "progress/LeitnerSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace vornpro::progress {

// The average time the candidate spent on one question over every attempt that drew it.
struct QuestionTime
{
    QuestionRef question;
    double averageSeconds = 0;
    int timesSeen = 0;
};

struct QuestionTimes
{
    int questionsTimed = 0; // question results over all attempts
    double averageSeconds = 0; // per question result
    QList<QuestionTime> slowest; // slowest first
};

// What the candidate has done with one question, in exams and in practice.
struct QuestionHistory
{
    QDateTime lastSeen;
    int timesSeen = 0;
    int timesMissed = 0;
};

enum class PracticeKind { Missed, Section };

// The candidate's own history file: attempts, their section-wise and per-question results,
// the spaced-practice schedule and the practice answers. It lives in the user's data folder,
// apart from the question bank, which is content and never holds any of this. Every error
// names the file.
class HistoryStore
{
    Q_DISABLE_COPY_MOVE(HistoryStore)

public:
    // history.sqlite in the user's data folder for this program.
    static QString defaultFilePath();

    explicit HistoryStore(QString filePath = defaultFilePath());
    ~HistoryStore();

    // Creates the folder and the file on first use and brings the layout up to date.
    Error open(const QDate &today = QDate::currentDate());
    bool isOpen() const { return m_open; }
    const QString &filePath() const { return m_filePath; }
    QSqlDatabase database() const;

    // Stores the attempt in one transaction and puts every question it missed on the
    // practice schedule; sets attempt.id.
    Error recordAttempt(AttemptRecord &attempt);

    // Oldest first, with sections; with per-question results when asked.
    Result<QList<AttemptRecord>> attempts(bool withQuestions = false) const;
    Result<QuestionTimes> questionTimes(int slowestCount) const;
    Result<QHash<QuestionRef, QuestionHistory>> questionHistories() const;

    Result<QList<ScheduleCard>> scheduleCards() const;
    // Stores a practice answer and, when given, the question's card as it stands after it, in
    // one transaction.
    Error recordPracticeAnswer(const QuestionRef &question, bool right, const QDateTime &when,
            PracticeKind kind, const ScheduleCard *card);

    // Timestamps as the file keeps them: UTC, ISO 8601 with milliseconds, so that text order
    // is time order.
    static QString timestamp(const QDateTime &time);
    static QDateTime fromTimestamp(const QString &text);

private:
    Error failure(const QString &what, const QString &detail) const;
    Error writeCard(const ScheduleCard &card);

    QString m_filePath;
    QString m_connectionName;
    bool m_open = false;
};

} // namespace vornpro::progress
