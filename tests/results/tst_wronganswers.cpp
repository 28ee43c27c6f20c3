/*
 * Tests the wrong-answer windows Form41, Form42 and Form43, which open from the score sheet
 * Form3's CmdAnswers button for the exam held in ExamMode. Each test fills a ResultsBank with
 * marks, builds a window manager with makeResultsManager and opens the window through
 * openWrongAnswers. It then drives the window with mouse clicks on controls found by object name.
 * Results are read back from the widgets, from the shared examState fields WrongAnswerExam and
 * ExhibitFile, from the recorded Dialogs and from the ExhibitDouble counters. Those three outlive
 * a single test, so init clears them before each one.
 */
#include "ResultsFixture.h"

#include "platform/Dialogs.h"
#include "results/WrongAnswerWindow.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// Finds the button by object name and left-clicks it. When it is missing, QVERIFY2 names it and
// returns only from this helper, so the calling test carries on unless it checks for failure
// itself.
void click(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Reads a control's text by object name, trying a plain text edit, then a line edit, then a label,
// and takes the first match. A missing control gives "<no NAME>" instead of a null pointer. The
// comparison then fails with the name in its message rather than crashing, and it never passes
// against an expected empty string.
QString text(QWidget *window, const char *name)
{
    if (auto *edit = window->findChild<QPlainTextEdit *>(QString::fromLatin1(name)))
        return edit->toPlainText();
    if (auto *line = window->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return line->text();
    if (auto *label = window->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Question ID of the row on screen, parsed by questionIdOf from the question text in Text1.
int shownId(QWidget *window)
{
    return questionIdOf(text(window, "Text1"));
}

bool exhibitButtonShown(QWidget *window)
{
    return window->findChild<QPushButton *>(QStringLiteral("Picture1"))->isVisible();
}

// The sample bank gives every tenth question (ID 1, 11, 21, ...) an exhibit.
QString exhibitOf(int exam, int id)
{
    // Worked: id 11 gives (11 - 1) % 10 == 0, so exam 1 yields "exhibits/exam1-11.png". Id 12
    // gives 1 and an empty string, which is what ExhibitFile must hold on a row without an
    // exhibit.
    return (id - 1) % 10 == 0 ? QStringLiteral("exhibits/exam%1-%2.png").arg(exam).arg(id)
                              : QString();
}

QColor textColour(QWidget *window, const char *label)
{
    return window->findChild<QLabel *>(QString::fromLatin1(label))
            ->palette()
            .color(QPalette::WindowText);
}

// The score sheet of an exam whose marks are already set, and its View Wrong Answers.
QWidget *openWrongAnswers(WindowManager &manager, int exam)
{
    // ExamMode is set before Form3 is shown so that the sheet opens for this exam. The window
    // looked up afterwards is Form4 followed by the exam number, e.g. Form42 for exam 2, and is
    // null if CmdAnswers did not create it.
    examState().ExamMode = qint16(exam);
    QWidget *sheet = manager.show(QStringLiteral("Form3"));
    if (!sheet)
        return nullptr;
    QTest::mouseClick(
            sheet->findChild<QPushButton *>(QStringLiteral("CmdAnswers")), Qt::LeftButton);
    return manager.find(QStringLiteral("Form4%1").arg(exam));
}

} // namespace

class WrongAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { scriptDialogs(); }
    void init();

    void showsKeyBesideTheCandidatesMarks_data();
    void showsKeyBesideTheCandidatesMarks();
    void pagingStopsAtBothEnds_data();
    void pagingStopsAtBothEnds();
    void exhibitButtonAtOpeningWhateverTheFirstRow();
    void exhibitRoundTripComesBackAtTheSameRow_data();
    void exhibitRoundTripComesBackAtTheSameRow();
    void leftOverExhibitIsNotShownAgain();
    void scoreReportAndBackAtTheSameRow();
    void frameCloseGoesBackToTheScoreSheet();
    void noWrongAnswers();
    void unreadableBankIsReportedWithEmptyFields();
    void nextExamStartsFromAFreshWindow();
    void printQuestionWritesAPage();
};

// Returns examState to defaults, empties the recorded dialogs and resets the exhibit double, so
// counts such as ExhibitDouble::timesShown start from zero in each test.
void WrongAnswersTest::init()
{
    examState() = ExamState {};
    Dialogs::clearShown();
    ExhibitDouble::reset();
}

// The three windows show the same content under different control names, and each row gives the
// names for one exam. The your-choice box list runs in answer order A to D, so the box beside
// answer B is Check3 for exam 2 but Check1 for exam 3.
void WrongAnswersTest::showsKeyBesideTheCandidatesMarks_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("yourChoiceLabel");
    QTest::addColumn<QString>("yourChoiceText");
    QTest::addColumn<QString>("explanationLabel");
    QTest::addColumn<QString>("categoryLabel");
    QTest::addColumn<QStringList>("yourChoiceBoxes");
    QTest::newRow("Form41") << 1 << QStringLiteral("Exam #1 wrong answers")
                            << QStringLiteral("LblYourChoice") << QStringLiteral("Your Choice(s):")
                            << QStringLiteral("Label2") << QStringLiteral("Label3")
                            << QStringList {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3",
                                       "ChkYourChoice4"};
    QTest::newRow("Form42") << 2 << QStringLiteral("Exam #2 wrong answers")
                            << QStringLiteral("Label2") << QStringLiteral("Your Choice")
                            << QStringLiteral("Label3") << QStringLiteral("Label4")
                            << QStringList {"ChkYourChoice1", "Check3", "Check2", "Check1"};
    QTest::newRow("Form43") << 3 << QStringLiteral("Exam #3 wrong answers")
                            << QStringLiteral("Label2") << QStringLiteral("Your Choice")
                            << QStringLiteral("Label3") << QStringLiteral("Label4")
                            << QStringList {"ChkYourChoice1", "Check1", "Check2", "Check3"};
}

void WrongAnswersTest::showsKeyBesideTheCandidatesMarks()
{
    QFETCH(int, exam);
    QFETCH(QString, caption);
    QFETCH(QString, yourChoiceLabel);
    QFETCH(QString, yourChoiceText);
    QFETCH(QString, explanationLabel);
    QFETCH(QString, categoryLabel);
    QFETCH(QStringList, yourChoiceBoxes);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    // Every other question is answered correctly, so question 4 is the only wrong answer; the
    // window opens on it and wrongAnswerCount is 1.
    QVERIFY(bank.answerAllCorrectly(exam));
    // Question 4 is a multiple-answer one (key: answers 1 and 3); marked 1 and 2 instead.
    QVERIFY(bank.setMarks(exam, 4, {1, 1, 0, 0}));
    auto manager = makeResultsManager();
    QWidget *window = openWrongAnswers(*manager, exam);
    QVERIFY(window && window->isVisible());

    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(examState().WrongAnswerExam, qint16(exam));
    QCOMPARE(window->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(text(window, "lblAnsEspl"), QStringLiteral("Correct Answers With Explanations"));
    QCOMPARE(text(window, "Text1"), QStringLiteral("Exam %1 question 4?").arg(exam));
    QCOMPARE(text(window, "Text2"), QStringLiteral("Answer A of 4"));
    QCOMPARE(text(window, "Text5"), QStringLiteral("Answer D of 4"));
    QCOMPARE(text(window, "Text6"), QStringLiteral("Because of 4."));
    QCOMPARE(text(window, "Text7"), QStringLiteral("Category 3"));
    QCOMPARE(text(window, "LblCorrect"), QStringLiteral("Correct Choice(s):"));
    QCOMPARE(textColour(window, "LblCorrect"), QColor(0, 128, 0));
    QCOMPARE(text(window, qPrintable(yourChoiceLabel)), yourChoiceText);
    QCOMPARE(textColour(window, qPrintable(yourChoiceLabel)), QColor(255, 0, 0));
    QCOMPARE(text(window, qPrintable(explanationLabel)), QStringLiteral("Explanation:"));
    QCOMPARE(text(window, qPrintable(categoryLabel)), QStringLiteral("Category:"));

    // The key boxes for answers A to D go by these names in all three windows. key holds answers 1
    // and 3, and marks mirrors the {1, 1, 0, 0} set above.
    const QStringList keyBoxes = {"Chk1", "chk2", "ch3", "Ch4"};
    const bool key[] = {true, false, true, false};
    const bool marks[] = {true, true, false, false};
    for (int k = 0; k < 4; ++k) {
        auto *keyBox = window->findChild<QCheckBox *>(keyBoxes[k]);
        auto *yourBox = window->findChild<QCheckBox *>(yourChoiceBoxes[k]);
        QVERIFY2(keyBox && yourBox, qPrintable(yourChoiceBoxes[k]));
        QCOMPARE(keyBox->isChecked(), key[k]);
        QCOMPARE(yourBox->isChecked(), marks[k]);
        // The key stands at the left of its answer, the candidate's mark at the right.
        auto *answer = window->findChild<QPlainTextEdit *>(QStringLiteral("Text%1").arg(k + 2));
        QVERIFY(keyBox->geometry().right() < answer->geometry().left());
        QVERIFY(yourBox->geometry().left() > answer->geometry().right());
    }
    auto *wrongAnswers = qobject_cast<WrongAnswerWindow *>(window);
    QVERIFY(wrongAnswers);
    QCOMPARE(wrongAnswers->wrongAnswerCount(), 1);
}

// IDs are listed in ascending order because the test compares them with the sorted IDs it visits.
// Under exhibitOf, IDs 1, 11, 21 and 71 carry exhibits, so each set mixes rows with and without
// one.
void WrongAnswersTest::pagingStopsAtBothEnds_data()
{
    QTest::addColumn<QList<int>>("wrongIds");
    QTest::newRow("one wrong answer") << QList<int> {5};
    QTest::newRow("three, first and last with exhibits") << QList<int> {1, 5, 11};
    QTest::newRow("four, mixed exhibits") << QList<int> {2, 21, 40, 71};
}

void WrongAnswersTest::pagingStopsAtBothEnds()
{
    QFETCH(QList<int>, wrongIds);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, wrongIds));
    auto manager = makeResultsManager();
    QWidget *window = openWrongAnswers(*manager, 1);
    QVERIFY(window);

    // Records the opening row, then one more row after each of n Next clicks, giving n + 1 IDs.
    // The first n must be each wrong answer once, in whatever order the window gives them. The
    // last entry repeats entry n - 1 because Next at the final row stays put. Example {1, 5, 11}:
    // four IDs, the fourth equal to the third.
    QList<int> forward {shownId(window)};
    for (int step = 0; step < wrongIds.size(); ++step) {
        click(window, "cmdNextQ");
        forward << shownId(window);
        // After each move, ExhibitFile holds the shown row's exhibit or an empty string, and
        // Picture1 is visible only when that value is not empty.
        QCOMPARE(examState().ExhibitFile, exhibitOf(1, forward.last()));
        QCOMPARE(exhibitButtonShown(window), !examState().ExhibitFile.isEmpty());
    }
    // Every wrong answer once, then Next keeps the last one.
    QList<int> visited = forward.mid(0, wrongIds.size());
    std::sort(visited.begin(), visited.end());
    QCOMPARE(visited, wrongIds);
    QCOMPARE(forward.last(), forward.at(wrongIds.size() - 1));

    // From the last row, n Previous clicks walk back to the first row and then stay there. With a
    // single wrong answer, both Next and Previous keep the same row.
    QList<int> backward {shownId(window)};
    for (int step = 0; step < wrongIds.size(); ++step) {
        click(window, "cmdPrevQ");
        backward << shownId(window);
        QCOMPARE(exhibitButtonShown(window), !exhibitOf(1, backward.last()).isEmpty());
    }
    QCOMPARE(backward.last(), forward.first());
    QCOMPARE(backward.at(wrongIds.size() - 1), forward.first());
}

// At opening Picture1 is visible although neither wrong answer has an exhibit. Clicking it opens
// no exhibit window and leaves ExhibitFile empty; only after the first move does the button follow
// the row.
void WrongAnswersTest::exhibitButtonAtOpeningWhateverTheFirstRow()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, {5, 7})); // neither has an exhibit
    auto manager = makeResultsManager();
    QWidget *window = openWrongAnswers(*manager, 1);
    QVERIFY(window);
    QVERIFY(exhibitButtonShown(window));
    QCOMPARE(window->findChild<QPushButton *>("Picture1")->text(), QStringLiteral("E x h i b i t"));

    click(window, "Picture1");
    QCOMPARE(ExhibitDouble::timesShown, 0);
    QVERIFY(!manager->find(QStringLiteral("Form2C")));
    QVERIFY(window->isVisible());
    QCOMPARE(examState().ExhibitFile, QString());

    click(window, "cmdNextQ");
    QVERIFY(!exhibitButtonShown(window));
}

void WrongAnswersTest::exhibitRoundTripComesBackAtTheSameRow_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void WrongAnswersTest::exhibitRoundTripComesBackAtTheSameRow()
{
    QFETCH(int, exam);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(exam, {3, 11, 12}));
    auto manager = makeResultsManager();
    // QPointer turns null if the window is deleted, so the later checks tell a kept window from
    // one that was destroyed.
    QPointer<QWidget> window = openWrongAnswers(*manager, exam);
    QVERIFY(window);
    // Walks forward at most three times to reach question 11, without assuming the order of the
    // rows.
    for (int step = 0; step < 3 && shownId(window) != 11; ++step)
        click(window, "cmdNextQ");
    QCOMPARE(shownId(window), 11);
    QVERIFY(exhibitButtonShown(window));

    click(window, "Picture1");
    QCOMPARE(ExhibitDouble::timesShown, 1);
    QCOMPARE(ExhibitDouble::lastExhibitFile, exhibitOf(exam, 11));
    QVERIFY(manager->isVisible(QStringLiteral("Form2C")));
    QVERIFY(!window->isVisible());

    // After the exhibit window returns, the same wrong-answer window object is shown again at
    // question 11, and the score sheet stays hidden.
    ExhibitDouble::returnToCaller(*manager);
    QVERIFY(window && window->isVisible());
    QCOMPARE(manager->find(QStringLiteral("Form4%1").arg(exam)), window.data());
    QCOMPARE(shownId(window), 11);
    QVERIFY(!manager->isVisible(QStringLiteral("Form3")));
}

void WrongAnswersTest::leftOverExhibitIsNotShownAgain()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(2, {11}));
    auto manager = makeResultsManager();
    QPointer<QWidget> window = openWrongAnswers(*manager, 2);
    QCOMPARE(shownId(window), 11);
    // An exhibit window left standing with another picture.
    examState().ExhibitFile = QStringLiteral("left from before.png");
    // The exhibit window is already loaded with the leftover picture before the click. A
    // timesShown of 2 and a lastExhibitFile for question 11 mean the click shows it again for the
    // current row rather than leaving the stale picture.
    QVERIFY(manager->load(QStringLiteral("Form2C")));

    click(window, "Picture1");
    QCOMPARE(ExhibitDouble::timesShown, 2);
    QCOMPARE(ExhibitDouble::lastExhibitFile, exhibitOf(2, 11));
    QVERIFY(manager->isVisible(QStringLiteral("Form2C")));
}

void WrongAnswersTest::scoreReportAndBackAtTheSameRow()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, {3, 11, 12}));
    auto manager = makeResultsManager();
    QPointer<QWidget> window = openWrongAnswers(*manager, 1);
    QVERIFY(window);
    click(window, "cmdNextQ");
    const int row = shownId(window);
    QWidget *sheet = manager->find(QStringLiteral("Form3"));

    click(window, "cmdScoreRep");
    QVERIFY(!window->isVisible());
    QVERIFY(sheet->isVisible());

    // Reopening returns the same window at the row it was left on. The count stays 3 although the
    // bank now holds five wrong answers.
    QVERIFY(bank.answerWrongly(1, {3, 11, 12, 13, 14})); // the query is not run again
    click(sheet, "CmdAnswers");
    QVERIFY(window && window->isVisible());
    QCOMPARE(manager->find(QStringLiteral("Form41")), window.data());
    QCOMPARE(shownId(window), row);
    QCOMPARE(qobject_cast<WrongAnswerWindow *>(window.data())->wrongAnswerCount(), 3);
}

void WrongAnswersTest::frameCloseGoesBackToTheScoreSheet()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(2, {3, 11}));
    auto manager = makeResultsManager();
    QPointer<QWidget> window = openWrongAnswers(*manager, 2);
    QVERIFY(window);
    click(window, "cmdNextQ");
    const int row = shownId(window);
    // Closing through the window frame acts like Score Report: the sheet comes back, the window is
    // hidden but kept, and reopening returns to the row that was shown.
    window->close();
    QVERIFY(manager->isVisible(QStringLiteral("Form3")));
    QVERIFY(window && !window->isVisible());
    QTest::mouseClick(
            manager->find("Form3")->findChild<QPushButton *>("CmdAnswers"), Qt::LeftButton);
    QCOMPARE(shownId(window), row);
}

// With no wrong answers the window still opens, shows no dialog, leaves every field empty and
// every box unmarked, and shows Picture1.
void WrongAnswersTest::noWrongAnswers()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerAllCorrectly(1));
    auto manager = makeResultsManager();
    QWidget *window = openWrongAnswers(*manager, 1);
    QVERIFY(window && window->isVisible());
    QVERIFY(Dialogs::shown().isEmpty());
    for (const char *field : {"Text1", "Text2", "Text5", "Text6", "Text7"})
        QCOMPARE(text(window, field), QString());
    for (const char *box : {"Chk1", "Ch4", "ChkYourChoice1", "ChkYourChoice4"})
        QVERIFY(!window->findChild<QCheckBox *>(box)->isChecked());
    QVERIFY(exhibitButtonShown(window));

    // A leftover ExhibitFile survives Next, Previous and Exhibit clicks, so on an empty list these
    // buttons change nothing and open no exhibit window.
    examState().ExhibitFile = QStringLiteral("left from before.png");
    for (const char *button : {"cmdNextQ", "cmdPrevQ", "Picture1", "cmdNextQ"})
        click(window, button);
    QCOMPARE(examState().ExhibitFile, QStringLiteral("left from before.png"));
    QVERIFY(!manager->find(QStringLiteral("Form2C")));
    QVERIFY(window->isVisible());
    QCOMPARE(text(window, "Text1"), QString());

    click(window, "cmdScoreRep");
    QVERIFY(!window->isVisible());
    QVERIFY(manager->isVisible(QStringLiteral("Form3")));
}

// The bank is deleted between showing the sheet and pressing CmdAnswers, so the window is created
// but reading its rows fails. The test expects one dialog naming vorn09.mdb, empty fields, working
// Next and Score Report buttons, and no recreated file.
void WrongAnswersTest::unreadableBankIsReportedWithEmptyFields()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, {5}));
    auto manager = makeResultsManager();
    examState().ExamMode = 1;
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    QVERIFY(QFile::remove(bank.path())); // gone while the score sheet is shown
    click(sheet, "CmdAnswers");
    QWidget *window = manager->find(QStringLiteral("Form41"));
    QVERIFY(window && window->isVisible());
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(QStringLiteral("vorn09.mdb")));
    QCOMPARE(text(window, "Text1"), QString());
    click(window, "cmdNextQ");
    click(window, "cmdScoreRep");
    QVERIFY(sheet->isVisible());
    QVERIFY(!QFile::exists(bank.path()));
}

// CmdExit on the score sheet clears the exam's marks and sets WrongAnswerExam to 0. Opening again
// then builds a new sheet and a new wrong-answer window, which starts at row 0 with the three new
// wrong answers.
void WrongAnswersTest::nextExamStartsFromAFreshWindow()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, {5, 11}));
    auto manager = makeResultsManager();
    QPointer<QWidget> first = openWrongAnswers(*manager, 1);
    QVERIFY(first);
    click(first, "cmdNextQ");
    click(first, "cmdScoreRep");
    QPointer<QWidget> firstSheet = manager->find(QStringLiteral("Form3"));
    click(firstSheet, "CmdExit");
    QCOMPARE(bank.markedCount(1), 0);
    QCOMPARE(examState().WrongAnswerExam, qint16(0));

    // The next exam on the same table, with other wrong answers.
    QVERIFY(bank.answerWrongly(1, {21, 30, 64}));
    QPointer<QWidget> second = openWrongAnswers(*manager, 1);
    QVERIFY(second);
    QVERIFY(second != first);
    QVERIFY(manager->find(QStringLiteral("Form3")) != firstSheet);
    QCOMPARE(qobject_cast<WrongAnswerWindow *>(second.data())->wrongAnswerCount(), 3);
    QCOMPARE(qobject_cast<WrongAnswerWindow *>(second.data())->currentRow(), 0);
    QVERIFY(QList<int>({21, 30, 64}).contains(shownId(second)));
    QCOMPARE(examState().WrongAnswerExam, qint16(1));
}

// cmdPrintQ writes exactly one PDF of more than 1000 bytes into the current directory and names it
// in one dialog; the window stays open on question 8.
void WrongAnswersTest::printQuestionWritesAPage()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(3, {8}));
    auto manager = makeResultsManager();
    QWidget *window = openWrongAnswers(*manager, 3);
    QVERIFY(window);
    click(window, "cmdPrintQ");
    const QStringList pdfs = QDir::current().entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(QFileInfo(pdfs.first()).size() > 1000);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(pdfs.first()));
    QVERIFY(window->isVisible());
    QCOMPARE(shownId(window), 8);
}

// QTEST_MAIN creates a full application object, which the widgets built here need.
QTEST_MAIN(WrongAnswersTest)
#include "tst_wronganswers.moc"
