/*
 * Shows the result of one exam and ends the exam cycle. The constructor lays out the controls,
 * scores the exam named by the shared ExamState through runRetryingQuestionBankAction, fills the
 * labels, hidden per-category slots and two grids from that ExamScore, then records the attempt;
 * the result is never recomputed afterwards. Print captures the window as an image, View Wrong
 * Answers swaps this window for the wrong-answer window of the running exam, and Exit, also
 * reached by closing the frame, clears the exam's marks, zeroes the exam fields of ExamState,
 * releases the cycle's windows and brings back Form1.
 */
#include "results/ScoreSheet.h"

#include "platform/Printing.h"
#include "platform/ProgramEmblem.h"
#include "progress/AttemptRecorder.h"
#include "questionbank/ExamTables.h"
#include "questionbank/QuestionBank.h"
#include "questionbank/Statements.h"
#include "results/ResultsLook.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace vornpro {

namespace {

// Background of the result message: green on a pass, pink on a fail, with dark red text over
// either; a sheet that was not scored keeps the default look.
const QColor passBackground(128, 255, 128);
const QColor failBackground(255, 192, 192);
const QColor messageText(192, 0, 0);

// The windows that belong to one exam cycle and go with its Exit.
const char *const examCycleWindows[] = {"Form3", "Form41", "Form42", "Form43", "Form2C", "Form5"};

// Creates a child of parent, which owns and deletes it, carrying the given object name so each
// control keeps a fixed name.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A display-only table: no editing, selection or focus, no headers, rows of fixed height, and a
// vertical scroll bar only once the rows overflow the view.
QTableView *addGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return grid;
}

QStandardItem *readOnlyItem(const QString &text)
{
    // Cells are made non-editable on top of the grid's NoEditTriggers.
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

QString shortTime(const QTime &time)
{
    // The system's time form, without the time zone that the long form carries.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drops every 't' from the format; for a long format such as "HH:mm:ss t" this leaves
    // "HH:mm:ss ", and trimming gives "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

ScoreSheet::ScoreSheet(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Score Sheet"));
    setWindowState(Qt::WindowMaximized);
    useLightGreyBackground(this);
    // Controls come first: showResult, two steps on, writes into every label and grid created
    // here.
    buildControls();
    // Each attempt stores its score in m_result and hands its error back, so whichever attempt ran
    // last leaves its result in m_result for showResult.
    runRetryingQuestionBankAction([this] {
        m_result = scoreExam(examState());
        return m_result.error;
    });
    showResult();
    // The attempt is recorded with the same result the sheet shows, including one that could not
    // be scored.
    progress::recordExamAttempt(examState(), m_result);
}

void ScoreSheet::buildControls()
{
    auto *picture = addLabel(this, "Picture1");
    picture->setPixmap(programEmblem(72));

    m_title = addLabel(this, "lblExamTitle");
    QLabel *title = m_title;
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto *top = new QGridLayout;
    // Emblem and title share cell (0,0): the emblem sits at the left edge while the centred title
    // spans the whole row, so both stand on one line.
    top->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(title, 0, 0);

    // The name spans columns 1 and 2, date and time sit side by side in those columns, and column
    // 3 takes all spare width so the facts stay packed to the left.
    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(16);
    facts->addWidget(addLabel(this, "Label4", QStringLiteral("Name")), 0, 0);
    m_candidateName = addLabel(this, "lblCandName");
    // The name is shown as typed, markup included.
    m_candidateName->setTextFormat(Qt::PlainText);
    facts->addWidget(m_candidateName, 0, 1, 1, 2);
    facts->addWidget(addLabel(this, "lblDate", QStringLiteral("Date")), 1, 0);
    m_examDate = addLabel(this, "lblExamDate");
    m_examTime = addLabel(this, "lblExamTime");
    facts->addWidget(m_examDate, 1, 1);
    facts->addWidget(m_examTime, 1, 2);
    facts->addWidget(addLabel(this, "lblPassingScore", QStringLiteral("Pass Score:")), 2, 0);
    m_passScore = addLabel(this, "lblPassScore");
    facts->addWidget(m_passScore, 2, 1);
    facts->addWidget(addLabel(this, "lblYourScore", QStringLiteral("Your Score:")), 3, 0);
    m_scoreObtained = addLabel(this, "lblScoreObtained");
    facts->addWidget(m_scoreObtained, 3, 1);
    facts->setColumnStretch(3, 1);

    m_resultMessage = addLabel(this, "Label1");
    m_resultMessage->setFrameShape(QFrame::Box);
    m_resultMessage->setAlignment(Qt::AlignCenter);
    m_resultMessage->setMinimumHeight(40);
    // The message fills its own background so that the pass or fail colour set in showResult shows
    // inside the box.
    m_resultMessage->setAutoFillBackground(true);
    QFont messageFont = m_resultMessage->font();
    messageFont.setPointSizeF(messageFont.pointSizeF() * 1.4);
    messageFont.setBold(true);
    m_resultMessage->setFont(messageFont);

    m_notes = addLabel(this, "lblScoreNote");
    m_notes->setTextFormat(Qt::PlainText); // the notes quote category names of the content
    m_notes->setWordWrap(true);
    // Hidden until showResult has an error note or scoring notes to put in it.
    m_notes->hide();

    m_categories = addGrid(this, "DBGrid1");
    m_percentages = addGrid(this, "DBGrid2");
    auto *sections = new QGridLayout;
    sections->addWidget(
            addLabel(this, "Label2", QStringLiteral("S e c t i o n w i s e  S c o r i n g")), 0, 0);
    sections->addWidget(addLabel(this, "Label3", QStringLiteral("% Correct")), 0, 1);
    sections->addWidget(m_categories, 1, 0);
    sections->addWidget(m_percentages, 1, 1);
    // Category names get three parts of the width for each part the percentages get.
    sections->setColumnStretch(0, 3);
    sections->setColumnStretch(1, 1);

    auto *advice = addLabel(this, "Label5",
            QStringLiteral("Improve your weak areas, and try the tests again "
                           "until you get all the questions correct."));
    advice->setWordWrap(true);

    auto *content = new QVBoxLayout;
    content->addLayout(facts);
    content->addWidget(m_resultMessage);
    content->addWidget(m_notes);
    // The section grids take all spare height of the content column.
    content->addLayout(sections, 1);
    content->addWidget(advice);

    auto *buttons = new QVBoxLayout;
    auto *print = addButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *answers = addButton(this, "CmdAnswers", QStringLiteral("&View Wrong Answers"));
    auto *exit = addButton(this, "CmdExit", QStringLiteral("&Exit "));
    buttons->addWidget(print);
    buttons->addWidget(answers);
    buttons->addWidget(exit);
    buttons->addStretch();
    connect(print, &QPushButton::clicked, this, &ScoreSheet::printSheet);
    connect(answers, &QPushButton::clicked, this, &ScoreSheet::viewWrongAnswers);
    connect(exit, &QPushButton::clicked, this, &ScoreSheet::exitExam);

    auto *body = new QHBoxLayout;
    body->addLayout(content, 1);
    body->addLayout(buttons);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(body, 1);

    // The three per-category arrays the sheet keeps as hidden labels, one slot per category.
    const auto hiddenSlot = [this](const char *array, int i) {
        auto *slot = new QLabel(this);
        // Each slot is named after its array and index, for example "Lbl_score(0)", and stays
        // hidden; showResult writes category i into slot i of each array.
        slot->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
        slot->hide();
        return slot;
    };
    // MaxScoredCategories slots per array; showResult indexes them by category, so it relies on
    // the result carrying no more categories than that.
    for (int i = 0; i < MaxScoredCategories; ++i) {
        m_totals << hiddenSlot("Lbl_sc_totals", i);
        m_correct << hiddenSlot("Lbl_score_correct", i);
        m_percentSlots << hiddenSlot("Lbl_score", i);
    }
}

void ScoreSheet::showResult()
{
    m_candidateName->setText(examState().CandidateName);
    // Date and time come from the clock when the sheet is built, not from the exam itself.
    m_examDate->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    m_examTime->setText(shortTime(QTime::currentTime()));
    m_title->setText(QStringLiteral("TALVO VORN Practice Exam"));

    if (m_result.scored) {
        // Both scores read out of 1000; a score of 750 shows as "750/1000".
        m_scoreObtained->setText(QStringLiteral("%1/1000").arg(m_result.score));
        m_passScore->setText(QStringLiteral("%1/1000").arg(examState().PassScore));
        m_resultMessage->setText(m_result.passed ? QStringLiteral("Congratulations!")
                                                 : QStringLiteral("Sorry, please try again!"));
        QPalette palette = m_resultMessage->palette();
        palette.setColor(QPalette::Window, m_result.passed ? passBackground : failBackground);
        palette.setColor(QPalette::WindowText, messageText);
        m_resultMessage->setPalette(palette);
    } else if (m_result.error.isError()) {
        m_notes->setText(QStringLiteral("This exam could not be scored: the question bank "
                                        "cannot be read."));
        m_notes->show();
    }
    // Scoring notes, one per line, replace that error note when both are present.
    if (!m_result.notes.isEmpty()) {
        m_notes->setText(m_result.notes.join(QLatin1Char('\n')));
        m_notes->show();
    }

    for (int i = 0; i < m_result.categories.size(); ++i) {
        m_totals[i]->setText(QString::number(m_result.categories[i].total));
        m_correct[i]->setText(QString::number(m_result.categories[i].correct));
        m_percentSlots[i]->setText(QString::number(m_result.categories[i].percentage));
    }

    // Each model is parented to its grid, which deletes it; its header labels stay invisible
    // because addGrid hid the headers.
    auto *categories = new QStandardItemModel(0, 2, m_categories);
    categories->setHorizontalHeaderLabels({QStringLiteral("sl_no"), QStringLiteral("cat_desc")});
    for (const CategoryRow &row : std::as_const(m_result.categoryRows))
        categories->appendRow({readOnlyItem(row.serialNumber), readOnlyItem(row.description)});
    m_categories->setModel(categories);
    // Serial numbers take their text's width, descriptions the rest.
    m_categories->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_categories->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *percentages = new QStandardItemModel(0, 2, m_percentages);
    percentages->setHorizontalHeaderLabels(
            {QStringLiteral("Cat_correct"), QStringLiteral("cat_scores")});
    for (const CategoryScoreRow &row : std::as_const(m_result.categoryScoreRows))
        percentages->appendRow({readOnlyItem(row.percentCorrect), readOnlyItem(row.percentage)});
    m_percentages->setModel(percentages);
    // Only the percentage column shows; the percent-correct column is loaded but hidden.
    m_percentages->setColumnHidden(0, true);
    m_percentages->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void ScoreSheet::printSheet()
{
    // Prints an image of the whole window and reports how printing went.
    reportPrintOutcome(printWindowImage(this, QStringLiteral("Score Sheet")));
}

void ScoreSheet::viewWrongAnswers()
{
    // runningExam 0 means no exam is running, so nothing changes; otherwise exam 2, for example,
    // opens Form42, the name registered for that wrong-answer layout.
    const int exam = runningExam();
    if (exam == 0)
        return;
    // Hidden, not released, so coming back through Score Report shows this same result.
    manager().hide(windowName());
    manager().show(QStringLiteral("Form4%1").arg(exam));
}

void ScoreSheet::exitExam()
{
    // The sheet read its rows whole when it was created and holds no connection of its own.
    ExamState &state = examState();
    // With no valid tables for ExamMode there are no marks to clear and the reset is skipped.
    if (const ExamTables exam = examTables(state.ExamMode); exam.isValid()) {
        const auto resetMarks = [&exam]() -> Error {
            // Opens a connection of its own on each run of the action.
            QuestionBankConnection bank;
            // A question bank that is gone holds no marks to clear.
            if (bank.error().code == ErrorCode::DatabaseFileNotFound)
                return {};
            const Error failure
                    = bank.isOpen() ? statements::resetMarks(bank.database(), exam) : bank.error();
            if (failure.isError())
                return {failure.code,
                        QStringLiteral("The marks of this exam could not be "
                                       "cleared. %1")
                                .arg(failure.description)};
            return {};
        };
        // The cycle ends whatever the outcome: the candidate must get back to the main window.
        runRetryingQuestionBankAction(resetMarks);
    }
    // The exam fields are cleared only after the reset, whose tables were taken from ExamMode
    // above.
    state.QuestionNumber = 0;
    state.WrongAnswerExam = 0;
    state.ExamMode = 0;

    WindowManager &windows = manager();
    // Form211 goes with the cycle windows, this sheet among them; Form1 is shown last.
    windows.release(QStringLiteral("Form211"));
    for (const char *name : examCycleWindows)
        windows.release(QString::fromLatin1(name));
    windows.show(QStringLiteral("Form1"));
}

void ScoreSheet::frameCloseRequested()
{
    exitExam();
}

} // namespace vornpro
