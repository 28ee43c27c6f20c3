/*
 * Shows a practice round on screen. startMissed or startSections opens fresh bank and history
 * sources and picks the questions, then begin hands them to a PracticeSession that this window
 * drives. Answer clicks and keys go to the session through toggleAnswer, and the window redraws
 * the marks from the session instead of keeping its own copy. Check or Enter makes checkOrNext
 * alternate between showChecked and showQuestion until the session finishes. A stacked widget
 * switches between the question page and a message page used for errors, empty schedules and the
 * round's summary.
 */
#include "progress/PracticeWindow.h"

#include "exam/ApplyAnswerStyle.h"
#include "exam/ExamWindow.h"
#include "platform/Pictures.h"
#include "progress/BankReader.h"
#include "progress/HistoryStore.h"
#include "progress/PracticeSelection.h"
#include "progress/ProgressReport.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vornpro::progress {

namespace {

// This colour is used for correct-answer labels and for the verdict after a right answer.
const QString rightColour = QStringLiteral("#1a7f37");
const QString wrongColour = QStringLiteral("#b00020");

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template<class T>
T *named(const QString &name, T *widget)
{
    widget->setObjectName(name);
    return widget;
}

// 1 gives A and 4 gives D. Callers pass only 1 to 4.
QString letter(int k)
{
    return QString(QChar(u'A' + k - 1));
}

// Turns a key into a sentence. A key marking A, C and D gives "The correct answers are A, C and
// D."; a key marking only B gives "The correct answer is B."
QString keyText(const AnswerMarks &key)
{
    QStringList letters;
    for (int k = 1; k <= 4; ++k) {
        if (key[k - 1])
            letters << letter(k);
    }
    if (letters.isEmpty())
        return QStringLiteral("No answer is correct.");
    if (letters.size() == 1)
        return QStringLiteral("The correct answer is %1.").arg(letters.first());
    const QString lastLetter = letters.takeLast();
    return QStringLiteral("The correct answers are %1 and %2.")
            .arg(letters.join(QStringLiteral(", ")), lastLetter);
}

// Tab moves focus on to the next control instead of staying inside the text box.
QPlainTextEdit *readOnlyText(const QString &name, QWidget *parent)
{
    auto *edit = named(name, new QPlainTextEdit(parent));
    edit->setReadOnly(true);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

// The clock supplies today's date for opening the store and picking due cards, and each session
// gets a copy of it.
PracticeWindow::PracticeWindow(Clock clock)
    : m_clock(std::move(clock))
{
    setWindowTitle(QStringLiteral("Practice"));
    setMinimumSize(720, 540);
    resize(1100, 720);
    buildControls();
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::buildControls()
{
    // Ticks once a second into clockTick. It runs only while a timed round is on.
    m_timer = named(QStringLiteral("Timer1"), new QTimer(this));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PracticeWindow::clockTick);

    m_heading = named(QStringLiteral("lblHeading"), new QLabel(this));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    m_heading->setFont(headingFont);
    m_position = named(QStringLiteral("lblPosition"), new QLabel(this));
    m_box = named(QStringLiteral("lblBox"), new QLabel(this));
    m_clockLabel = named(QStringLiteral("lblClock"), new QLabel(this));
    m_clockLabel->setFrameShape(QFrame::Box);
    auto *top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addStretch();
    top->addWidget(m_position);
    top->addSpacing(16);
    top->addWidget(m_box);
    top->addSpacing(16);
    top->addWidget(m_clockLabel);

    auto *page = new QWidget(this);
    auto *questionLabel = new QLabel(QStringLiteral("&Question:"), page);
    m_question = readOnlyText(QStringLiteral("txtQuestion"), page);
    m_question->setFont(questionFont());
    m_question->setAccessibleName(QStringLiteral("Question"));
    questionLabel->setBuddy(m_question);

    auto *answers = new QGridLayout;
    answers->setColumnStretch(2, 1);
    // Each answer row has a radio button and a check box in the same grid cell. showQuestion shows
    // only one of them, depending on whether the question takes one answer or several.
    for (int k = 1; k <= 4; ++k) {
        auto *option
                = named(QStringLiteral("optAnswer%1").arg(k), new QRadioButton(letter(k), page));
        auto *check = named(QStringLiteral("chkAnswer%1").arg(k), new QCheckBox(letter(k), page));
        auto *answer = named(QStringLiteral("lblAnswer%1").arg(k), new QLabel(page));
        auto *key = named(QStringLiteral("lblKey%1").arg(k), new QLabel(page));
        for (QAbstractButton *b :
                {static_cast<QAbstractButton *>(option), static_cast<QAbstractButton *>(check)}) {
            b->setAccessibleName(QStringLiteral("Answer %1").arg(letter(k)));
            b->setToolTip(QStringLiteral("Key %1 or %2").arg(k).arg(letter(k)));
            // Both buttons go through toggleAnswer. It ignores clicks outside Answering, then
            // rewrites both button sets from the session's marks, so the widgets never drift from
            // the session.
            connect(b, &QAbstractButton::clicked, this, [this, k] { toggleAnswer(k); });
        }
        answer->setWordWrap(true);
        answer->setTextFormat(Qt::PlainText);
        answer->setFont(questionFont());
        answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
        key->setTextFormat(Qt::PlainText);
        answers->addWidget(option, k - 1, 0, Qt::AlignTop);
        answers->addWidget(check, k - 1, 0, Qt::AlignTop);
        answers->addWidget(key, k - 1, 1, Qt::AlignTop);
        answers->addWidget(answer, k - 1, 2);
        m_options[k - 1] = option;
        m_checks[k - 1] = check;
        m_answers[k - 1] = answer;
        m_keys[k - 1] = key;
    }

    m_verdict = named(QStringLiteral("lblVerdict"), new QLabel(page));
    m_verdict->setTextFormat(Qt::PlainText);
    QFont verdictFont = m_verdict->font();
    verdictFont.setBold(true);
    m_verdict->setFont(verdictFont);
    m_explanationLabel = new QLabel(QStringLiteral("Ex&planation:"), page);
    m_explanation = readOnlyText(QStringLiteral("txtExplanation"), page);
    m_explanation->setAccessibleName(QStringLiteral("Explanation"));
    m_explanationLabel->setBuddy(m_explanation);
    // Created without a parent; setWidget hands it to the scroll area.
    m_exhibit = named(QStringLiteral("picExhibit"), new QLabel);
    m_exhibit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_exhibit->setAccessibleName(QStringLiteral("Exhibit"));
    m_exhibitArea = named(QStringLiteral("scrExhibit"), new QScrollArea(page));
    m_exhibitArea->setWidget(m_exhibit);
    m_exhibitArea->setWidgetResizable(false);
    m_exhibitArea->setAccessibleName(QStringLiteral("Exhibit"));
    // Stays hidden until Show Exhibit is pressed for a question that has an exhibit.
    m_exhibitArea->hide();
    m_note = named(QStringLiteral("lblNote"), new QLabel(page));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setStyleSheet(QStringLiteral("color: #8a0000;"));
    m_note->hide();
    auto *hint = named(QStringLiteral("lblHint"),
            new QLabel(QStringLiteral("Keys 1 to 4 or A to D mark the answers; Enter "
                                      "checks, and Enter again goes on."),
                    page));
    hint->setStyleSheet(QStringLiteral("color: palette(mid);"));

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(questionLabel);
    pageLayout->addWidget(m_question, 3);
    pageLayout->addLayout(answers);
    pageLayout->addWidget(m_verdict);
    pageLayout->addWidget(m_explanationLabel);
    pageLayout->addWidget(m_explanation, 2);
    pageLayout->addWidget(m_exhibitArea, 3);
    pageLayout->addWidget(m_note);
    pageLayout->addWidget(hint);

    m_message = named(QStringLiteral("lblMessage"), new QLabel(this));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // Index 0 is the question page and index 1 the message label. showQuestion and showMessage
    // switch between them.
    m_pages = named(QStringLiteral("stkPages"), new QStackedWidget(this));
    m_pages->addWidget(page);
    m_pages->addWidget(m_message);

    m_check = named(QStringLiteral("cmdCheck"), new QPushButton(QStringLiteral("&Check"), this));
    m_exhibitButton = named(
            QStringLiteral("cmdExhibit"), new QPushButton(QStringLiteral("Show E&xhibit"), this));
    auto *close
            = named(QStringLiteral("cmdClose"), new QPushButton(QStringLiteral("Cl&ose"), this));
    m_check->setAccessibleName(QStringLiteral("Check"));
    m_exhibitButton->setAccessibleName(QStringLiteral("Exhibit"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(m_check, &QPushButton::clicked, this, &PracticeWindow::checkOrNext);
    connect(m_exhibitButton, &QPushButton::clicked, this, &PracticeWindow::toggleExhibit);
    connect(close, &QPushButton::clicked, this, [this] { manager().close(windowName()); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_exhibitButton);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // The answer keys work wherever the focus is in the window.
    for (int k = 1; k <= 4; ++k) {
        // Qt::Key_0 + k gives the digit keys 1 to 4, and letter(k) gives A to D.
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_0 + k), QKeySequence(letter(k))}) {
            auto *shortcut = new QShortcut(keys, this);
            connect(shortcut, &QShortcut::activated, this, [this, k] { toggleAnswer(k); });
        }
    }
    // Both the main Return key and the keypad Enter check or go on.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &PracticeWindow::checkOrNext);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { manager().close(windowName()); });

    m_question->setFocus();
    // Chains each row's radio button and check box in turn. The comparison with previous skips
    // linking the first radio button to itself.
    setTabOrder(m_question, m_options[0]);
    QWidget *previous = m_options[0];
    for (int k = 0; k < 4; ++k) {
        for (QWidget *w :
                {static_cast<QWidget *>(m_options[k]), static_cast<QWidget *>(m_checks[k])}) {
            if (w != previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, m_explanation);
    setTabOrder(m_explanation, m_check);
    setTabOrder(m_check, m_exhibitButton);
    setTabOrder(m_exhibitButton, close);
    // The window starts on an empty message page, with Check and Exhibit hidden, until a start
    // call fills it.
    showMessage(QString());
}

bool PracticeWindow::openSources()
{
    // The session holds references to the bank and the store, so it is dropped before they are
    // replaced below.
    m_session.reset();
    m_timer->stop();
    m_storeNote.clear();
    // Each start call opens new readers, so every round reads the files as they stand now.
    m_bank = std::make_unique<BankReader>();
    m_store = std::make_unique<HistoryStore>();
    // A history that cannot be opened does not stop the round. The note is shown under each
    // question and in the summary instead.
    if (Error e = m_store->open(m_clock().date()); e.isError())
        m_storeNote = QStringLiteral("Your answers cannot be kept: %1").arg(e.description);
    // Without the bank there is nothing to practise, so the round stops here.
    if (!m_bank->isOpen()) {
        showMessage(m_bank->error().description.toHtmlEscaped());
        return false;
    }
    return true;
}

void PracticeWindow::startMissed()
{
    setWindowTitle(QStringLiteral("Practise Missed Questions"));
    m_heading->setText(QStringLiteral("Missed questions"));
    if (!openSources())
        return;
    // A missed round needs the schedule, so it cannot go ahead without the history file.
    if (!m_store->isOpen()) {
        showMessage(QStringLiteral("The practice schedule cannot be read. %1")
                            .arg(m_storeNote.toHtmlEscaped()));
        return;
    }
    const Result<QList<ScheduleCard>> cards = m_store->scheduleCards();
    if (!cards.ok()) {
        showMessage(cards.error().description.toHtmlEscaped());
        return;
    }
    const QDate today = m_clock().date();
    const QList<QuestionRef> due = PracticeSelection::dueQuestions(cards.value(), today);
    // When nothing is due, the earliest due day among cards that are not retired is when to come
    // back. With no such card, the message says there is nothing to practise at all.
    if (due.isEmpty()) {
        QDate next;
        for (const ScheduleCard &card : cards.value()) {
            if (!card.retired && (!next.isValid() || card.due < next))
                next = card.due;
        }
        showMessage(next.isValid()
                        ? QStringLiteral("<h2>Nothing is due today</h2><p>Your next missed "
                                         "questions come due on %1.</p>")
                                  .arg(QLocale::system().toString(next, QLocale::LongFormat))
                        : QStringLiteral("<h2>No missed questions to practise</h2><p>Every "
                                         "question you miss in an exam comes here and returns "
                                         "after 1, 2, 4, 8 and 16 days while you answer it "
                                         "right, until you know it.</p>"));
        return;
    }
    // Missed rounds are never timed.
    begin(PracticeKind::Missed, due, cards.value(), 0);
}

void PracticeWindow::startSections(const QSet<int> &categories, int count, int timeLimitSeconds)
{
    setWindowTitle(QStringLiteral("Practise by Section"));
    m_heading->setText(QStringLiteral("Practice by section"));
    if (!openSources())
        return;
    const Result<QList<SectionQuestion>> questions = m_bank->sectionQuestions();
    if (!questions.ok()) {
        showMessage(questions.error().description.toHtmlEscaped());
        return;
    }
    QHash<QuestionRef, QuestionHistory> histories;
    QList<ScheduleCard> cards;
    // Failing reads are ignored here. Every question then counts as never seen, and no existing
    // card is passed on.
    if (m_store->isOpen()) {
        if (auto h = m_store->questionHistories(); h.ok())
            histories = h.value();
        if (auto c = m_store->scheduleCards(); c.ok())
            cards = c.value();
    }
    const QList<QuestionRef> chosen
            = PracticeSelection::sectionQuestions(questions.value(), categories, histories, count);
    // This also happens when no category matches or count is zero or less.
    if (chosen.isEmpty()) {
        showMessage(QStringLiteral("<h2>No questions</h2><p>The chosen sections have no "
                                   "questions in the question bank.</p>"));
        return;
    }
    begin(PracticeKind::Section, chosen, cards, timeLimitSeconds);
}

void PracticeWindow::begin(PracticeKind kind, QList<QuestionRef> questions,
        const QList<ScheduleCard> &cards, int timeLimitSeconds)
{
    // The session is tied to this window's current m_store and m_bank.
    m_session = std::make_unique<PracticeSession>(
            *m_store, *m_bank, m_clock, kind, std::move(questions), cards, timeLimitSeconds);
    m_session->start();
    // start() has skipped every question the bank no longer holds, so an immediate Finished means
    // none were left.
    if (m_session->state() == PracticeSession::State::Finished) {
        showMessage(QStringLiteral("<h2>No questions</h2><p>The questions to practise are no "
                                   "longer in the question bank.</p>"));
        return;
    }
    showClock();
    if (m_session->isTimed())
        m_timer->start();
    showQuestion();
}

void PracticeWindow::showQuestion()
{
    const PracticeQuestion &q = m_session->current();
    m_pages->setCurrentIndex(0);
    // For example, "Question 2 of 10 (exam #3, ID 41)". The total leaves out questions skipped so
    // far.
    m_position->setText(QStringLiteral("Question %1 of %2 (exam #%3, ID %4)")
                                .arg(m_session->number())
                                .arg(m_session->count())
                                .arg(q.ref.exam)
                                .arg(q.ref.id));
    const ScheduleCard *card = m_session->card();
    // A retired card or a question with no card shows no box.
    m_box->setText(
            card && !card->retired ? QStringLiteral("Box %1 of 5").arg(card->box) : QString());
    m_question->setPlainText(q.question);
    for (int k = 1; k <= 4; ++k) {
        m_answers[k - 1]->setText(q.answers[k - 1]);
        m_options[k - 1]->setAccessibleDescription(q.answers[k - 1]);
        m_checks[k - 1]->setAccessibleDescription(q.answers[k - 1]);
        // Exactly one of the two button sets is visible. Both are re-enabled after showChecked
        // disabled them.
        m_options[k - 1]->setVisible(q.isSingleAnswer());
        m_checks[k - 1]->setVisible(!q.isSingleAnswer());
        m_options[k - 1]->setEnabled(true);
        m_checks[k - 1]->setEnabled(true);
        m_keys[k - 1]->clear();
        m_answers[k - 1]->setStyleSheet(QString());
    }
    showMarks();
    m_verdict->clear();
    m_explanationLabel->hide();
    m_explanation->hide();
    m_explanation->clear();
    m_exhibitArea->hide();
    m_exhibitButton->setText(QStringLiteral("Show E&xhibit"));
    // The button is enabled only when the exhibit name is not blank.
    m_exhibitButton->setEnabled(!q.exhibit.trimmed().isEmpty());
    m_exhibitButton->show();
    m_check->setText(QStringLiteral("&Check"));
    m_check->show();
    // The store note persists across questions until a new start call clears it.
    m_note->setText(m_storeNote);
    m_note->setVisible(!m_storeNote.isEmpty());
}

void PracticeWindow::showMarks()
{
    const AnswerMarks &marks = m_session->marks();
    // Both sets are written, so the hidden set stays in step if the next question switches kind.
    for (int k = 0; k < 4; ++k) {
        setOptionSelected(m_options[k], marks[k]);
        m_checks[k]->setChecked(marks[k]);
    }
}

void PracticeWindow::showChecked()
{
    const PracticeQuestion &q = m_session->current();
    const AnswerMarks &marks = m_session->marks();
    // Key answers get a green background and a green tick. A wrongly marked answer gets a pink
    // background and a red cross. An unmarked wrong answer stays plain.
    for (int k = 0; k < 4; ++k) {
        m_options[k]->setEnabled(false);
        m_checks[k]->setEnabled(false);
        QString text;
        QString colour;
        if (q.key[k]) {
            // With key A and only B marked, row A reads "✔ correct, not marked" and row B reads "✘
            // not correct".
            text = marks[k] ? QStringLiteral("✔ correct") : QStringLiteral("✔ correct, not marked");
            colour = rightColour;
        } else if (marks[k]) {
            text = QStringLiteral("✘ not correct");
            colour = wrongColour;
        }
        m_keys[k]->setText(text);
        m_keys[k]->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        m_answers[k]->setStyleSheet(q.key[k] ? QStringLiteral("background: #e3f4e6;")
                        : marks[k]           ? QStringLiteral("background: #fbe4e6;")
                                             : QString());
    }
    const bool right = m_session->lastRight();
    m_verdict->setText(right ? QStringLiteral("Right! %1").arg(keyText(q.key))
                             : QStringLiteral("Wrong. %1").arg(keyText(q.key)));
    m_verdict->setStyleSheet(QStringLiteral("color: %1;").arg(right ? rightColour : wrongColour));
    m_explanation->setPlainText(q.explanation);
    m_explanationLabel->show();
    m_explanation->show();
    // Only missed rounds show where the card moved. A section round leaves the box label as it was
    // shown.
    const ScheduleCard *card = m_session->card();
    if (m_session->kind() == PracticeKind::Missed && card)
        m_box->setText(card->retired ? QStringLiteral("Learnt: off the schedule")
                                     : QStringLiteral("Now in box %1 of 5, due %2")
                                               .arg(card->box)
                                               .arg(QLocale::system().toString(
                                                       card->due, QLocale::ShortFormat)));
    // A failed save of this answer takes the place of the general store note.
    const QString saveNote = m_session->saveError().isError()
            ? QStringLiteral("This answer could not be kept: %1")
                      .arg(m_session->saveError().description)
            : m_storeNote;
    m_note->setText(saveNote);
    m_note->setVisible(!saveNote.isEmpty());
    // The last counted question offers Finish instead of Next.
    m_check->setText(m_session->number() < m_session->count() ? QStringLiteral("&Next")
                                                              : QStringLiteral("&Finish"));
}

void PracticeWindow::showFinished(const QString &headline)
{
    m_timer->stop();
    // The headline is escaped because the message label shows rich text.
    QString text = QStringLiteral("<h2>%1</h2><p>You answered %2, %3 of them right.</p>")
                           .arg(headline.toHtmlEscaped())
                           .arg(countText(m_session->answered(), QStringLiteral("question"),
                                   QStringLiteral("questions")))
                           .arg(m_session->right());
    // The summary counts only checked answers, so a question left unchecked when time ran out
    // counts neither as answered nor as right.
    if (m_session->skipped() > 0)
        text += QStringLiteral("<p>Left out, because the question bank no longer holds them: "
                               "%1.</p>")
                        .arg(countText(m_session->skipped(), QStringLiteral("question"),
                                QStringLiteral("questions")));
    if (m_session->kind() == PracticeKind::Missed)
        text += QStringLiteral("<p>Each question comes back when its box is due: after 1, 2, 4, 8 "
                               "and 16 days while you answer it right.</p>");
    // Here the store note, when set, is shown instead of the save error.
    if (m_session->saveError().isError() || !m_storeNote.isEmpty())
        text += QStringLiteral("<p>%1</p>")
                        .arg((m_storeNote.isEmpty() ? m_session->saveError().description
                                                    : m_storeNote)
                                        .toHtmlEscaped());
    showMessage(text);
}

// Hides the round's controls and shows text on the message page. The label treats the text as rich
// text, so callers escape any file or error text first.
void PracticeWindow::showMessage(const QString &text)
{
    m_message->setText(text);
    m_pages->setCurrentIndex(1);
    m_check->hide();
    m_exhibitButton->hide();
    m_position->clear();
    m_box->clear();
    m_clockLabel->hide();
}

void PracticeWindow::showClock()
{
    // Untimed rounds and the time before any round never show a clock.
    if (!m_session || !m_session->isTimed()) {
        m_clockLabel->hide();
        return;
    }
    const int s = m_session->secondsLeft();
    // Minutes and seconds, zero-padded: 125 seconds shows "02:05".
    m_clockLabel->setText(QStringLiteral("Time left: %1:%2")
                                  .arg(s / 60, 2, 10, QLatin1Char('0'))
                                  .arg(s % 60, 2, 10, QLatin1Char('0')));
    m_clockLabel->show();
}

void PracticeWindow::toggleAnswer(int k)
{
    // Clicks and keys after a check or after the end are ignored.
    if (!m_session || m_session->state() != PracticeSession::State::Answering)
        return;
    m_session->toggle(k);
    showMarks();
}

// Reached from the Check/Next button and from Enter. Answering checks, Checked goes on, and
// Finished does nothing.
void PracticeWindow::checkOrNext()
{
    if (!m_session)
        return;
    switch (m_session->state()) {
    case PracticeSession::State::Answering:
        m_session->check();
        showChecked();
        break;
    case PracticeSession::State::Checked:
        m_session->next();
        if (m_session->state() == PracticeSession::State::Finished)
            showFinished(QStringLiteral("Round finished"));
        else
            showQuestion();
        break;
    case PracticeSession::State::Finished:
        break;
    }
}

void PracticeWindow::toggleExhibit()
{
    if (!m_session || m_session->state() == PracticeSession::State::Finished)
        return;
    // A question without an exhibit name leaves the button without effect.
    const QString file = m_session->current().exhibit.trimmed();
    if (file.isEmpty())
        return;
    if (m_exhibitArea->isVisible()) {
        m_exhibitArea->hide();
        m_exhibitButton->setText(QStringLiteral("Show E&xhibit"));
        return;
    }
    showPictureOrNote(m_exhibit, file);
    m_exhibitArea->show();
    m_exhibitButton->setText(QStringLiteral("Hide E&xhibit"));
}

void PracticeWindow::clockTick()
{
    if (!m_session)
        return;
    // tick() returns true only on the tick that ends the round, so the summary is shown once.
    const bool ended = m_session->tick();
    showClock();
    if (ended)
        showFinished(QStringLiteral("Time is up"));
}

// Stops the ticks when the window is unloaded. The session itself is kept.
void PracticeWindow::unload()
{
    m_timer->stop();
}

} // namespace vornpro::progress
