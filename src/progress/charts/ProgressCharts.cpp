// The charts of the progress report, built as a module of their own (see ChartData.h). Only
// Qt is called from here: the module does not link the program's own code.
#include "progress/ChartData.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace vornpro::progress {

namespace {

// There is one colour per exam, indexed by exam number minus one; the section chart uses the first
// colour for every attempt and varies only its opacity.
const QColor examColours[3]
        = {QColor(0x1f, 0x5f, 0xa8), QColor(0xd2, 0x6a, 0x00), QColor(0x2e, 0x8b, 0x3e)};
const QColor passColour(0xc0, 0x00, 0x00);

// The chart view takes the new chart but leaves the old one to its owner.
void replaceChart(QWidget *view, QChart *chart)
{
    // Every view passed to these functions comes from newView, so the cast to QChartView holds.
    auto *chartView = static_cast<QChartView *>(view);
    QChart *old = chartView->chart();
    chartView->setChart(chart);
    // The old chart is deleted only after the view holds the new one, so the view never refers to
    // a freed chart.
    delete old;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QWidget *newView(QWidget *parent)
{
    // The parent widget passed in owns the view; the chart inside it is replaced each time
    // showScores or showSections runs.
    auto *view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void showScores(QWidget *view, const ScoreChart &data)
{
    QChart *chart = newChart(QStringLiteral("Scores over time"));
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("d MMM yy"));
    x->setTitleText(QStringLiteral("Date"));
    auto *y = new QValueAxis;
    y->setTitleText(QStringLiteral("Score"));
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    // first and last start at the extreme values, so the first point of any exam sets both of
    // them.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    // lowest starts at 0, so the score axis begins at 0 unless a score is negative: scores of 620
    // and 750 give a range of 0 to 1000.
    int lowest = 0;
    for (int exam = 1; exam <= 3; ++exam) {
        const QList<ScorePoint> &scores = data.exams[exam - 1];
        // An exam with no attempts adds no series and so no legend entry.
        if (scores.isEmpty())
            continue;
        QList<QPointF> points;
        points.reserve(scores.size());
        for (const ScorePoint &p : scores) {
            // The date axis works in milliseconds since the epoch, so each attempt's time becomes
            // its x value.
            const qint64 ms = p.when.toMSecsSinceEpoch();
            points.append(QPointF(double(ms), p.score));
            first = qMin(first, ms);
            last = qMax(last, ms);
            lowest = qMin(lowest, p.score);
        }
        auto *series = new QLineSeries(chart);
        series->setObjectName(QStringLiteral("serExam%1").arg(exam));
        series->setName(examName(exam));
        series->setColor(examColours[exam - 1]);
        // Point markers are drawn for up to 60 attempts of an exam; with more attempts only the
        // line is drawn.
        series->setPointsVisible(scores.size() <= 60);
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // One day either side keeps a single attempt off the chart's edges.
    constexpr qint64 day = 24 * 3600 * 1000;
    // For example, a single attempt makes first equal to last, and the axis then spans two days
    // centred on that attempt.
    if (last - first < day) {
        first -= day;
        last += day;
    }
    // The pass line is a two-point series from the earliest to the latest x value, taken after the
    // widening, so it spans the whole axis.
    auto *pass = new QLineSeries(chart);
    pass->setObjectName(QStringLiteral("serPassMark"));
    pass->setName(QStringLiteral("Pass mark %1").arg(data.passMark));
    QPen pen(passColour);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    pass->setPen(pen);
    pass->append(double(first), data.passMark);
    pass->append(double(last), data.passMark);
    chart->addSeries(pass);
    pass->attachAxis(x);
    pass->attachAxis(y);
    x->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    x->setTickCount(5);
    // The upper bound stays fixed at 1000 whatever the scores are.
    y->setRange(lowest, 1000);
    y->setTickCount(6);
    replaceChart(view, chart);
}

void showSections(QWidget *view, const SectionChart &data)
{
    // The title counts the attempts shown: one attempt gives "Sections in the latest attempt",
    // four give "Sections in the latest 4 attempts".
    QChart *chart = newChart(data.attempts.size() == 1
                    ? QStringLiteral("Sections in the latest attempt")
                    : QStringLiteral("Sections in the latest %1 attempts")
                              .arg(data.attempts.size()));
    auto *bars = new QHorizontalBarSeries(chart);
    bars->setObjectName(QStringLiteral("serSections"));
    bars->setBarWidth(0.85);
    // Bars run top to bottom in the sections' order; older attempts are the lighter ones.
    QStringList categories = data.sections;
    // A horizontal bar series draws its first category at the bottom, so both the names and each
    // attempt's values are reversed to put the first section on top.
    std::reverse(categories.begin(), categories.end());
    const int count = int(data.attempts.size());
    for (int a = 0; a < count; ++a) {
        // Each set is labelled with the attempt number and its date in the system's short format,
        // and these labels make up the legend.
        auto *set = new QBarSet(QStringLiteral("#%1, %2")
                                        .arg(data.attempts[a])
                                        .arg(QLocale::system().toString(
                                                data.dates[a].date(), QLocale::ShortFormat)),
                bars);
        set->setObjectName(QStringLiteral("setAttempt%1").arg(data.attempts[a]));
        QColor colour = examColours[0];
        // Opacity rises with the attempt's place in the list: with 4 attempts the sets get 0.475,
        // 0.65, 0.825 and 1.0, so the last attempt listed is solid.
        colour.setAlphaF(0.3 + 0.7 * (a + 1) / count);
        set->setColor(colour);
        set->setBorderColor(colour);
        // percentages[a] needs one value per entry of data.sections, in the same order, for each
        // bar to sit against its section name.
        QList<int> values = data.percentages[a];
        std::reverse(values.begin(), values.end());
        for (int v : std::as_const(values))
            set->append(v);
        bars->append(set);
    }
    chart->addSeries(bars);
    auto *sectionAxis = new QBarCategoryAxis;
    sectionAxis->append(categories);
    auto *percentAxis = new QValueAxis;
    // Percentages use a fixed scale from 0 to 100, with six ticks at steps of 20.
    percentAxis->setRange(0, 100);
    percentAxis->setTickCount(6);
    percentAxis->setLabelFormat(QStringLiteral("%d %%"));
    chart->addAxis(sectionAxis, Qt::AlignLeft);
    chart->addAxis(percentAxis, Qt::AlignBottom);
    bars->attachAxis(sectionAxis);
    bars->attachAxis(percentAxis);
    replaceChart(view, chart);
}

} // namespace

} // namespace vornpro::progress

// Exported with C linkage so that the loading code can find the function by its plain, unmangled
// name; it returns one static table of the module's functions, at the same address on every call.
extern "C" Q_DECL_EXPORT const vornpro::progress::ProgressChartFunctions *vornproProgressCharts()
{
    static const vornpro::progress::ProgressChartFunctions functions {vornpro::progress::newView,
            vornpro::progress::showScores, vornpro::progress::showSections};
    return &functions;
}
