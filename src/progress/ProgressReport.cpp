/*
 * Works out the progress report's figures from a list of attempts kept oldest first and a set of
 * question times: score series per exam, a chart of section percentages over the latest attempts
 * and the weakest sections with their trend. Sections are matched across attempts by the name
 * sectionName shows, not by category, so two sections with the same trimmed name count as one. The
 * text helpers at the top turn counts and seconds into the short phrases the report window prints.
 */
#include "progress/ProgressReport.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace vornpro::progress {

QString sectionName(const SectionResult &section)
{
    const QString name = section.name.trimmed();
    // A blank or whitespace-only name becomes "Section N" with N = category + 1, so category 0
    // shows as "Section 1".
    return name.isEmpty() ? QStringLiteral("Section %1").arg(section.category + 1) : name;
}

QString countText(qsizetype count, const QString &one, const QString &many)
{
    // Zero takes the plural: "0 attempts".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString secondsText(double seconds)
{
    // Negative seconds clamp to 0 and the rest round to the nearest second: 59.6 gives 60 and so
    // "1 min 00 s"; 125.4 gives "2 min 05 s".
    const int s = int(std::lround(qMax(0.0, seconds)));
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

ProgressReport::ProgressReport(QList<AttemptRecord> attempts, QuestionTimes times)
    : m_attempts(std::move(attempts))
    , m_times(std::move(times))
{
}

QList<ScorePoint> ProgressReport::scores(int exam) const
{
    QList<ScorePoint> points;
    for (const AttemptRecord &a : m_attempts) {
        if (a.exam == exam)
            points.append({a.ended, a.score});
    }
    return points;
}

SectionChart ProgressReport::sectionChart() const
{
    SectionChart chart;
    // With 3 attempts and chartedCount 5, first is 0 and all three are charted.
    const qsizetype first = qMax(qsizetype(0), m_attempts.size() - chartedCount);
    // Sections of the latest attempt lead, in their category order; older names follow.
    for (qsizetype n = m_attempts.size() - 1; n >= first; --n) {
        for (const SectionResult &s : m_attempts[n].sections) {
            if (!chart.sections.contains(sectionName(s)))
                chart.sections << sectionName(s);
        }
    }
    for (qsizetype n = first; n < m_attempts.size(); ++n) {
        // A section the attempt lacks stays at 0; indexOf always finds the name, because every
        // name was gathered from these same attempts.
        QList<int> row(chart.sections.size(), 0);
        for (const SectionResult &s : m_attempts[n].sections)
            row[chart.sections.indexOf(sectionName(s))] = s.percentage;
        // Attempts are numbered over the whole history, so with 12 stored the chart shows 8 to 12.
        chart.attempts << int(n + 1);
        chart.dates << m_attempts[n].ended;
        chart.percentages << row;
    }
    return chart;
}

QList<SectionStanding> ProgressReport::weakestSections(int count) const
{
    struct Totals
    {
        int total = 0;
        int correct = 0;
        QList<double> percentages; // oldest first
    };
    QHash<QString, Totals> totals;
    QStringList order;
    for (qsizetype n = qMax(qsizetype(0), m_attempts.size() - recentCount); n < m_attempts.size();
            ++n) {
        for (const SectionResult &s : m_attempts[n].sections) {
            // A section with no questions is skipped, so it adds no name and no division by zero
            // below.
            if (s.total <= 0)
                continue;
            const QString name = sectionName(s);
            if (!totals.contains(name))
                order << name;
            Totals &t = totals[name];
            t.total += s.total;
            t.correct += s.correct;
            t.percentages << 100.0 * s.correct / s.total;
        }
    }
    QList<SectionStanding> standings;
    for (const QString &name : std::as_const(order)) {
        const Totals &t = totals[name];
        SectionStanding s;
        s.name = name;
        // The pooled correct over total, not the mean of the percentages, truncated: 7 of 9 gives
        // 77.
        s.percentage = int(std::floor(100.0 * t.correct / t.total));
        const qsizetype n = t.percentages.size();
        // A single result leaves the trend New and the change 0.
        if (n >= 2) {
            // An odd count leaves the middle result out: for 50, 60, 70, 80, 90, older is 110,
            // newer 170 and the change lround(60 / 2) = 30, so Rising.
            const qsizetype half = n / 2;
            double older = 0;
            double newer = 0;
            for (qsizetype i = 0; i < half; ++i)
                older += t.percentages[i];
            for (qsizetype i = n - half; i < n; ++i)
                newer += t.percentages[i];
            s.change = int(std::lround((newer - older) / double(half)));
            // With a threshold of 5, a change of 5 is Rising, 4 Steady and -5 Falling.
            s.trend = s.change >= trendThreshold  ? Trend::Rising
                    : s.change <= -trendThreshold ? Trend::Falling
                                                  : Trend::Steady;
        }
        standings.append(s);
    }
    // The stable sort keeps equal percentages in the order their sections first appeared, oldest
    // attempt first.
    std::stable_sort(standings.begin(), standings.end(),
            [](const SectionStanding &a, const SectionStanding &b) {
                return a.percentage < b.percentage;
            });
    if (standings.size() > count)
        standings.resize(count);
    return standings;
}

QString ProgressReport::trendText(const SectionStanding &standing)
{
    switch (standing.trend) {
    case Trend::New:
        return QStringLiteral("first result, no trend yet");
    case Trend::Rising:
        return QStringLiteral("rising, up %1 points").arg(standing.change);
    case Trend::Falling:
        // Falling carries a negative change, negated here so the text shows positive points.
        return QStringLiteral("falling, down %1 points").arg(-standing.change);
    case Trend::Steady:
        break;
    }
    return QStringLiteral("steady");
}

} // namespace vornpro::progress
