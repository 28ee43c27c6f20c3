/*
 * Pages through the questions of one exam that were answered wrongly. A WrongAnswerWindowLayout
 * supplies what differs between Form41, Form42 and Form43: window name, exam number, caption and
 * control names. The constructor builds the controls, writes the exam number into the shared
 * ExamState, reads the wrong-answer rows into m_source once and shows the first; Previous and Next
 * move the row, clamped at the ends, then set the shared ExhibitFile and the Exhibit button before
 * refreshing the controls. Score Report and closing the frame hide the window and show Form3
 * again, so the current row survives.
 */
#include "results/WrongAnswerWindow.h"

#include "exam/ExamReturn.h"
#include "platform/Printing.h"
#include "questionbank/ExamTables.h"
#include "questionbank/Statements.h"
#include "results/ResultsLook.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vornpro {

namespace {

// Columns of the wrong-answer statement, by position: key and marks share their names.
enum Column {
    // The four key marks start at column 1, the answers at 6 and the candidate's marks at 12; the
    // loops add k from 0 to 3, so k = 2 reads key 3, answer 8 and mark 14.
    KeyMark1 = 1,
    Question = 5,
    Answer1 = 6,
    Explanation = 10,
    Diagram = 11,
    YourMark1 = 12,
    CategoryDescription = 16,
};

// Index k names the controls of choice k + 1.
const char *const keyBoxNames[] = {"Chk1", "chk2", "ch3", "Ch4"};
const char *const answerBoxNames[] = {"Text2", "Text3", "Text4", "Text5"};

QPlainTextEdit *addText(QWidget *parent, const char *name)
{
    auto *text = new QPlainTextEdit(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setReadOnly(true);
    // Read-only text with a scroll bar that is always shown.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

QCheckBox *addMark(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The mark shows checked or unchecked but ignores clicks and keys.
    makeDisplayOnly(box);
    return box;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // A default QColor is invalid, so without a colour the label keeps its inherited text colour.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

const std::array<WrongAnswerWindowLayout, 3> &wrongAnswerWindowLayouts()
{
    // Static, so the layouts live for the whole program and the registered factories may hold
    // references to them; whatever order the box names come in, box k always shows the candidate's
    // mark k + 1.
    static const std::array<WrongAnswerWindowLayout, 3> layouts = {{
            {"Form41", 1, "Exam #1 wrong answers", "LblYourChoice", "Your Choice(s):", "Label2",
                    "Label3",
                    {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3", "ChkYourChoice4"}},
            {"Form42", 2, "Exam #2 wrong answers", "Label2", "Your Choice", "Label3", "Label4",
                    {"ChkYourChoice1", "Check3", "Check2", "Check1"}},
            {"Form43", 3, "Exam #3 wrong answers", "Label2", "Your Choice", "Label3", "Label4",
                    {"ChkYourChoice1", "Check1", "Check2", "Check3"}},
    }};
    return layouts;
}

WrongAnswerWindow::WrongAnswerWindow(const WrongAnswerWindowLayout &layout, QWidget *parent)
    : QWidget(parent)
{
    setWindowState(Qt::WindowMaximized);
    useLightGreyBackground(this);
    buildControls(layout);

    // Written at creation only; hiding and showing the window again leaves this exam number as it
    // was set here.
    examState().WrongAnswerExam = layout.exam;
    setWindowTitle(QString::fromLatin1(layout.caption));
    Error failure = m_source.error();
    // A source that already carries an error is not refreshed; either failure is reported and the
    // window still opens.
    if (!failure.isError())
        failure = m_source.refresh(statements::wrongAnswerReviewStatement(examTables(layout.exam)));
    if (failure.isError())
        reportQuestionBankError(failure);
    showCurrentRow();
    // At opening the button stands whatever the first row holds; the moves decide it from then on.
    m_exhibit->show();
}

void WrongAnswerWindow::buildControls(const WrongAnswerWindowLayout &layout)
{
    auto *heading
            = addLabel(this, "lblAnsEspl", QStringLiteral("Correct Answers With Explanations"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // A button placed in the heading's cell, pinned to the right; clicking it runs openExhibit.
    m_exhibit = addButton(this, "Picture1", QStringLiteral("E x h i b i t"));
    connect(m_exhibit, &QPushButton::clicked, this, &WrongAnswerWindow::openExhibit);

    auto *top = new QGridLayout;
    top->addWidget(heading, 0, 0);
    top->addWidget(m_exhibit, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_question = addText(this, "Text1");

    auto *answers = new QGridLayout;
    answers->addWidget(
            addLabel(this, "LblCorrect", QStringLiteral("Correct Choice(s):"), QColor(0, 128, 0)),
            0, 0, 1, 2);
    // Name, text and red colour of the your-choice label come from the layout; the green
    // correct-choice label spans the first two columns.
    answers->addWidget(addLabel(this, layout.yourChoiceLabelName,
                               QString::fromLatin1(layout.yourChoiceLabelText), QColor(255, 0, 0)),
            0, 2, Qt::AlignRight);
    // Four rows, one per choice: key mark, answer text, then the candidate's mark at the right.
    for (int k = 0; k < 4; ++k) {
        m_key[k] = addMark(this, keyBoxNames[k]);
        m_answers[k] = addText(this, answerBoxNames[k]);
        m_yourChoice[k] = addMark(this, layout.yourChoiceBoxNames[k]);
        answers->addWidget(m_key[k], k + 1, 0);
        answers->addWidget(m_answers[k], k + 1, 1);
        answers->addWidget(m_yourChoice[k], k + 1, 2, Qt::AlignRight);
    }
    // The answer texts take all spare width.
    answers->setColumnStretch(1, 1);

    m_explanation = addText(this, "Text6");
    m_category = new QLineEdit(this);
    m_category->setObjectName(QStringLiteral("Text7"));
    m_category->setReadOnly(true);
    auto *details = new QGridLayout;
    details->addWidget(addLabel(this, layout.explanationLabelName, QStringLiteral("Explanation:")),
            0, 0, Qt::AlignTop);
    details->addWidget(m_explanation, 0, 1);
    details->addWidget(addLabel(this, layout.categoryLabelName, QStringLiteral("Category:")), 1, 0);
    details->addWidget(m_category, 1, 1);

    auto *content = new QVBoxLayout;
    // Question, answers and details share the height 2 : 3 : 2.
    content->addWidget(m_question, 2);
    content->addLayout(answers, 3);
    content->addLayout(details, 2);

    auto *buttons = new QVBoxLayout;
    auto *previous = addButton(this, "cmdPrevQ", QStringLiteral("&Previous Question"));
    auto *next = addButton(this, "cmdNextQ", QStringLiteral("&Next Question"));
    auto *print = addButton(this, "cmdPrintQ", QStringLiteral("&Print Question"));
    auto *scoreReport = addButton(this, "cmdScoreRep", QStringLiteral("&Score Report"));
    for (QPushButton *b : {previous, next, print, scoreReport})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(previous, &QPushButton::clicked, this, &WrongAnswerWindow::previousQuestion);
    connect(next, &QPushButton::clicked, this, &WrongAnswerWindow::nextQuestion);
    connect(print, &QPushButton::clicked, this, &WrongAnswerWindow::printQuestion);
    connect(scoreReport, &QPushButton::clicked, this, &WrongAnswerWindow::scoreReport);

    auto *body = new QHBoxLayout;
    body->addLayout(content, 1);
    body->addLayout(buttons);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(body, 1);
}

void WrongAnswerWindow::showCurrentRow()
{
    m_question->setPlainText(m_source.field(Question).toString());
    for (int k = 0; k < 4; ++k) {
        m_answers[k]->setPlainText(m_source.field(Answer1 + k).toString());
        // A mark counts as set when its integer value is not zero.
        m_key[k]->setChecked(m_source.field(KeyMark1 + k).toInt() != 0);
        m_yourChoice[k]->setChecked(m_source.field(YourMark1 + k).toInt() != 0);
    }
    m_explanation->setPlainText(m_source.field(Explanation).toString());
    m_category->setText(m_source.field(CategoryDescription).toString());
}

void WrongAnswerWindow::updateExhibitButton()
{
    // Stores the current row's diagram in the shared ExhibitFile and shows Exhibit only when that
    // name is not empty.
    examState().ExhibitFile = m_source.field(Diagram).toString();
    m_exhibit->setVisible(!examState().ExhibitFile.isEmpty());
}

void WrongAnswerWindow::nextQuestion()
{
    // With no rows nothing moves and the controls keep what the constructor put there.
    if (m_source.rowCount() == 0)
        return;
    m_source.moveNext();
    // Moving past the last row steps back onto it, so Next on the last question shows it again.
    if (m_source.isEof())
        m_source.moveLast();
    updateExhibitButton();
    showCurrentRow();
}

void WrongAnswerWindow::previousQuestion()
{
    if (m_source.rowCount() == 0)
        return;
    m_source.movePrevious();
    // Moving before the first row steps back onto it, so Previous on the first question shows it
    // again.
    if (m_source.isBof())
        m_source.moveFirst();
    updateExhibitButton();
    showCurrentRow();
}

void WrongAnswerWindow::openExhibit()
{
    // Without a current row there is no diagram to open; otherwise this window's name goes along
    // with the diagram.
    if (!m_source.hasCurrent())
        return;
    vornpro::openExhibit(manager(), m_source.field(Diagram).toString(), windowName());
}

void WrongAnswerWindow::printQuestion()
{
    // Prints an image of the whole window and reports how printing went.
    reportPrintOutcome(printWindowImage(this, QStringLiteral("Wrong Answer")));
}

void WrongAnswerWindow::scoreReport()
{
    // Hidden, not released, so the current row is kept for the next visit.
    manager().hide(windowName());
    manager().show(QStringLiteral("Form3"));
}

void WrongAnswerWindow::frameCloseRequested()
{
    scoreReport();
}

} // namespace vornpro
