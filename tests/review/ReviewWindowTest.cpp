// Drives the review windows Form11, Form12 and Form13 from the main window's Review menu.

#include "review/ReviewWindow.h"
#include "platform/Dialogs.h"
#include "shell/ExamState.h"
#include "shell/ManagedWindow.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Stands in for the exhibit window, which is built elsewhere: it notes the exhibit it was
// shown for, as the real window reads ExhibitFile when it loads.
class ExhibitWindowDouble : public QWidget, public ManagedWindow
{
public:
    // One entry per show, in order, each holding the ExhibitFile value current when the window
    // appeared.
    QStringList shownFiles;

protected:
    // Records ExhibitFile before handing the event on, matching the moment the exhibit window
    // reads it.
    void showEvent(QShowEvent *event) override
    {
        shownFiles << examState().ExhibitFile;
        QWidget::showEvent(event);
    }
};

// Object name of exam n's review window; exam 2 gives Form12.
QString reviewWindowName(int exam)
{
    return QStringLiteral("Form1%1").arg(exam);
}

// Looks up a named child of type T; a null window gives null instead of a call through it.
template<class T = QWidget>
T *control(QWidget *window, const QString &name)
{
    return window ? window->findChild<T *>(name) : nullptr;
}

// Turns the hh:mm:ss text of lblClock back into seconds, and the hour part may have more than two
// digits. Missing parts count as 0 through value(). Worked: "01:02:05" gives 3600 + 120 + 5 =
// 3725.
qint64 secondsShown(QWidget *window)
{
    const QStringList parts
            = control<QLabel>(window, QStringLiteral("lblClock"))->text().split(QLatin1Char(':'));
    return parts.value(0).toLongLong() * 3600 + parts.value(1).toLongLong() * 60
            + parts.value(2).toLongLong();
}

// Left-clicks the named push button in the window.
void click(QWidget *window, const QString &button)
{
    QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
}

} // namespace

// Stops the test at the first question shown wrongly, instead of repeating the fault.
#define CHECK_QUESTION(...)                                                                        \
    do {                                                                                           \
        checkQuestion(__VA_ARGS__);                                                                \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class ReviewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesThroughEveryQuestion_data();
    void pagesThroughEveryQuestion();
    void answerStyle_data();
    void answerStyle();
    void clockFigures();
    void clockTicksEverySecond();
    void endAndReopenKeepWindowAndClock();
    void frameCloseLeavesLikeEnd();
    void exhibitButtonOnFirstRowWithoutExhibit_data();
    void exhibitButtonOnFirstRowWithoutExhibit();
    void exhibitShowsExhibitWindowAndComesBack();
    void unreadableQuestionBankIsReported();

private:
    QWidget *openReview(int exam);
    // QCOMPARE and QVERIFY return only from this helper when they fail, which is why tests call it
    // through CHECK_QUESTION, which then returns from the test as well.
    void checkQuestion(QWidget *window, int exam, int index, bool afterMove);

    // The application's window manager, taken once in initTestCase after startUp and used by every
    // test.
    WindowManager *m_manager = nullptr;
    // Recreated in init so that each test gets a new working folder and bank; reset in cleanup
    // only after the windows are released.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
    QString m_bank;
};

// Registers a factory under Form2C, so whatever asks the manager for the exhibit window gets
// ExhibitWindowDouble.
void ReviewWindowTest::initTestCase()
{
    scriptDialogs();
    startUp();
    m_manager = &windowManager();
    m_manager->registerWindow(
            QStringLiteral("Form2C"), [](WindowManager &) { return new ExhibitWindowDouble; });
}

// The windows go before the application object, which widgets cannot outlive.
void ReviewWindowTest::init()
{
    // Each test starts from a new sample bank, no recorded dialogs and a default examState, so a
    // test that edits or deletes the bank leaves the next one unaffected.
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    m_bank = m_folder->filePath(QStringLiteral("vorn09.mdb"));
    QVERIFY(createSampleQuestionBank(m_bank));
    Dialogs::clearShown();
    examState() = ExamState();
}

void ReviewWindowTest::cleanup()
{
    // Releases the three review windows and the exhibit window, then shows Form1 again, since
    // opening a review hides it. Pending deferred deletions then run at once, so queued objects
    // are destroyed before the working folder goes.
    for (int exam = 1; exam <= 3; ++exam)
        m_manager->release(reviewWindowName(exam));
    m_manager->release(QStringLiteral("Form2C"));
    m_manager->show(QStringLiteral("Form1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder.reset();
}

QWidget *ReviewWindowTest::openReview(int exam)
{
    // Opens a review the way the user does, by triggering Form1's menuFileSubExam action for the
    // exam. Returns null if that action is missing, otherwise whatever the manager holds under the
    // review window's name.
    QWidget *main = m_manager->find(QStringLiteral("Form1"));
    auto *item = control<QAction>(main, QStringLiteral("menuFileSubExam%1").arg(exam));
    if (!item)
        return nullptr;
    item->trigger();
    return m_manager->find(reviewWindowName(exam));
}

// Question i (from 0) of the sample bank: single-answer unless i % 4 == 3, key i % 4 + 1 or
// answers 1 and 3, an exhibit on every tenth.
void ReviewWindowTest::checkQuestion(QWidget *window, int exam, int index, bool afterMove)
{
    // Worked for index 10 in exam 2: ID "11", LblRec_Count22 reads "11", and the question is "Exam
    // 2 question 11?". 10 % 4 is 2, so Option3 is checked; 10 % 10 is 0, so the exhibit is
    // "exhibits/exam2-11.png".
    const QString id = QString::number(index + 1);
    QCOMPARE(control<QLineEdit>(window, QStringLiteral("Text1"))->text(), id);
    QCOMPARE(control<QLabel>(window, QStringLiteral("LblRec_Count%1%1").arg(exam))->text(),
            QString::number(index + 1));
    QCOMPARE(control<QPlainTextEdit>(window, QStringLiteral("text2(0)"))->toPlainText(),
            QStringLiteral("Exam %1 question %2?").arg(exam).arg(id));
    const char letters[] = "ABCD";
    // The four answer texts sit in text2(1), text2(2), text2(4) and text2(5), while text2(0) holds
    // the question.
    const int boxes[] = {1, 2, 4, 5};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(control<QPlainTextEdit>(window, QStringLiteral("text2(%1)").arg(boxes[k]))
                         ->toPlainText(),
                QStringLiteral("Answer %1 of %2").arg(QLatin1Char(letters[k])).arg(id));
    QCOMPARE(control<QPlainTextEdit>(window, QStringLiteral("Text3"))->toPlainText(),
            QStringLiteral("Because of %1.").arg(id));

    // Single-answer rows must show the option buttons and multiple-answer rows the check boxes.
    // isVisibleTo judges visibility relative to the window, so the check holds even while the
    // window itself is hidden.
    const bool single = index % 4 != 3;
    for (int k = 0; k < 4; ++k) {
        auto *check = control<QCheckBox>(window, QStringLiteral("Check%1").arg(k + 1));
        auto *option = control<QRadioButton>(window, QStringLiteral("Option%1").arg(k + 1));
        QCOMPARE(check->isVisibleTo(window), !single);
        QCOMPARE(option->isVisibleTo(window), single);
        if (single)
            QCOMPARE(option->isChecked(), k == index % 4);
        else
            QCOMPARE(check->isChecked(), k == 0 || k == 2);
    }

    const QString exhibit = index % 10 == 0
            ? QStringLiteral("exhibits/exam%1-%2.png").arg(exam).arg(id)
            : QString();
    auto *exhibitButton = control<QPushButton>(window, QStringLiteral("Picture1"));
    // Right after opening, Picture1 is expected to be visible whatever the row. Only after a move
    // must it and ExhibitFile follow the row's exhibit.
    if (afterMove) {
        QCOMPARE(examState().ExhibitFile, exhibit);
        QCOMPARE(exhibitButton->isVisibleTo(window), !exhibit.isEmpty());
    } else {
        QVERIFY(exhibitButton->isVisibleTo(window));
    }
}

void ReviewWindowTest::pagesThroughEveryQuestion_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void ReviewWindowTest::pagesThroughEveryQuestion()
{
    QFETCH(int, exam);
    const QByteArray bankBefore = fileHash(m_bank);
    QWidget *window = openReview(exam);
    QVERIFY(window);
    // Opening exam n sets ExamMode to 11 × n (22 for exam 2), hides Form1 and shows the window
    // maximised with no dialog.
    QCOMPARE(examState().ExamMode, qint16(11 * exam));
    QVERIFY(window->isVisible());
    QVERIFY(!m_manager->isVisible(QStringLiteral("Form1")));
    QCOMPARE(window->windowTitle(), QStringLiteral("Review - Exam #%1").arg(exam));
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    QVERIFY(Dialogs::shown().isEmpty());

    // The bank has 73 rows, indices 0 to 72. 72 Next clicks reach the last row and one more stays
    // there; 72 Previous clicks return to the first row and one more stays there.
    CHECK_QUESTION(window, exam, 0, false);
    for (int i = 1; i < 73; ++i) {
        click(window, QStringLiteral("CmdNextQ"));
        CHECK_QUESTION(window, exam, i, true);
    }
    click(window, QStringLiteral("CmdNextQ"));
    CHECK_QUESTION(window, exam, 72, true);

    for (int i = 71; i >= 0; --i) {
        click(window, QStringLiteral("cmdPrevQ"));
        CHECK_QUESTION(window, exam, i, true);
    }
    click(window, QStringLiteral("cmdPrevQ"));
    CHECK_QUESTION(window, exam, 0, true);

    // The bank's hash is unchanged afterwards, so paging only reads the file.
    QCOMPARE(fileHash(m_bank), bankBefore);
}

// Option buttons appear only for the exact type "single_answer". A different letter case, a
// trailing blank, an empty type or any other type gives check boxes that show the key as stored.
// The option buttons are exclusive, so with several key answers only the last one set stays
// checked: "1010" shows "0010" and "1111" shows "0001".
void ReviewWindowTest::answerStyle_data()
{
    QTest::addColumn<QString>("questionType");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("optionButtons");
    QTest::addColumn<QString>("marksShown");

    QTest::newRow("single answer") << "single_answer"
                                   << "0010" << true << "0010";
    QTest::newRow("several marked keys show the last") << "single_answer"
                                                       << "1010" << true << "0010";
    QTest::newRow("every key marked") << "single_answer"
                                      << "1111" << true << "0001";
    QTest::newRow("no key marked") << "single_answer"
                                   << "0000" << true << "0000";
    QTest::newRow("letter case differs") << "Single_Answer"
                                         << "0010" << false << "0010";
    QTest::newRow("upper case") << "SINGLE_ANSWER"
                                << "0100" << false << "0100";
    QTest::newRow("trailing blank") << "single_answer "
                                    << "0010" << false << "0010";
    QTest::newRow("empty type") << ""
                                << "1100" << false << "1100";
    QTest::newRow("other type") << "multiple_answer"
                                << "1011" << false << "1011";
}

// The first question at creation, and again after leaving it and coming back.
void ReviewWindowTest::answerStyle()
{
    QFETCH(QString, questionType);
    QFETCH(QString, key);
    QFETCH(bool, optionButtons);
    QFETCH(QString, marksShown);
    // Rewrites question 1 of exam 1's table with the row's type, and the four key digits become
    // correctanswer1 to correctanswer4.
    QVERIFY(runStatements(m_bank,
            {QStringLiteral("UPDATE exam11 SET question_type = '%1', "
                            "correctanswer1 = %2, correctanswer2 = %3, "
                            "correctanswer3 = %4, correctanswer4 = %5 WHERE ID = 1")
                            .arg(questionType)
                            .arg(key[0])
                            .arg(key[1])
                            .arg(key[2])
                            .arg(key[3])}));
    QWidget *window = openReview(1);
    QVERIFY(window);
    // The second pass checks that leaving question 1 and coming back draws it the same way as at
    // creation.
    for (const char *when : {"at creation", "after Next and Previous"}) {
        for (int k = 0; k < 4; ++k) {
            auto *check = control<QCheckBox>(window, QStringLiteral("Check%1").arg(k + 1));
            auto *option = control<QRadioButton>(window, QStringLiteral("Option%1").arg(k + 1));
            const bool marked = marksShown[k] == QLatin1Char('1');
            QVERIFY2(check->isVisibleTo(window) == !optionButtons, when);
            QVERIFY2(option->isVisibleTo(window) == optionButtons, when);
            QVERIFY2((optionButtons ? option->isChecked() : check->isChecked()) == marked, when);
        }
        click(window, QStringLiteral("CmdNextQ"));
        click(window, QStringLiteral("cmdPrevQ"));
    }
}

void ReviewWindowTest::clockFigures()
{
    QWidget *window = openReview(2);
    QVERIFY(window);
    auto *review = qobject_cast<ReviewWindow *>(window);
    QVERIFY(review);
    auto *clock = control<QLabel>(window, QStringLiteral("lblClock"));
    QCOMPARE(clock->text(), QStringLiteral("00:00:00"));
    // Calls the tick handler directly instead of waiting on the timer. 32768 calls in all cover
    // 3725 s (01:02:05) and the step past 32767.
    review->onClockTick();
    QCOMPARE(clock->text(), QStringLiteral("00:00:01"));
    for (int s = 2; s <= 3725; ++s)
        review->onClockTick();
    QCOMPARE(clock->text(), QStringLiteral("01:02:05"));
    for (int s = 3726; s <= 32768; ++s)
        review->onClockTick();
    QCOMPARE(clock->text(), QStringLiteral("09:06:08"));
}

void ReviewWindowTest::clockTicksEverySecond()
{
    QWidget *window = openReview(3);
    QVERIFY(window);
    // Timer1 must be running at a 1000 ms interval; the clock is then given up to 3 s to show its
    // first second.
    auto *timer = control<QTimer>(window, QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(window, QStringLiteral("lblClock"))->text(),
            QStringLiteral("00:00:01"), 3000);
}

void ReviewWindowTest::endAndReopenKeepWindowAndClock()
{
    QWidget *window = openReview(1);
    QVERIFY(window);
    auto *review = qobject_cast<ReviewWindow *>(window);
    for (int i = 0; i < 6; ++i)
        click(window, QStringLiteral("CmdNextQ"));
    for (int s = 0; s < 100; ++s)
        review->onClockTick();
    // The reading can exceed 100 because the running timer may add ticks on top of the hundred
    // direct calls.
    const qint64 before = secondsShown(window);
    QVERIFY(before >= 100);

    // End hides the window without deleting it, shows Form1 and keeps ExamMode at 11. The row goes
    // back to the first question even after six Next clicks.
    click(window, QStringLiteral("cmdEnd"));
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
    QVERIFY(!window->isVisible());
    QCOMPARE(m_manager->find(QStringLiteral("Form11")), window);
    QCOMPARE(examState().ExamMode, qint16(11));
    CHECK_QUESTION(window, 1, 0, true);

    // The clock goes on counting while the window is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(secondsShown(window) > before, 3000);
    const qint64 hidden = secondsShown(window);

    // Reopening from the menu returns the same window, again at the first question, with the clock
    // not reset.
    QCOMPARE(openReview(1), window);
    QVERIFY(window->isVisible());
    QVERIFY(!m_manager->isVisible(QStringLiteral("Form1")));
    CHECK_QUESTION(window, 1, 0, true);
    QVERIFY(secondsShown(window) >= hidden);
}

void ReviewWindowTest::frameCloseLeavesLikeEnd()
{
    QWidget *window = openReview(2);
    QVERIFY(window);
    click(window, QStringLiteral("CmdNextQ"));
    // Closing through the frame acts like End: Form1 is shown, and the window is kept and hidden.
    // Its counter goes back to 1 after one Next, and Timer1 keeps running.
    window->close();
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
    QCOMPARE(m_manager->find(QStringLiteral("Form12")), window);
    QVERIFY(!window->isVisible());
    QCOMPARE(
            control<QLabel>(window, QStringLiteral("LblRec_Count22"))->text(), QStringLiteral("1"));
    QVERIFY(control<QTimer>(window, QStringLiteral("Timer1"))->isActive());
}

void ReviewWindowTest::exhibitButtonOnFirstRowWithoutExhibit_data()
{
    QTest::addColumn<QString>("diagram");
    // Both values are SQL literals placed into the UPDATE, so diagram1 becomes an empty string or
    // NULL.
    QTest::newRow("empty") << "''";
    QTest::newRow("missing") << "NULL";
}

void ReviewWindowTest::exhibitButtonOnFirstRowWithoutExhibit()
{
    QFETCH(QString, diagram);
    QVERIFY(runStatements(
            m_bank, {QStringLiteral("UPDATE exam11 SET diagram1 = %1 WHERE ID = 1").arg(diagram)}));
    QWidget *window = openReview(1);
    QVERIFY(window);
    auto *exhibit = control<QPushButton>(window, QStringLiteral("Picture1"));
    // At opening Picture1 shows even when the first row has no exhibit. Clicking it opens no
    // Form2C and leaves ExhibitFile empty, and after Next and Previous the button follows the row
    // and is hidden.
    QVERIFY(exhibit->isVisible());
    QTest::mouseClick(exhibit, Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY(!m_manager->find(QStringLiteral("Form2C")));
    QVERIFY(examState().ExhibitFile.isEmpty());

    click(window, QStringLiteral("CmdNextQ"));
    click(window, QStringLiteral("cmdPrevQ"));
    QVERIFY(!exhibit->isVisible());
}

void ReviewWindowTest::exhibitShowsExhibitWindowAndComesBack()
{
    QWidget *window = openReview(2);
    QVERIFY(window);
    auto *review = qobject_cast<ReviewWindow *>(window);
    // Ten Next clicks reach index 10, ID 11, which has an exhibit under the sample bank's
    // every-tenth rule.
    for (int i = 0; i < 10; ++i)
        click(window, QStringLiteral("CmdNextQ"));
    for (int s = 0; s < 50; ++s)
        review->onClockTick();
    const qint64 before = secondsShown(window);

    // The double's single recorded file shows that ExhibitFile is set before Form2C appears. The
    // review window hides, Form1 stays hidden and the clock keeps running.
    click(window, QStringLiteral("Picture1"));
    QCOMPARE(examState().ExhibitFile, QStringLiteral("exhibits/exam2-11.png"));
    auto *exhibit = dynamic_cast<ExhibitWindowDouble *>(m_manager->find(QStringLiteral("Form2C")));
    QVERIFY(exhibit);
    QVERIFY(exhibit->isVisible());
    QCOMPARE(exhibit->shownFiles, QStringList {QStringLiteral("exhibits/exam2-11.png")});
    QVERIFY(!window->isVisible());
    QVERIFY(!m_manager->isVisible(QStringLiteral("Form1")));
    QTRY_VERIFY_WITH_TIMEOUT(secondsShown(window) > before, 3000);

    // The exhibit window's Return, with ExamMode 22, shows this window again.
    QCOMPARE(examState().ExamMode, qint16(22));
    // Showing Form12 through the manager and hiding Form2C plays that Return. The window comes
    // back at index 10 with the clock ahead of its earlier reading.
    QCOMPARE(m_manager->show(QStringLiteral("Form12")), window);
    m_manager->hide(QStringLiteral("Form2C"));
    CHECK_QUESTION(window, 2, 10, true);
    QVERIFY(secondsShown(window) > before);
}

void ReviewWindowTest::unreadableQuestionBankIsReported()
{
    // With the bank deleted before opening, the window still opens, shows one dialog naming
    // vorn09.mdb and does not recreate the file. Next and Exhibit change nothing, the counter
    // stays at 1, and End still returns to Form1.
    QVERIFY(QFile::remove(m_bank));
    QWidget *window = openReview(3);
    QVERIFY(window);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(QStringLiteral("vorn09.mdb")));
    QVERIFY(!QFile::exists(m_bank));
    QCOMPARE(
            control<QLabel>(window, QStringLiteral("LblRec_Count33"))->text(), QStringLiteral("1"));
    click(window, QStringLiteral("CmdNextQ"));
    click(window, QStringLiteral("Picture1"));
    QVERIFY(window->isVisible());
    QCOMPARE(
            control<QLabel>(window, QStringLiteral("LblRec_Count33"))->text(), QStringLiteral("1"));
    click(window, QStringLiteral("cmdEnd"));
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
}

// QTEST_MAIN creates a full application object, which the review widgets need.
QTEST_MAIN(ReviewWindowTest)
#include "ReviewWindowTest.moc"
