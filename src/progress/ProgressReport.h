#pragma once

#include "progress/AttemptRecord.h"
#include "progress/HistoryStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vornpro::progress {

struct ScorePoint
{
    QDateTime when; // the attempt's end
    int score = 0;
};

// One section's percentages over the recent attempts that scored it.
struct SectionSeries
{
    QString name;
    QList<QPointF> points; // x: the attempt's number in the history (from 1), y: percentage
};

enum class Trend { New, Rising, Steady, Falling };

struct SectionStanding
{
    QString name;
    int percentage = 0; // correct of total over the recent attempts, truncated
    Trend trend = Trend::New;
    int change = 0; // points: the newer half of the recent attempts against the older half
};

// What the progress report shows, worked out from the stored attempts without any window.
class ProgressReport
{
public:
    // The sections' chart and their standing look at this many of the latest attempts.
    static constexpr int recentCount = 10;
    // A change of at least this many points is a trend; less is steady.
    static constexpr int trendThreshold = 5;

    ProgressReport() = default;
    ProgressReport(QList<AttemptRecord> attempts, QuestionTimes times);

    bool isEmpty() const { return m_attempts.isEmpty(); }
    // Oldest first.
    const QList<AttemptRecord> &attempts() const { return m_attempts; }
    // Exam 1, 2 or 3, oldest first.
    QList<ScorePoint> scores(int exam) const;
    int firstRecentNumber() const; // the history number of the first recent attempt
    // In the order the sections first appear (category order of the latest attempt first).
    QList<SectionSeries> sectionSeries() const;
    // Lowest percentage first; at most count.
    QList<SectionStanding> weakestSections(int count = 3) const;
    const QuestionTimes &times() const { return m_times; }

    static QString trendText(const SectionStanding &standing);

private:
    QList<AttemptRecord> m_attempts;
    QuestionTimes m_times;
};

// The name a section is shown by; a section without a name is numbered from 1.
QString sectionName(const SectionResult &section);

// A time used as the exam clock shows it: H:MM:SS.
QString clockText(int seconds);
// A short time in words: "41 s", "2 min 05 s".
QString secondsText(double seconds);

} // namespace vornpro::progress
