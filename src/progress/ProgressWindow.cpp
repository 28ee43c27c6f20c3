/*
 * Shows the progress report in a window with two pages: a start page when no attempt is recorded
 * and a report page with a score chart, a section chart, the weakest sections, times per question
 * and a table of attempts. Each show from inside the program reloads everything: the shared
 * history session first retries saving kept results, then the attempts and question times are read
 * into a ProgressReport and each part of the page is filled from it. The charts are drawn by a
 * separately loaded module; when it cannot be loaded, each chart area holds a label with the load
 * error and the chart calls are skipped while the rest still fills. The buttons call the same
 * functions as the Progress menu through the window manager.
 */
#include "progress/ProgressWindow.h"

#include "exam/ExamClock.h"
#include "progress/BankReader.h"
#include "progress/HistorySession.h"
#include "progress/HistoryStore.h"
#include "progress/ProgressChartsModule.h"
#include "progress/ProgressMenu.h"
#include "results/ExamScoring.h"
#include "shell/WindowManager.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vornpro::progress {

namespace {

// The number of slowest questions asked of the store, and so the most rows the slowest-questions
// table can get.
constexpr int slowestCount = 5;

template<class T>
T *named(const QString &name, T *widget)
{
    widget->setObjectName(name);
    return widget;
}

// Date and time in the system locale's short format, as the attempts table shows them.
QString dateText(const QDateTime &time)
{
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

} // namespace

// The attempts, newest first, as the table shows them.
class AttemptTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The list is copied and reversed so the newest attempt is row 0; the reset tells attached
    // views to reread every row.
    void setAttempts(const QList<AttemptRecord> &attempts)
    {
        beginResetModel();
        m_attempts = attempts;
        std::reverse(m_attempts.begin(), m_attempts.end());
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: no index has children.
        return parent.isValid() ? 0 : int(m_attempts.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 5;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const AttemptRecord &a = m_attempts[index.row()];
        // Score and time used are right-aligned; the other columns keep the default alignment.
        if (role == Qt::TextAlignmentRole && (index.column() == 2 || index.column() == 4))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The accessible text role returns the same text as the display role, so a screen reader
        // reads what is shown.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        switch (index.column()) {
        case 0:
            return dateText(a.ended);
        case 1:
            return examName(a.exam);
        case 2:
            return a.score;
        case 3:
            return a.passed ? QStringLiteral("Pass") : QStringLiteral("Fail");
        default:
            // The last column is the time used; a negative value is shown as zero.
            return vornpro::clockText(qMax(0, a.secondsUsed));
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[] = {"Date", "Exam", "Score", "Result", "Time used"};
        // Vertical headers and other roles fall through to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<AttemptRecord> m_attempts;
};

// Only the controls are built here; the data is filled by reload when the window is shown.
ProgressWindow::ProgressWindow()
{
    setWindowTitle(QStringLiteral("Progress Report"));
    setMinimumSize(800, 560);
    resize(1280, 720);
    buildControls();
}

void ProgressWindow::buildControls()
{
    auto *title
            = named(QStringLiteral("lblTitle"), new QLabel(QStringLiteral("Your progress"), this));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_summary = named(QStringLiteral("lblSummary"), new QLabel(this));
    m_summary->setWordWrap(true);
    m_notes = named(QStringLiteral("lblHistoryNote"), new QLabel(this));
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes->setStyleSheet(QStringLiteral("QLabel { color: #8a0000; background: #fff0f0; "
                                          "border: 1px solid #d9a0a0; padding: 6px; }"));
    // The note area stays hidden until reload has notes to show.
    m_notes->hide();

    auto *start = named(QStringLiteral("lblStart"), new QLabel(this));
    start->setWordWrap(true);
    start->setAlignment(Qt::AlignCenter);
    // The start page shown while no attempt is recorded; %1 is the pass mark.
    start->setText(QStringLiteral(
            "<h2>Your progress starts with your first exam</h2>"
            "<p>Take an exam from the <b>Exam</b> menu. When its score sheet appears, the result "
            "is kept here: your scores over time against the pass mark of %1, how each section "
            "is going, and how long you take per question.</p>"
            "<p>Every question you miss goes onto your practice schedule: "
            "<b>Progress &gt; Practise Missed Questions</b> brings each one back until you stop "
            "missing it. <b>Practise by Section</b> drills the sections you choose at any time."
            "</p>")
                           .arg(PassMark));

    // The chart module is looked up once per window; m_charts is null when it failed, and the
    // lambda reads charts.error() only in that case.
    const Result<const ProgressChartFunctions *> charts = progressCharts();
    m_charts = charts.ok() ? charts.value() : nullptr;
    // Both chart areas get the same setup whether they are a chart view or the error label, so the
    // layout and names hold either way.
    const auto chartView = [this, &charts](const char *name, const QString &accessibleName) {
        QWidget *view = nullptr;
        if (m_charts) {
            view = m_charts->newView(this);
        } else {
            auto *missing = new QLabel(charts.error().description, this);
            missing->setTextFormat(Qt::PlainText);
            missing->setWordWrap(true);
            missing->setAlignment(Qt::AlignCenter);
            view = missing;
        }
        view->setObjectName(QString::fromLatin1(name));
        view->setAccessibleName(accessibleName);
        view->setMinimumHeight(240);
        view->setFocusPolicy(Qt::NoFocus);
        return view;
    };
    m_scoreView = chartView("chrScores", QStringLiteral("Scores over time"));
    m_sectionView = chartView("chrSections", QStringLiteral("Sections in the latest attempts"));

    auto *weakest = named(
            QStringLiteral("fraWeakest"), new QGroupBox(QStringLiteral("Weakest sections"), this));
    auto *weakestLayout = new QVBoxLayout(weakest);
    // Three labels, and showWeakest asks for as many sections as there are labels, so this count
    // sets how many weakest sections are listed.
    for (int i = 1; i <= 3; ++i) {
        auto *label = named(QStringLiteral("lblWeakest%1").arg(i), new QLabel(weakest));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        weakestLayout->addWidget(label);
        m_weakest << label;
    }
    weakestLayout->addStretch();

    auto *times = named(
            QStringLiteral("fraTimes"), new QGroupBox(QStringLiteral("Time per question"), this));
    m_averageTime = named(QStringLiteral("lblAverageTime"), new QLabel(times));
    m_averageTime->setWordWrap(true);
    auto *slowestLabel = new QLabel(QStringLiteral("S&lowest questions:"), times);
    // The four columns match the four cells showTimes writes per row.
    m_slowest = named(QStringLiteral("tblSlowest"), new QTableWidget(0, 4, times));
    m_slowest->setHorizontalHeaderLabels({QStringLiteral("Exam"), QStringLiteral("ID"),
            QStringLiteral("Average"), QStringLiteral("Question")});
    m_slowest->verticalHeader()->hide();
    m_slowest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slowest->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_slowest->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_slowest->horizontalHeader()->setStretchLastSection(true);
    m_slowest->setAccessibleName(QStringLiteral("Slowest questions"));
    slowestLabel->setBuddy(m_slowest);
    auto *timesLayout = new QVBoxLayout(times);
    timesLayout->addWidget(m_averageTime);
    timesLayout->addWidget(slowestLabel);
    timesLayout->addWidget(m_slowest, 1);

    auto *attemptsLabel = new QLabel(QStringLiteral("&Attempts:"), this);
    m_attemptModel = new AttemptTableModel(this);
    m_attempts = named(QStringLiteral("tblAttempts"), new QTableView(this));
    m_attempts->setModel(m_attemptModel);
    m_attempts->verticalHeader()->hide();
    m_attempts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_attempts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_attempts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_attempts->horizontalHeader()->setStretchLastSection(true);
    // Sizing the columns from the first rows is enough: every row is formatted alike.
    m_attempts->horizontalHeader()->setResizeContentsPrecision(20);
    m_attempts->setAccessibleName(QStringLiteral("Attempts"));
    attemptsLabel->setBuddy(m_attempts);
    auto *attemptsBox = new QVBoxLayout;
    attemptsBox->addWidget(attemptsLabel);
    attemptsBox->addWidget(m_attempts, 1);

    auto *report = new QWidget(this);
    auto *grid = new QGridLayout(report);
    grid->setContentsMargins(0, 0, 0, 0);
    // A five-column grid: the score chart spans columns 0 to 1 and the section chart 2 to 4;
    // below, the weakest sections take column 0, the times 1 to 2 and the attempts 3 to 4; the top
    // row gets three fifths of the height.
    grid->addWidget(m_scoreView, 0, 0, 1, 2);
    grid->addWidget(m_sectionView, 0, 2, 1, 3);
    grid->addWidget(weakest, 1, 0);
    grid->addWidget(times, 1, 1, 1, 2);
    grid->addLayout(attemptsBox, 1, 3, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);

    // Page 0 is the start page and page 1 the report; showReport switches by these indexes.
    m_pages = named(QStringLiteral("stkPages"), new QStackedWidget(this));
    m_pages->addWidget(start);
    m_pages->addWidget(report);

    // The accessible name drops the mnemonic sign and the ellipsis: "Practise by &Section..."
    // becomes "Practise by Section".
    auto button = [this](const char *name, const QString &caption) {
        auto *b = named(QString::fromLatin1(name), new QPushButton(caption, this));
        b->setAccessibleName(
                QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        return b;
    };
    QPushButton *missed = button("cmdPractiseMissed", QStringLiteral("Practise &Missed Questions"));
    QPushButton *section = button("cmdPractiseSection", QStringLiteral("Practise by &Section..."));
    QPushButton *exportButton = button("cmdExportHistory", QStringLiteral("&Export History..."));
    QPushButton *close = button("cmdClose", QStringLiteral("&Close"));
    // The buttons reach the same functions as the menu items, through this window's manager.
    connect(missed, &QPushButton::clicked, this, [this] { openMissedPractice(manager()); });
    connect(section, &QPushButton::clicked, this, [this] { openSectionPractice(manager()); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportHistory(manager()); });
    connect(close, &QPushButton::clicked, this, [this] { manager().close(windowName()); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(missed);
    buttons->addWidget(section);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_summary);
    layout->addWidget(m_notes);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // Focus starts on the attempts table; tab then goes to the slowest questions and the buttons
    // from left to right.
    m_attempts->setFocus();
    setTabOrder(m_attempts, m_slowest);
    setTabOrder(m_slowest, missed);
    setTabOrder(missed, section);
    setTabOrder(section, exportButton);
    setTabOrder(exportButton, close);
}

void ProgressWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only shows from the program reload the report.
    if (!event->spontaneous())
        reload();
}

void ProgressWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape without modifiers closes the window through the manager by name; any other key goes
    // to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        manager().close(windowName());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::reload()
{
    HistorySession &history = HistorySession::of(manager());
    // saveKept runs before the read, so results kept from an earlier failed save get another write
    // first; the note below appears only if some are still kept afterwards.
    history.saveKept();
    HistoryStore &store = history.store();
    const Error &opened = history.openError();
    QStringList notes;
    if (!history.kept().isEmpty())
        notes << QStringLiteral("History could not be saved. %1 The results of %2 of this "
                                "session are kept until the program ends and are saved as soon as "
                                "the file can be written.")
                         .arg(history.failure().description)
                         .arg(countText(history.kept().size(), QStringLiteral("exam"),
                                 QStringLiteral("exams")));
    // The session's own notes follow the note about unsaved results.
    notes << history.notes;
    // An open error becomes the result of both reads, and the store is not read at all.
    const Result<QList<AttemptRecord>> attempts
            = opened.isError() ? Result<QList<AttemptRecord>>(opened) : store.attempts();
    const Result<QuestionTimes> times
            = opened.isError() ? Result<QuestionTimes>(opened) : store.questionTimes(slowestCount);
    // A read error is put first among the notes; the report is still built, with no attempts, so
    // the start page shows.
    if (!attempts.ok())
        notes.prepend(
                QStringLiteral("History could not be read. %1").arg(attempts.error().description));
    // A failed time read gives empty times, shown as "No question times yet."
    m_report = ProgressReport(attempts.ok() ? attempts.value() : QList<AttemptRecord>(),
            times.ok() ? times.value() : QuestionTimes());
    showNotes(notes);
    showReport();
}

void ProgressWindow::showNotes(const QStringList &notes)
{
    m_notes->setText(notes.join(QStringLiteral("\n")));
    m_notes->setVisible(!notes.isEmpty());
}

void ProgressWindow::showReport()
{
    // With no attempts the start page is selected and the table is emptied, so rows from an
    // earlier reload do not stay.
    if (m_report.isEmpty()) {
        m_summary->setText(QStringLiteral("No exam has been recorded yet."));
        m_pages->setCurrentIndex(0);
        m_attemptModel->setAttempts({});
        return;
    }
    const QList<AttemptRecord> &attempts = m_report.attempts();
    // The report is not empty here, so best points at an attempt; max_element gives the first of
    // equal top scores.
    const auto best = std::max_element(attempts.cbegin(), attempts.cend(),
            [](const AttemptRecord &a, const AttemptRecord &b) { return a.score < b.score; });
    const AttemptRecord &last = attempts.last();
    const auto passes = std::count_if(
            attempts.cbegin(), attempts.cend(), [](const AttemptRecord &a) { return a.passed; });
    // For example: "4 attempts, 2 passed. Latest: <exam name>, 81 (pass). Best: 88."
    m_summary->setText(QStringLiteral("%1, %2 passed. Latest: %3, %4 (%5). Best: %6.")
                               .arg(countText(attempts.size(), QStringLiteral("attempt"),
                                       QStringLiteral("attempts")))
                               .arg(passes)
                               .arg(examName(last.exam))
                               .arg(last.score)
                               .arg(last.passed ? QStringLiteral("pass") : QStringLiteral("fail"))
                               .arg(best->score));
    m_pages->setCurrentIndex(1);
    showScores();
    showSections();
    showWeakest();
    showTimes();
    m_attemptModel->setAttempts(attempts);
    m_attempts->resizeColumnsToContents();
}

void ProgressWindow::showScores()
{
    ScoreChart chart;
    chart.passMark = PassMark;
    QStringList description;
    // Exams 1 to 3 fill chart.exams at index exam - 1; only exams with scores are named in the
    // description.
    for (int exam = 1; exam <= 3; ++exam) {
        const QList<ScorePoint> scores = m_report.scores(exam);
        chart.exams[exam - 1] = scores;
        if (scores.isEmpty())
            continue;
        description << QStringLiteral("%1: %2, latest %3")
                               .arg(examName(exam))
                               .arg(countText(scores.size(), QStringLiteral("attempt"),
                                       QStringLiteral("attempts")))
                               .arg(scores.last().score);
    }
    // Without the module the chart is not drawn, but the accessible description is still set on
    // the error label.
    if (m_charts)
        m_charts->showScores(m_scoreView, chart);
    m_scoreView->setAccessibleDescription(description.join(QStringLiteral("; ")));
}

void ProgressWindow::showSections()
{
    const SectionChart data = m_report.sectionChart();
    QStringList description;
    // percentages.last() is the latest attempt's row, with one entry per charted section and 0
    // where that attempt lacked the section.
    for (int i = 0; i < data.sections.size(); ++i)
        description
                << QStringLiteral("%1: %2 %").arg(data.sections[i]).arg(data.percentages.last()[i]);
    if (m_charts)
        m_charts->showSections(m_sectionView, data);
    m_sectionView->setAccessibleDescription(
            QStringLiteral("Latest attempt: ") + description.join(QStringLiteral("; ")));
}

void ProgressWindow::showWeakest()
{
    // Labels beyond the sections returned are cleared and hidden, so fewer than three sections
    // leave no empty lines.
    const QList<SectionStanding> weakest = m_report.weakestSections(int(m_weakest.size()));
    for (int i = 0; i < m_weakest.size(); ++i) {
        if (i < weakest.size()) {
            const SectionStanding &s = weakest[i];
            m_weakest[i]->setText(QStringLiteral("%1. %2: %3 % correct, %4")
                                          .arg(i + 1)
                                          .arg(s.name)
                                          .arg(s.percentage)
                                          .arg(ProgressReport::trendText(s)));
        } else {
            m_weakest[i]->clear();
        }
        m_weakest[i]->setVisible(i < weakest.size());
    }
}

void ProgressWindow::showTimes()
{
    const QuestionTimes &times = m_report.times();
    // A zero count of timed questions shows a fixed text instead of an average.
    m_averageTime->setText(times.questionsTimed == 0
                    ? QStringLiteral("No question times yet.")
                    : QStringLiteral("Average time per question: %1 (over %2 "
                                     "questions)")
                              .arg(secondsText(times.averageSeconds))
                              .arg(times.questionsTimed));
    QList<QuestionRef> refs;
    for (const QuestionTime &t : times.slowest)
        refs << t.question;
    // The bank is read each time the times are shown; a question whose text is not found gets an
    // empty cell, as QHash::value returns an empty string.
    const BankReader bank;
    const QHash<QuestionRef, QString> texts = bank.questionTexts(refs);
    // Setting the row count drops rows left from an earlier reload; setItem replaces the items in
    // the remaining rows.
    m_slowest->setRowCount(int(times.slowest.size()));
    for (int row = 0; row < times.slowest.size(); ++row) {
        const QuestionTime &t = times.slowest[row];
        QString text = texts.value(t.question).simplified();
        // Texts longer than 90 characters are cut to 88 plus an ellipsis, 89 characters in all.
        if (text.size() > 90)
            text = text.left(88) + QStringLiteral("…");
        const QStringList cells = {examName(t.question.exam), QString::number(t.question.id),
                secondsText(t.averageSeconds), text};
        for (int c = 0; c < cells.size(); ++c)
            m_slowest->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

} // namespace vornpro::progress
