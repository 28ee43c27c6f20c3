#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;

namespace vornpro::progress {

struct ScorePoint
{
    QDateTime when; // the attempt's end
    int score = 0;
};

// The scores of exams 1 to 3 over time, oldest first, against the pass mark.
struct ScoreChart
{
    std::array<QList<ScorePoint>, 3> exams;
    int passMark = 0;
};

// The sections' percentages in the latest attempts, as the section chart shows them.
struct SectionChart
{
    QStringList sections; // the latest attempt's sections in category order, then older ones
    QList<int> attempts; // the charted attempts' numbers in the history (from 1), oldest first
    QList<QDateTime> dates; // their ends
    QList<QList<int>> percentages; // [attempt][section]; 0 where the attempt did not score it
};

inline QString examName(int exam)
{
    return QStringLiteral("Exam #%1").arg(exam);
}

// The report's two charts. They are drawn by a module of their own, loaded when the report is
// first opened, so that starting the program does not load the charting libraries. Both sides
// are built together, so these plain types are all they share.
struct ProgressChartFunctions
{
    QWidget *(*newView)(QWidget *parent);
    void (*showScores)(QWidget *view, const ScoreChart &chart);
    void (*showSections)(QWidget *view, const SectionChart &chart);
};

} // namespace vornpro::progress

// The one symbol the module exports.
extern "C" const vornpro::progress::ProgressChartFunctions *vornproProgressCharts();
