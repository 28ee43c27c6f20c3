/*
 * Drives the score sheet window, Form3, through a WindowManager from makeResultsManager, over
 * sample banks and the shared examState(). Message boxes are scripted from initTestCase onward:
 * Dialogs records each one shown and answers from a queue. init resets the exam state and that
 * record before every test. Tests read widgets by object name and follow the paths out of the
 * sheet: to the wrong-answer window of the exam and back, and through Exit or a close by the frame
 * to the main window. Exit clears the exam's marks, resets the exam state and releases the exam
 * windows.
 */
#include "ResultsFixture.h"

#include "platform/Dialogs.h"
#include "results/ScoreSheet.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// IDs 1 to count; the first `count` questions get answered wrongly.
QList<int> firstIds(int count)
{
    QList<int> ids;
    for (int id = 1; id <= count; ++id)
        ids << id;
    return ids;
}

// A missing label yields the placeholder "<no name>" instead of a null dereference, so a
// comparison fails and shows which label was absent.
QString labelText(QWidget *window, const char *name)
{
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Returns the text of one column of a named table view, one entry per model row. A missing grid or
// model gives the single entry "<no grid>", so comparisons fail readably.
QStringList gridColumn(QWidget *window, const char *name, int column)
{
    QStringList values;
    auto *grid = window->findChild<QTableView *>(QString::fromLatin1(name));
    if (!grid || !grid->model())
        return {QStringLiteral("<no grid>")};
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

// Clicks a named push button with the left mouse button.
void click(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// True only when the manager finds none of the named windows; a window that is merely hidden still
// counts as held.
bool isReleased(const WindowManager &manager, const QStringList &names)
{
    for (const QString &name : names)
        if (manager.find(name))
            return false;
    return true;
}

} // namespace

class ScoreSheetTest : public QObject
{
    Q_OBJECT

private slots:
    // All message boxes are scripted for the whole run; candidateNameShowsAsTyped turns this off
    // for a moment to type into a real prompt.
    void initTestCase() { scriptDialogs(); }
    // The exam state and the record of shown messages are global, so each test starts from a
    // default ExamState and an empty record.
    void init();

    void sheetShowsTheResult_data();
    void sheetShowsTheResult();
    void sayingSoWhenACategoryHasNoQuestions();
    void shownAgainUnchanged();
    void viewWrongAnswersOpensTheExamsWindow_data();
    void viewWrongAnswersOpensTheExamsWindow();
    void exitEndsTheExamCycle_data();
    void exitEndsTheExamCycle();
    void unreadableBankIsReportedAndExitStillLeads();
    void lockedBankAtExitOffersRetry();
    void candidateNameShowsAsTyped();
    void printWritesAPageShowingTheSheet();
};

void ScoreSheetTest::init()
{
    examState() = ExamState {};
    Dialogs::clearShown();
}

// The expected percentages follow from (ID − 1) % 5. With IDs 1 to 16 wrong, category 0 loses 4
// (11/15 = 73), categories 1 and 2 lose 3 each (12/15 = 80) and categories 3 and 4 lose 3 each
// (11/14 = 78). A 17th wrong answer falls in category 1 and drops it to 73.
void ScoreSheetTest::sheetShowsTheResult_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QStringList>("percentages");
    QTest::newRow("pass at 780") << 16 << QStringLiteral("780/1000")
                                 << QStringLiteral("Congratulations!") << QColor(128, 255, 128)
                                 << QStringList {"73", "80", "80", "78", "78"};
    QTest::newRow("fail at 767") << 17 << QStringLiteral("767/1000")
                                 << QStringLiteral("Sorry, please try again!")
                                 << QColor(255, 192, 192)
                                 << QStringList {"73", "73", "80", "78", "78"};
}

void ScoreSheetTest::sheetShowsTheResult()
{
    QFETCH(int, wrong);
    QFETCH(QString, score);
    QFETCH(QString, message);
    QFETCH(QColor, background);
    QFETCH(QStringList, percentages);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, firstIds(wrong)));
    examState().ExamMode = 1;
    examState().CandidateName = QStringLiteral("Ada Candidate");
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    QVERIFY(sheet);
    // Scoring must succeed without showing any message box.
    QVERIFY(Dialogs::shown().isEmpty());

    QCOMPARE(sheet->windowTitle(), QStringLiteral("Score Sheet"));
    QCOMPARE(sheet->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(labelText(sheet, "lblExamTitle"), QStringLiteral("TALVO VORN Practice Exam"));
    QCOMPARE(labelText(sheet, "lblCandName"), QStringLiteral("Ada Candidate"));
    QCOMPARE(labelText(sheet, "lblExamDate"),
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QVERIFY(!labelText(sheet, "lblExamTime").isEmpty());
    QCOMPARE(labelText(sheet, "lblPassScore"), QStringLiteral("780/1000"));
    QCOMPARE(labelText(sheet, "lblScoreObtained"), score);
    auto *result = sheet->findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(result->text(), message);
    QCOMPARE(result->palette().color(QPalette::Window), background);
    QCOMPARE(result->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QVERIFY(result->autoFillBackground());
    // The score note stays hidden when every category has questions.
    QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("lblScoreNote"))->isVisible());

    // The category list and the percentages written, side by side and read-only.
    QCOMPARE(gridColumn(sheet, "DBGrid1", 0), (QStringList {"1", "2", "3", "4", "5"}));
    QCOMPARE(gridColumn(sheet, "DBGrid1", 1).first(), QStringLiteral("Category 0"));
    QCOMPARE(gridColumn(sheet, "DBGrid2", 1), percentages);
    for (const char *name : {"DBGrid1", "DBGrid2"}) {
        auto *grid = sheet->findChild<QTableView *>(QString::fromLatin1(name));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!grid->verticalHeader()->isVisible());
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    }
    // DBGrid2's first column is hidden and the grid sits to the right of DBGrid1, so each
    // percentage lines up with its category.
    auto *percentGrid = sheet->findChild<QTableView *>(QStringLiteral("DBGrid2"));
    QVERIFY(percentGrid->isColumnHidden(0));
    QVERIFY(percentGrid->geometry().left()
            > sheet->findChild<QTableView *>("DBGrid1")->geometry().right());
    QCOMPARE(labelText(sheet, "Lbl_score(0)"), percentages.first());
    // The first category of the sample layout holds 15 questions.
    QCOMPARE(labelText(sheet, "Lbl_sc_totals(0)"), QStringLiteral("15"));

    QCOMPARE(sheet->findChild<QPushButton *>("cmdPrint")->text(), QStringLiteral("&Print"));
    QCOMPARE(sheet->findChild<QPushButton *>("CmdAnswers")->text(),
            QStringLiteral("&View Wrong Answers"));
    QCOMPARE(sheet->findChild<QPushButton *>("CmdExit")->text(), QStringLiteral("&Exit "));
}

// A sixth category, "Unused", has no questions, so the note becomes visible. Its row in the
// percentage grid reads 0, while the score stays 1000 with everything answered correctly.
void ScoreSheetTest::sayingSoWhenACategoryHasNoQuestions()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.run({QStringLiteral("INSERT INTO cat (sl_no, cat_desc) VALUES (6, 'Unused')")}));
    QVERIFY(bank.answerAllCorrectly(1));
    examState().ExamMode = 1;
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    auto *note = sheet->findChild<QLabel *>(QStringLiteral("lblScoreNote"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("\"Unused\" has no questions")),
            qPrintable(note->text()));
    QCOMPARE(gridColumn(sheet, "DBGrid2", 1).last(), QStringLiteral("0"));
    QCOMPARE(labelText(sheet, "lblScoreObtained"), QStringLiteral("1000/1000"));
}

// Leaving the sheet for the wrong-answer window and coming back through cmdScoreRep must show the
// same window with the same results. The marks are set all correct in between, so a recomputation
// would show 1000 instead of the 726 from 20 wrong (53000/73 = 726.0).
void ScoreSheetTest::shownAgainUnchanged()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerWrongly(1, firstIds(20)));
    examState().ExamMode = 1;
    auto manager = makeResultsManager();
    // A QPointer becomes null if the sheet is deleted while away, so the later check fails instead
    // of touching a freed widget.
    QPointer<QWidget> sheet = manager->show(QStringLiteral("Form3"));
    const QString time = labelText(sheet, "lblExamTime");
    const QStringList percentages = gridColumn(sheet, "DBGrid2", 1);
    // The row keys of cat_scores are recorded so that a rewrite of the rows on return would show
    // up as a different list.
    const QVariant rowsBefore = bank.value(QStringLiteral("SELECT group_concat(autokey) FROM "
                                                          "cat_scores"));

    // A recomputation would now find nothing wrong.
    QVERIFY(bank.answerAllCorrectly(1));
    click(sheet, "CmdAnswers");
    QVERIFY(!sheet->isVisible());
    QWidget *wrongAnswers = manager->find(QStringLiteral("Form41"));
    QVERIFY(wrongAnswers && wrongAnswers->isVisible());
    click(wrongAnswers, "cmdScoreRep");

    QVERIFY(sheet && sheet->isVisible());
    // The manager must hand back the very same widget, not a newly built sheet.
    QCOMPARE(manager->find(QStringLiteral("Form3")), sheet.data());
    QCOMPARE(labelText(sheet, "lblScoreObtained"), QStringLiteral("726/1000"));
    QCOMPARE(labelText(sheet, "lblExamTime"), time);
    QCOMPARE(gridColumn(sheet, "DBGrid2", 1), percentages);
    QCOMPARE(
            bank.value(QStringLiteral("SELECT group_concat(autokey) FROM cat_scores")), rowsBefore);
}

void ScoreSheetTest::viewWrongAnswersOpensTheExamsWindow_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

// The bank is left unanswered here: the check is only about which window opens. Form4 followed by
// the exam number must be visible, and the other two wrong-answer windows must not even be loaded.
void ScoreSheetTest::viewWrongAnswersOpensTheExamsWindow()
{
    QFETCH(int, exam);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    examState().ExamMode = qint16(exam);
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    click(sheet, "CmdAnswers");
    QVERIFY(!sheet->isVisible());
    const QString window = QStringLiteral("Form4%1").arg(exam);
    QVERIFY(manager->isVisible(window));
    QCOMPARE(examState().WrongAnswerExam, qint16(exam));
    for (const QString &other :
            {QStringLiteral("Form41"), QStringLiteral("Form42"), QStringLiteral("Form43")})
        if (other != window)
            QVERIFY(!manager->find(other));
}

// byFrame closes the sheet through its frame instead of pressing Exit, and both are expected to
// end the cycle the same way.
void ScoreSheetTest::exitEndsTheExamCycle_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("exam 1, Exit") << 1 << false;
    QTest::newRow("exam 2, Exit") << 2 << false;
    QTest::newRow("exam 3, Exit") << 3 << false;
    QTest::newRow("exam 2, frame close button") << 2 << true;
}

void ScoreSheetTest::exitEndsTheExamCycle()
{
    QFETCH(int, exam);
    QFETCH(bool, byFrame);
    ResultsBank bank;
    QVERIFY(bank.isReady());
    for (int n = 1; n <= 3; ++n)
        QVERIFY(bank.answerWrongly(n, {1, 11, 30}));
    // Index 0 is unused, so marked[n] is the count for exam n.
    int marked[4] = {0, bank.markedCount(1), bank.markedCount(2), bank.markedCount(3)};
    QVERIFY(marked[1] > 0 && marked[2] > 0 && marked[3] > 0);

    examState().ExamMode = qint16(exam);
    examState().QuestionNumber = 73;
    auto manager = makeResultsManager();
    // The manager is put into the state an exam leaves behind: main window hidden, exam window
    // loaded, QuestionNumber at the last question.
    manager->hide(QStringLiteral("Form1"));
    manager->load(QStringLiteral("Form211"));
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    click(sheet, "CmdAnswers");
    QWidget *wrongAnswers = manager->find(QStringLiteral("Form4%1").arg(exam));
    QVERIFY(wrongAnswers);
    click(wrongAnswers, "Picture1"); // the first wrong answer, question 1, has an exhibit
    QVERIFY(manager->isVisible(QStringLiteral("Form2C")));
    ExhibitDouble::returnToCaller(*manager);
    click(wrongAnswers, "cmdScoreRep");
    QVERIFY(sheet->isVisible());

    if (byFrame)
        sheet->close();
    else
        click(sheet, "CmdExit");

    // Only the exam just taken loses its marks; the other two exams keep the counts recorded
    // before.
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(bank.markedCount(n), n == exam ? 0 : marked[n]);
    QCOMPARE(examState().ExamMode, qint16(0));
    QCOMPARE(examState().QuestionNumber, qint16(0));
    QCOMPARE(examState().WrongAnswerExam, qint16(0));
    // Every window of the cycle, including the exhibit, must be released, not just hidden.
    QVERIFY(isReleased(*manager, {"Form211", "Form3", "Form41", "Form42", "Form43", "Form2C"}));
    QVERIFY(manager->isVisible(QStringLiteral("Form1")));
    QVERIFY(Dialogs::shown().isEmpty());
}

// No bank exists in the empty folder, so opening the sheet reports one critical message naming
// vorn09.mdb. It leaves the score and result labels blank and shows the "could not be scored"
// note.
void ScoreSheetTest::unreadableBankIsReportedAndExitStillLeads()
{
    TemporaryWorkingFolder emptyFolder;
    examState().ExamMode = 1;
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    QVERIFY(sheet);
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().icon, MessageIcon::Critical);
    QVERIFY(Dialogs::shown().first().text.contains(QStringLiteral("vorn09.mdb")));
    QCOMPARE(labelText(sheet, "lblScoreObtained"), QString());
    QCOMPARE(labelText(sheet, "Label1"), QString());
    auto *note = sheet->findChild<QLabel *>(QStringLiteral("lblScoreNote"));
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("could not be scored")));

    // A question bank that is not there holds no marks to clear: nothing more to say.
    click(sheet, "CmdExit");
    // Exit adds no second message and creates no bank file, yet it still returns to the main
    // window.
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(examState().ExamMode, qint16(0));
    QVERIFY(!manager->find(QStringLiteral("Form3")));
    QVERIFY(manager->isVisible(QStringLiteral("Form1")));
    QVERIFY(!QFile::exists(emptyFolder.filePath(QStringLiteral("vorn09.mdb"))));
}

// Another program holds the bank while Exit clears the marks. The queued answers, Retry and then
// Cancel, lead to exactly two Retry/Cancel messages saying the marks could not be cleared because
// the bank is locked.
void ScoreSheetTest::lockedBankAtExitOffersRetry()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerAllCorrectly(2));
    examState().ExamMode = 2;
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    QCOMPARE(labelText(sheet, "lblScoreObtained"), QStringLiteral("1000/1000"));
    {
        OtherProgramLock lock(bank.path());
        QVERIFY(lock.held());
        Dialogs::queueAnswer(MessageAnswer::Retry);
        Dialogs::queueAnswer(MessageAnswer::Cancel);
        click(sheet, "CmdExit");
        QCOMPARE(Dialogs::shown().size(), 2);
        for (const ShownMessage &shown : Dialogs::shown()) {
            QCOMPARE(shown.buttons, MessageButtons::RetryCancel);
            QVERIFY2(shown.text.contains(QStringLiteral("could not be cleared"))
                            && shown.text.contains(QStringLiteral("locked by another program")),
                    qPrintable(shown.text));
        }
        QVERIFY(lock.release());
    }
    // Giving up still ends the cycle; the marks stay for the next draw to clear.
    QVERIFY(manager->isVisible(QStringLiteral("Form1")));
    QCOMPARE(examState().ExamMode, qint16(0));
    // The marks stay as answerAllCorrectly left them. In integer arithmetic the expected count is
    // 73 + 73 / 4 = 73 + 18 = 91.
    QCOMPARE(bank.markedCount(2), 73 + 73 / 4);
}

// The name is typed into a real input dialog, markup characters included. It must reach the sheet
// as the literal text "<b>Ann</b>" through the label's accessible name.
void ScoreSheetTest::candidateNameShowsAsTyped()
{
    ResultsBank bank;
    QVERIFY(bank.isReady());
    auto manager = makeResultsManager();
    QWidget *main = manager->show(QStringLiteral("Form1"));
    // The candidate types the name into the real prompt.
    Dialogs::setScripted(false);
    // A zero-delay timer fires once the modal prompt's own event loop is running, so it can find
    // the dialog as the active modal widget; if no prompt is open it does nothing.
    QTimer::singleShot(0, this, [] {
        auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        auto *edit = prompt->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("<b>Ann</b>"));
        QTest::mouseClick(prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                Qt::LeftButton);
    });
    main->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
    // Scripting is restored before the comparisons, so a failing check cannot leave real message
    // boxes on for later tests.
    Dialogs::setScripted(true);
    QCOMPARE(examState().CandidateName, QStringLiteral("<b>Ann</b>"));

    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    QAccessibleInterface *name = QAccessible::queryAccessibleInterface(
            sheet->findChild<QLabel *>(QStringLiteral("lblCandName")));
    QVERIFY(name);
    QCOMPARE(name->text(QAccessible::Name), QStringLiteral("<b>Ann</b>"));
}

// Print must write one PDF into the working folder and report its name in one message while the
// sheet stays open. The page is then rendered with pdftoppm to check that it carries the sheet.
void ScoreSheetTest::printWritesAPageShowingTheSheet()
{
    // With a default printer installed the page would go to it instead of to a file, so there
    // would be nothing to inspect.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("A printer is installed: the page would go to it, not to a file.");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is needed to look at the printed page.");
    ResultsBank bank;
    QVERIFY(bank.isReady());
    QVERIFY(bank.answerAllCorrectly(1));
    examState().ExamMode = 1;
    auto manager = makeResultsManager();
    QWidget *sheet = manager->show(QStringLiteral("Form3"));
    click(sheet, "cmdPrint");

    const QStringList pdfs = QDir::current().entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(pdfs.first()));
    QVERIFY(sheet->isVisible());

    QProcess convert;
    // A low resolution of 40 dpi and a single output file, page.png, keep the pixel scan small.
    convert.start(pdftoppm,
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                    QStringLiteral("-singlefile"), pdfs.first(), QStringLiteral("page")});
    QVERIFY(convert.waitForFinished(30000));
    QCOMPARE(convert.exitCode(), 0);
    const QImage page(QStringLiteral("page.png"));
    QVERIFY(!page.isNull());
    int inked = 0;
    int passColour = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as ink when any channel is below 200, that is, anything clearly
            // darker than white.
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                ++inked;
            // This matches the pass background (128, 255, 128) set on the result label, with some
            // tolerance for rendering.
            if (qAbs(c.red() - 128) < 12 && c.green() > 240 && qAbs(c.blue() - 128) < 12)
                ++passColour;
        }
    // More than 1% of the page must be inked, so a blank page fails.
    QVERIFY2(inked > page.width() * page.height() / 100, qPrintable(QString::number(inked)));
    QVERIFY2(passColour > 50, "the green pass box is on the page");
}

QTEST_MAIN(ScoreSheetTest)
#include "tst_scoresheet.moc"
