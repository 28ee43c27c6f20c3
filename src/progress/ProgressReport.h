#pragma once

#include "progress/AttemptRecord.h"
#include "progress/ChartData.h"
#include "progress/HistoryStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vornpro::progress {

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
    // The sections' standing looks at this many of the latest attempts, their chart at fewer,
    // so that its bars stay readable.
    static constexpr int recentCount = 10;
    static constexpr int chartedCount = 5;
    // A change of at least this many points is a trend; less is steady.
    static constexpr int trendThreshold = 5;

    ProgressReport() = default;
    ProgressReport(QList<AttemptRecord> attempts, QuestionTimes times);

    bool isEmpty() const { return m_attempts.isEmpty(); }
    // Oldest first.
    const QList<AttemptRecord> &attempts() const { return m_attempts; }
    // Exam 1, 2 or 3, oldest first.
    QList<ScorePoint> scores(int exam) const;
    SectionChart sectionChart() const;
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

// "1 attempt", "14 attempts".
QString countText(qsizetype count, const QString &one, const QString &many);
// A short time in words: "41 s", "2 min 05 s".
QString secondsText(double seconds);

} // namespace vornpro::progress
