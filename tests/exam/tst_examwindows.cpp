/*
 * Drives the exam windows through a real WindowManager, as a candidate would. Each test gets a
 * fresh manager showing the main window Form1, with the exam windows registered, a reset exam
 * state and a temporary working folder for the sample bank vorn09.mdb. Controls are found by
 * object name and clicked only when visible and enabled, and message boxes come from the scripted
 * Dialogs queue. The checks cover what the candidate sees, what lands in the bank and which
 * windows stand after each step.
 */
#include "exam/DrawQuestions.h"
#include "exam/ExamWindow.h"
#include "exam/ExamWindows.h"
#include "exam/ShowAnswerWindow.h"
#include "platform/Dialogs.h"
#include "questionbank/QuestionBank.h"
#include "results/ResultsWindows.h"
#include "shell/ExamState.h"
#include "shell/MainWindow.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vornpro;
using namespace vornpro::test;

namespace {

const QString bank = QStringLiteral("vorn09.mdb");
// Windows an exhibit may return to; tests that need them register each name as a bare QWidget, so
// visibility alone shows where control went.
const QStringList stubWindows
        = {"Form3", "Form11", "Form12", "Form13", "Form41", "Form42", "Form43"};

// Warns with the name of a control that is missing, so a failed lookup is named in the log before
// a check fails on the null pointer.
template<class T = QWidget>
T *child(QWidget *window, const QString &name)
{
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// bank is a relative path, resolved in the temporary folder made current by the test; the ID is
// passed as text.
QString storedMarks(int exam, const QString &id)
{
    return queryValue(bank,
            QStringLiteral("SELECT correctanswer1 || ',' || correctanswer2 || ',' "
                           "|| correctanswer3 || ',' || correctanswer4 FROM exam%1 "
                           "WHERE ID = %2")
                    .arg(exam)
                    .arg(id))
            .toString();
}

// The ID drawn at position slNo, read straight from tblRandom as text so it compares directly with
// the ID box.
QString drawnId(int slNo)
{
    return queryValue(bank, QStringLiteral("SELECT ID FROM tblRandom WHERE sl_no = %1").arg(slNo))
            .toString();
}

// The text of a label as the user reads it: markup is rendered, not shown.
QString shownText(QLabel *label)
{
    // Goes through the accessibility interface instead of QLabel::text(); a missing label gives a
    // marker string that no check expects.
    QAccessibleInterface *shown = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    return shown ? shown->text(QAccessible::Name) : QStringLiteral("<no label>");
}

// Records which of the watched widgets are painted.
class PaintCounter : public QObject
{
public:
    // Filters go in at construction; the counter must live until the paints it should see have
    // been delivered.
    explicit PaintCounter(const QList<QWidget *> &watched)
    {
        for (QWidget *widget : watched)
            widget->installEventFilter(this);
    }
    QStringList widgets;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QObject *named = watched;
            // Viewports and scroll bars have no object name, so a paint is reported under the
            // nearest named ancestor.
            while (named && named->objectName().isEmpty())
                named = named->parent();
            widgets << (named ? named->objectName() : QStringLiteral("?"));
        }
        // Returning false lets every paint go through; the filter only records.
        return false;
    }
};

// Writes a solid PNG of the given size, creating its folder first, so an exhibit can load a real
// picture whose size is known.
void savePicture(const QString &name, QSize size)
{
    QDir().mkpath(QFileInfo(name).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(name, "PNG"));
}

} // namespace

class ExamWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { scriptDialogs(); }
    void init();
    void cleanup();

    void informationWindowShowsTheTestInformation();
    void informationWindowIsShownAgainUnread();
    void informationWindowClosesWithoutExam_data();
    void informationWindowClosesWithoutExam();
    void informationWindowKeepsTabForMoving();
    void informationWindowReportsMissingBank();
    void rulesOkStartsOnlyAnExam_data();
    void rulesOkStartsOnlyAnExam();
    void rulesCancelGoesBack();

    void examWindowShowsTheFirstDrawnQuestion();
    void singleAnswerKeepsTheLastOption();
    void multipleAnswerStoresEveryTick();
    void storedSeveralYesAlwaysSelectTheFirst();
    void movesRepaintOnlyWhatChanged();
    void nextAndPreviousStopAtTheEnds();
    void endExamWritesEveryMark_data();
    void endExamWritesEveryMark();
    void timeOutEndsTheAnswerAndExhibitWindows_data();
    void timeOutEndsTheAnswerAndExhibitWindows();
    void leftOverWindowsShowTheCurrentQuestion();
    void returnAfterTheExamNeverScoresAgain();
    void pauseSurvivesShowAnswer();
    void showAnswerClockStartsAfresh();
    void frameCloseAsksToEnd_data();
    void frameCloseAsksToEnd();
    void refusedDrawOffersOnlyTheWayBack();
    void failedWriteKeepsTheQuestion();
    void goneQuestionBankStillEndsTheExam_data();
    void goneQuestionBankStillEndsTheExam();
    void lockedQuestionBankOffersRetry();
    void contentAndNamesShowAsPlainText();

    void exhibitReturnsToItsCaller_data();
    void exhibitReturnsToItsCaller();
    void exhibitFromTheExamWindow();
    void exhibitNotesUnshownPicture_data();
    void exhibitNotesUnshownPicture();
    void largeExhibitScrolls();

    void wholeExamFromTheExamMenu();

private:
    void registerStubs(const QStringList &names);
    void createBank(const SampleBankOptions &options = {});
    ExamWindow *startExam(qint16 exam);
    void moveTo(ExamWindow *window, const std::function<bool()> &wanted);
    void click(QWidget *widget);

    std::unique_ptr<TemporaryWorkingFolder> m_folder;
    WindowManager *m_windows = nullptr;
};

void ExamWindowsTest::init()
{
    Dialogs::clearShown();
    // The exam state is reset to a default ExamState, so a mode, name or exhibit file from the
    // previous test never carries over.
    examState() = ExamState {};
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    m_windows = new WindowManager;
    m_windows->registerWindow(
            QStringLiteral("Form1"), [](WindowManager &m) { return new MainWindow(m); });
    registerExamWindows(*m_windows);
    // Form1 is shown first, so tests can check when it hides and when it comes back.
    m_windows->show(QStringLiteral("Form1"));
}

void ExamWindowsTest::cleanup()
{
    // Deleting the manager deletes the windows it still holds; windows closed during the test were
    // only scheduled with deleteLater, so the posted deletions run before the folder goes.
    delete m_windows;
    m_windows = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder.reset();
}

// QHash::insert replaces any factory already under the name, so a registered window can be swapped
// for a bare QWidget.
void ExamWindowsTest::registerStubs(const QStringList &names)
{
    for (const QString &name : names)
        m_windows->registerWindow(name, [](WindowManager &) { return new QWidget; });
}

void ExamWindowsTest::createBank(const SampleBankOptions &options)
{
    QVERIFY(createSampleQuestionBank(m_folder->filePath(bank), options));
}

// Starts an exam as the rules dialog does: sets the mode, shows Dialog and presses OK. It returns
// null if no exam window was made.
ExamWindow *ExamWindowsTest::startExam(qint16 exam)
{
    examState().ExamMode = exam;
    QWidget *rules = m_windows->show(QStringLiteral("Dialog"));
    click(child<QPushButton>(rules, QStringLiteral("OKButton")));
    return m_windows->findAs<ExamWindow>(QStringLiteral("Form211"));
}

void ExamWindowsTest::moveTo(ExamWindow *window, const std::function<bool()> &wanted)
{
    // Presses Next until wanted() holds, at most 73 times (one full draw), and fails if no
    // question in the draw matches.
    for (int n = 0; n < 73 && !wanted(); ++n)
        click(child(window, QStringLiteral("CmdNextQ")));
    QVERIFY(wanted());
}

void ExamWindowsTest::click(QWidget *widget)
{
    // Hidden or disabled controls are refused, so a test cannot press what the candidate could
    // not.
    QVERIFY(widget);
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(widget->objectName()));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ExamWindowsTest::informationWindowShowsTheTestInformation()
{
    createBank();
    // The menu item prompts for the candidate's name through Dialogs, and the queued input answers
    // that prompt.
    Dialogs::queueInput(QStringLiteral("Ada Lovelace"));
    m_windows->find(QStringLiteral("Form1"))
            ->findChild<QAction *>(QStringLiteral("mnuExamsub2"))
            ->trigger();
    // mnuExamsub2 chooses exam 2 and keeps the main window visible behind the information window.
    QCOMPARE(examState().ExamMode, qint16(2));
    QCOMPARE(examState().CandidateName, QStringLiteral("Ada Lovelace"));

    QWidget *splash = m_windows->find(QStringLiteral("frmSplash"));
    QVERIFY(splash && splash->isVisible());
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QCOMPARE(child<QLabel>(splash, "lblVersion")->text(), QStringLiteral("Version 3.0.0"));
    QCOMPARE(child<QLabel>(splash, "lblCompanyProduct")->text(), QStringLiteral("Tessaron"));
    QCOMPARE(
            child<QLabel>(splash, "lblProductName")->text(), QStringLiteral("VORN 771-304 Sample"));
    QCOMPARE(child<QLineEdit>(splash, "Text1")->text(), QStringLiteral("VORN 771-304 Sample"));
    QCOMPARE(child<QLineEdit>(splash, "Text2")->text(), QStringLiteral("Sample Author"));
    QCOMPARE(child<QLineEdit>(splash, "Text3")->text(), QStringLiteral("2026"));
    QCOMPARE(child<QPlainTextEdit>(splash, "Text4")->toPlainText(),
            QStringLiteral("A sample exam.\nSecond line."));
    QCOMPARE(child<QPlainTextEdit>(splash, "Text5")->toPlainText(),
            QStringLiteral("Sample disclaimer."));
    // The read-only fields hold the bank's test information; Text6 is the question count.
    QCOMPARE(child<QLineEdit>(splash, "Text6")->text(), QStringLiteral("73"));
    QCOMPARE(child<QLabel>(splash, "Label5")->text(),
            QStringLiteral("Software Agreement (EULA) and  Disclaimer"));
    QCOMPARE(child<QPushButton>(splash, "Command1")->text(), QStringLiteral("&Next >>"));
    QVERIFY(child<QLineEdit>(splash, "Text1")->isReadOnly());
    QVERIFY(child<QPlainTextEdit>(splash, "Text4")->isReadOnly());
}

void ExamWindowsTest::informationWindowIsShownAgainUnread()
{
    createBank();
    examState().ExamMode = 1;
    // Next on the information window hides it and shows the rules Dialog; the window itself stays
    // loaded.
    QWidget *splash = m_windows->show(QStringLiteral("frmSplash"));
    click(child(splash, QStringLiteral("Command1")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Dialog")));
    QVERIFY(!splash->isVisible());

    // The bank changes after the window has read it, and the window, being only hidden, must still
    // show the old author.
    QVERIFY(runStatements(bank,
            {QStringLiteral("UPDATE \"Test Information\" SET "
                            "author_name = 'Someone Else'")}));
    m_windows->find(QStringLiteral("Form1"))
            ->findChild<QAction *>(QStringLiteral("mnuExamsub3"))
            ->trigger();
    // The same widget comes back: hiding keeps the window and what it read.
    QCOMPARE(m_windows->find(QStringLiteral("frmSplash")), splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(child<QLineEdit>(splash, "Text2")->text(), QStringLiteral("Sample Author"));
}

void ExamWindowsTest::informationWindowClosesWithoutExam_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key"); // 0: a mouse click

    // Each row is an action that must close the information window without going on to the rules;
    // key 0 means a mouse click on the control.
    QTest::newRow("click on the band") << "Frame1" << 0;
    QTest::newRow("click on the product name") << "lblProductName" << 0;
    QTest::newRow("letter in a text box") << "Text2" << int(Qt::Key_A);
    QTest::newRow("digit in the description") << "Text4" << int(Qt::Key_7);
    QTest::newRow("space on Next") << "Command1" << int(Qt::Key_Space);
    QTest::newRow("Escape") << "Text1" << int(Qt::Key_Escape);
}

void ExamWindowsTest::informationWindowClosesWithoutExam()
{
    QFETCH(QString, control);
    QFETCH(int, key);

    createBank();
    examState().ExamMode = 1;
    QWidget *splash = m_windows->show(QStringLiteral("frmSplash"));
    QWidget *target = child(splash, control);
    QVERIFY(target);
    if (key)
        QTest::keyClick(target, Qt::Key(key));
    else
        QTest::mouseClick(target, Qt::LeftButton);

    // No later window is made, and the chosen exam mode stays.
    QVERIFY(!m_windows->find(QStringLiteral("frmSplash")));
    QVERIFY(!m_windows->find(QStringLiteral("Dialog")));
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QCOMPARE(examState().ExamMode, qint16(1));

    // Closed, it reads the question bank again when it is next shown.
    QVERIFY(runStatements(bank,
            {QStringLiteral("UPDATE \"Test Information\" SET "
                            "author_name = 'Someone Else'")}));
    splash = m_windows->show(QStringLiteral("frmSplash"));
    QCOMPARE(child<QLineEdit>(splash, "Text2")->text(), QStringLiteral("Someone Else"));
}

void ExamWindowsTest::informationWindowKeepsTabForMoving()
{
    createBank();
    QWidget *splash = m_windows->show(QStringLiteral("frmSplash"));
    // Tab and the Alt+N mnemonic are the keys that move instead of closing: after them the same
    // window still stands.
    QTest::keyClick(child(splash, QStringLiteral("Text1")), Qt::Key_Tab);
    QTest::keyClick(child(splash, QStringLiteral("Command1")), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(m_windows->find(QStringLiteral("frmSplash")), splash);
}

void ExamWindowsTest::informationWindowReportsMissingBank()
{
    // No bank has been made in this test, so the menu path stops with a report after the name
    // prompt.
    m_windows->find(QStringLiteral("Form1"))
            ->findChild<QAction *>(QStringLiteral("mnuExamsub1"))
            ->trigger();
    QVERIFY(!m_windows->find(QStringLiteral("frmSplash")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QCOMPARE(Dialogs::shown().size(), 2); // the name prompt, then the report
    QVERIFY(Dialogs::shown().last().text.contains(QStringLiteral("vorn09.mdb")));
    QVERIFY(!QFile::exists(bank));
}

void ExamWindowsTest::rulesOkStartsOnlyAnExam_data()
{
    QTest::addColumn<int>("examMode");
    QTest::addColumn<bool>("starts");

    QTest::newRow("exam 1") << 1 << true;
    QTest::newRow("exam 2") << 2 << true;
    QTest::newRow("exam 3") << 3 << true;
    // Only modes 1..3 start an exam; 0 and the review modes 11 and 33 leave the rules, information
    // and main windows visible and make no exam window.
    QTest::newRow("none") << 0 << false;
    QTest::newRow("review of exam 1") << 11 << false;
    QTest::newRow("review of exam 3") << 33 << false;
}

void ExamWindowsTest::rulesOkStartsOnlyAnExam()
{
    QFETCH(int, examMode);
    QFETCH(bool, starts);

    createBank();
    examState().ExamMode = qint16(examMode);
    m_windows->show(QStringLiteral("frmSplash"));
    QWidget *rules = m_windows->show(QStringLiteral("Dialog"));
    QCOMPARE(rules->windowTitle(), QStringLiteral("Please Note..."));
    // The label is compared exactly, trailing space included.
    QCOMPARE(child<QLabel>(rules, "Label1")->text(),
            QStringLiteral("You will have 73 questions and have to answer in 90 minutes or "
                           "less. "));
    QVERIFY(child<QLabel>(rules, "Label1")->font().bold());
    click(child(rules, QStringLiteral("OKButton")));

    QCOMPARE(m_windows->isVisible(QStringLiteral("Form211")), starts);
    QCOMPARE(m_windows->isVisible(QStringLiteral("Dialog")), !starts);
    QCOMPARE(m_windows->isVisible(QStringLiteral("frmSplash")), !starts);
    QCOMPARE(m_windows->isVisible(QStringLiteral("Form1")), !starts);
    // The exam window's title carries the mode number, for example "Exam #2".
    if (starts)
        QCOMPARE(m_windows->find(QStringLiteral("Form211"))->windowTitle(),
                QStringLiteral("Exam #%1").arg(examMode));
    else
        QVERIFY(!m_windows->find(QStringLiteral("Form211")));
}

void ExamWindowsTest::rulesCancelGoesBack()
{
    createBank();
    examState().ExamMode = 2;
    examState().CandidateName = QStringLiteral("Grace");
    QWidget *rules = m_windows->show(QStringLiteral("Dialog"));
    // Cancel hides the rules and returns to the main window, keeping the chosen exam and candidate
    // name.
    click(child(rules, QStringLiteral("CancelButton")));
    QVERIFY(!rules->isVisible());
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QCOMPARE(examState().ExamMode, qint16(2));
    QCOMPARE(examState().CandidateName, QStringLiteral("Grace"));
}

void ExamWindowsTest::examWindowShowsTheFirstDrawnQuestion()
{
    createBank();
    ExamWindow *exam = startExam(2);
    QVERIFY(exam && exam->isVisible());
    QVERIFY(exam->hasQuestion());
    QCOMPARE(examState().QuestionNumber, qint16(1));
    // Before any tick, the clock label holds its placeholder text while the one-second Timer1
    // already runs.
    QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLabel>(exam, "lblClock")->text(), QStringLiteral("ClockDisplay"));
    QCOMPARE(child<QLabel>(exam, "LblPause")->text(), QStringLiteral("Pause Timer"));
    QVERIFY(child<QTimer>(exam, "Timer1")->isActive());
    QCOMPARE(child<QTimer>(exam, "Timer1")->interval(), 1000);

    const QString id = child<QLineEdit>(exam, "Text1")->text();
    QCOMPARE(id, drawnId(1));
    QCOMPARE(child<QPlainTextEdit>(exam, "text2(0)")->toPlainText(),
            QStringLiteral("Exam 2 question %1?").arg(id));
    QCOMPARE(child<QPlainTextEdit>(exam, "text2(5)")->toPlainText(),
            QStringLiteral("Answer D of %1").arg(id));
    // The shown question's exhibit file comes from its diagram1 column; the picture icon is
    // visible only when that is non-empty.
    const QString diagram = queryValue(bank,
            QStringLiteral("SELECT diagram1 FROM exam2 WHERE "
                           "ID = %1")
                    .arg(id))
                                    .toString();
    QCOMPARE(examState().ExhibitFile, diagram);
    QCOMPARE(child(exam, "Picture1")->isVisible(), !diagram.isEmpty());
    // The type text picks the answer controls: radio Options for single_answer, check boxes
    // otherwise.
    const bool single = child<QLineEdit>(exam, "Text3")->text() == QLatin1String("single_answer");
    QCOMPARE(child(exam, "Option1")->isVisible(), single);
    QCOMPARE(child(exam, "Check1")->isVisible(), !single);

    // One tick moves the 75-minute countdown to 01:14:59.
    exam->clockTick();
    QCOMPARE(child<QLabel>(exam, "lblClock")->text(), QStringLiteral("01:14:59"));

    // The icon follows the question as the candidate moves on.
    moveTo(exam, [&] { return !examState().ExhibitFile.isEmpty(); });
    QVERIFY(child(exam, "Picture1")->isVisible());
    moveTo(exam, [&] { return examState().ExhibitFile.isEmpty(); });
    QVERIFY(!child(exam, "Picture1")->isVisible());
}

void ExamWindowsTest::singleAnswerKeepsTheLastOption()
{
    createBank();
    ExamWindow *exam = startExam(1);
    auto *type = child<QLineEdit>(exam, "Text3");
    moveTo(exam, [&] { return type->text() == QLatin1String("single_answer"); });
    const QString id = child<QLineEdit>(exam, "Text1")->text();

    // Option2 then Option4: only the last option counts. The hidden Check boxes follow the options
    // and hold what gets stored.
    click(child(exam, QStringLiteral("Option2")));
    click(child(exam, QStringLiteral("Option4")));
    QVERIFY(!child<QCheckBox>(exam, "Check2")->isChecked());
    QVERIFY(child<QCheckBox>(exam, "Check4")->isChecked());
    QVERIFY(!child<QCheckBox>(exam, "Check4")->isVisible());

    // On the last question Next cannot move, so the move that writes marks goes back instead, and
    // the return trip is mirrored.
    const bool atLast = child<QLabel>(exam, "LblRec_Count")->text() == QLatin1String("73");
    click(child(exam, atLast ? QStringLiteral("cmdPrevQ") : QStringLiteral("CmdNextQ")));
    QCOMPARE(storedMarks(1, id), QStringLiteral("0,0,0,1"));
    click(child(exam, atLast ? QStringLiteral("CmdNextQ") : QStringLiteral("cmdPrevQ")));
    QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);
    QVERIFY(child<QRadioButton>(exam, "Option4")->isChecked());
    QVERIFY(!child<QRadioButton>(exam, "Option2")->isChecked());
}

void ExamWindowsTest::multipleAnswerStoresEveryTick()
{
    createBank();
    ExamWindow *exam = startExam(3);
    auto *type = child<QLineEdit>(exam, "Text3");
    moveTo(exam, [&] { return type->text() == QLatin1String("multiple_answer"); });
    QVERIFY(!child(exam, "Option1")->isVisible());
    const QString id = child<QLineEdit>(exam, "Text1")->text();

    // Check2 is ticked and cleared again, leaving 1 and 3; nothing is written before the move.
    click(child(exam, QStringLiteral("Check1")));
    click(child(exam, QStringLiteral("Check3")));
    click(child(exam, QStringLiteral("Check2")));
    click(child(exam, QStringLiteral("Check2")));
    QCOMPARE(storedMarks(3, id), QStringLiteral("0,0,0,0"));
    const bool atLast = child<QLabel>(exam, "LblRec_Count")->text() == QLatin1String("73");
    click(child(exam, atLast ? QStringLiteral("cmdPrevQ") : QStringLiteral("CmdNextQ")));
    QCOMPARE(storedMarks(3, id), QStringLiteral("1,0,1,0"));
}

void ExamWindowsTest::storedSeveralYesAlwaysSelectTheFirst()
{
    createBank();
    // Outside data: single-answer questions come with several Yes marks once drawn.
    QVERIFY(runStatements(bank,
            {QStringLiteral("CREATE TRIGGER several AFTER INSERT ON tblRandom BEGIN "
                            "UPDATE exam1 SET correctanswer2 = 1, correctanswer3 = 1, "
                            "correctanswer4 = 1 WHERE ID = NEW.ID AND question_type = "
                            "'single_answer'; END")}));
    // The trigger fires on each insert of the draw, so every drawn single-answer question of exam
    // 1 starts with 0,1,1,1.
    ExamWindow *exam = startExam(1);
    auto *type = child<QLineEdit>(exam, "Text3");
    QStringList singles;
    // Option 2 stays selected from one such question to the next: it must still be the one.
    for (int k = 1; k <= 73; ++k) {
        const QString id = child<QLineEdit>(exam, "Text1")->text();
        if (type->text() == QLatin1String("single_answer")) {
            singles << id;
            QCOMPARE(storedMarks(1, id), QStringLiteral("0,1,1,1"));
            QVERIFY2(child<QRadioButton>(exam, "Option2")->isChecked(), qPrintable(id));
            QVERIFY(!child<QRadioButton>(exam, "Option3")->isChecked());
            QVERIFY(!child<QRadioButton>(exam, "Option4")->isChecked());
        }
        // The last question ends the exam instead of moving; each move and the end store only the
        // selected option, leaving 0,1,0,0.
        click(child(exam, k < 73 ? QStringLiteral("CmdNextQ") : QStringLiteral("cmdEndExam")));
    }
    // At least three single-answer questions are needed for Option 2 to be carried from one such
    // question to another.
    QVERIFY(singles.size() > 2);
    for (const QString &id : std::as_const(singles))
        QCOMPARE(storedMarks(1, id), QStringLiteral("0,1,0,0"));
}

void ExamWindowsTest::movesRepaintOnlyWhatChanged()
{
    createBank();
    // Every question has the same long first answer; its box keeps text and scroll position.
    QStringList lines;
    for (int line = 1; line <= 40; ++line)
        lines << QStringLiteral("Line %1 of the same first answer.").arg(line);
    // The \r\n breaks give 40 lines, enough for the answer box to scroll.
    QVERIFY(runStatements(bank,
            {QStringLiteral("UPDATE exam1 SET answer1 = '%1'")
                            .arg(lines.join(QStringLiteral("\r\n")))}));
    ExamWindow *exam = startExam(1);
    QVERIFY(QTest::qWaitForWindowExposed(exam));
    // Pausing stops the exam clock's own timer, so only the ticks called below change the clock.
    click(child(exam, QStringLiteral("LblPause"))); // no tick of its own meanwhile
    auto *sameAnswer = child<QPlainTextEdit>(exam, "text2(1)");
    QScrollBar *scroll = sameAnswer->verticalScrollBar();
    // Layout happens after showing; QTRY waits until the box has a scroll range.
    QTRY_VERIFY(scroll->maximum() > 0);
    sameAnswer->setFocus();
    QTest::keyClick(sameAnswer, Qt::Key_PageDown);
    const int scrolled = scroll->value();
    QVERIFY(scrolled > 0);
    // The focus and the mouse leave the controls used so far.
    for (int k = 2; k <= 3; ++k) {
        click(child(exam, QStringLiteral("CmdNextQ")));
        QCoreApplication::processEvents();
    }

    // Nothing that stays the same from one question to the next is painted again, whatever
    // changes around it: the question number's digits, the kind of marks, the exhibit icon,
    // the clock's digits.
    QList<QWidget *> unchanged = {sameAnswer->viewport()};
    // Watched are the fixed labels and buttons, the long answer's viewport and the scroll bars of
    // the text boxes that keep their size.
    for (const char *name : {"lblID", "Label2", "Label1", "LblPause", "lblBestChoice", "cmdEndExam",
                 "Command1", "cmdPrevQ"})
        unchanged << child(exam, QString::fromLatin1(name));
    for (const char *name : {"text2(0)", "text2(1)", "text2(2)", "text2(4)", "text2(5)"})
        unchanged << child<QPlainTextEdit>(exam, QString::fromLatin1(name))->verticalScrollBar();
    PaintCounter painted(unchanged);
    // No move from question 4 to 73 may repaint a watched control.
    for (int k = 4; k <= 73; ++k) {
        click(child(exam, QStringLiteral("CmdNextQ")));
        QCoreApplication::processEvents();
        QVERIFY2(painted.widgets.isEmpty(), qPrintable(painted.widgets.join(QLatin1Char(' '))));
    }
    QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QStringLiteral("73"));
    // Twelve ticks change the clock's digits several times, and none may repaint a watched control
    // either.
    for (int tick = 0; tick < 12; ++tick) {
        exam->clockTick();
        QCoreApplication::processEvents();
    }
    QVERIFY2(painted.widgets.isEmpty(), qPrintable(painted.widgets.join(QLatin1Char(' '))));
    // The long answer keeps its scroll position across all the moves.
    QCOMPARE(scroll->value(), scrolled);
}

void ExamWindowsTest::nextAndPreviousStopAtTheEnds()
{
    createBank();
    ExamWindow *exam = startExam(1);
    auto *id = child<QLineEdit>(exam, "Text1");
    auto *number = child<QLabel>(exam, "LblRec_Count");

    // Previous on question 1 and Next on question 73 both leave the question shown as it was.
    click(child(exam, QStringLiteral("cmdPrevQ")));
    QCOMPARE(id->text(), drawnId(1));
    QCOMPARE(number->text(), QStringLiteral("1"));
    for (int k = 2; k <= 73; ++k) {
        click(child(exam, QStringLiteral("CmdNextQ")));
        QCOMPARE(id->text(), drawnId(k));
    }
    click(child(exam, QStringLiteral("CmdNextQ")));
    QCOMPARE(id->text(), drawnId(73));
    QCOMPARE(number->text(), QStringLiteral("73"));
    QCOMPARE(examState().QuestionNumber, qint16(73));
    click(child(exam, QStringLiteral("cmdPrevQ")));
    QCOMPARE(id->text(), drawnId(72));
    QCOMPARE(number->text(), QStringLiteral("72"));
}

void ExamWindowsTest::endExamWritesEveryMark_data()
{
    QTest::addColumn<bool>("withScoreSheet");
    QTest::newRow("to the score sheet") << true;
    QTest::newRow("no score sheet: main window") << false;
}

void ExamWindowsTest::endExamWritesEveryMark()
{
    QFETCH(bool, withScoreSheet);
    // Whether Form3 is registered decides where End Exam goes: to the score sheet if it is, back
    // to the main window if not.
    if (withScoreSheet)
        registerStubs({QStringLiteral("Form3")});
    createBank();
    ExamWindow *exam = startExam(1);
    click(child(exam, QStringLiteral("CmdNextQ")));
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    // Answer 4 is ticked through whichever control set the question shows, and both store 0,0,0,1.
    click(child(exam,
            child(exam, QStringLiteral("Check4"))->isVisible() ? QStringLiteral("Check4")
                                                               : QStringLiteral("Option4")));
    click(child(exam, QStringLiteral("cmdEndExam")));

    QCOMPARE(storedMarks(1, id), QStringLiteral("0,0,0,1"));
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    if (withScoreSheet)
        QVERIFY(m_windows->isVisible(QStringLiteral("Form3")));
    QCOMPARE(m_windows->isVisible(QStringLiteral("Form1")), !withScoreSheet);
    // The exam mode stays set after the end.
    QCOMPARE(examState().ExamMode, qint16(1));
}

void ExamWindowsTest::timeOutEndsTheAnswerAndExhibitWindows_data()
{
    QTest::addColumn<QString>("open"); // the window open when the time runs out
    QTest::addColumn<QString>("opener");
    // Form5 is opened by Command1 and Form2C by Picture1; each hides the exam window while it is
    // open.
    QTest::newRow("show answer") << "Form5"
                                 << "Command1";
    QTest::newRow("exhibit") << "Form2C"
                             << "Picture1";
}

void ExamWindowsTest::timeOutEndsTheAnswerAndExhibitWindows()
{
    QFETCH(QString, open);
    QFETCH(QString, opener);
    // The real results windows are registered so that the end shows a real score sheet Form3.
    registerResultsWindows(*m_windows);
    createBank();
    ExamWindow *exam = startExam(2);
    moveTo(exam, [] { return !examState().ExhibitFile.isEmpty(); });
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    // The current exhibit's picture file is created so Form2C has something to load.
    savePicture(examState().ExhibitFile, {40, 30});
    click(child(exam, QStringLiteral("Option2")));
    click(child(exam, opener));
    QPointer<QWidget> window = m_windows->find(open);
    QVERIFY(window && window->isVisible());
    QVERIFY(!exam->isVisible());

    // The last second runs out on the exam's own clock, behind the open window.
    while (exam->elapsedSeconds() < 4499)
        exam->clockTick();
    // Elapsed now stands at 4499, so the next tick of the running Timer1 reaches 4500 and ends the
    // exam; the wait allows up to 5 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_windows->find(QStringLiteral("Form211")), 5000);
    QVERIFY(m_windows->isVisible(QStringLiteral("Form3")));
    QVERIFY(!m_windows->find(QStringLiteral("Form5")));
    QVERIFY(!m_windows->find(QStringLiteral("Form2C")));
    // The open window is deleted later, and the QPointer turns null once that deferred delete has
    // run.
    QTRY_VERIFY(!window);
    // The Option 2 selected before opening the window is written by the time-out end.
    QCOMPARE(storedMarks(2, id), QStringLiteral("0,1,0,0"));
    QWidget *sheet = m_windows->find(QStringLiteral("Form3"));
    QCOMPARE(child<QLabel>(sheet, "lblScoreObtained")->text(), QStringLiteral("0/1000"));
    // The time-out path reaches the score sheet without a single message box.
    QVERIFY(Dialogs::shown().isEmpty());

    // The next exam's answer or exhibit shows its own question.
    click(child(sheet, QStringLiteral("CmdExit")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QVERIFY(!m_windows->find(QStringLiteral("Form5"))
            && !m_windows->find(QStringLiteral("Form2C")));
    // A second exam, on exam 3 and at a question other than the first one, must not show the
    // earlier exam's answer or exhibit.
    exam = startExam(3);
    moveTo(exam, [&] {
        return !examState().ExhibitFile.isEmpty() && child<QLineEdit>(exam, "Text1")->text() != id;
    });
    const QString nextId = child<QLineEdit>(exam, "Text1")->text();
    // A picture of another size tells the new exhibit apart from the old one.
    savePicture(examState().ExhibitFile, {70, 50});
    click(child(exam, opener));
    window = m_windows->find(open);
    QVERIFY(window && window->isVisible());
    if (open == QLatin1String("Form5")) {
        QCOMPARE(child<QLineEdit>(window, "text2(1)")->text(), nextId);
        QCOMPARE(child<QPlainTextEdit>(window, "text2(0)")->toPlainText(),
                QStringLiteral("Exam 3 question %1?").arg(nextId));
    } else {
        QCOMPARE(child<QLabel>(window, "Picture1")->pixmap().size(), QSize(70, 50));
    }
}

void ExamWindowsTest::leftOverWindowsShowTheCurrentQuestion()
{
    createBank();
    ExamWindow *exam = startExam(1);
    moveTo(exam, [] { return !examState().ExhibitFile.isEmpty(); });
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    const QString exhibit = examState().ExhibitFile;
    savePicture(exhibit, {60, 40});
    // Answer and exhibit windows left standing with another question.
    savePicture(QStringLiteral("exhibits/old.png"), {10, 10});
    // A stale ExhibitFile and a showans row naming another question make the preloaded Form2C and
    // Form5 hold the wrong content.
    examState().ExhibitFile = QStringLiteral("exhibits/old.png");
    QVERIFY(m_windows->load(QStringLiteral("Form2C")));
    QVERIFY(runStatements(bank,
            {QStringLiteral("INSERT INTO showans (id) SELECT ID FROM exam1 WHERE ID <> %1 LIMIT 1")
                            .arg(id)}));
    QVERIFY(m_windows->load(QStringLiteral("Form5")));

    // Opening from the exam window must reload both for the current question: the 60×40 picture
    // and this question's ID.
    click(child(exam, QStringLiteral("Picture1")));
    QCOMPARE(child<QLabel>(m_windows->find(QStringLiteral("Form2C")), "Picture1")->pixmap().size(),
            QSize(60, 40));
    click(child(m_windows->find(QStringLiteral("Form2C")), QStringLiteral("Command1")));
    click(child(exam, QStringLiteral("Command1")));
    QCOMPARE(child<QLineEdit>(m_windows->find(QStringLiteral("Form5")), "text2(1)")->text(), id);
}

void ExamWindowsTest::returnAfterTheExamNeverScoresAgain()
{
    int sheetsCreated = 0;
    // The factory counts how many score sheets are created, so a Return that builds one shows in
    // the count.
    m_windows->registerWindow(QStringLiteral("Form3"), [&sheetsCreated](WindowManager &) {
        ++sheetsCreated;
        return new QWidget;
    });
    createBank();
    // A show-answer window left standing after its exam's score sheet has gone.
    examState().ExamMode = 1;
    QVERIFY(runStatements(bank, {QStringLiteral("INSERT INTO showans (id) VALUES (5)")}));
    m_windows->hide(QStringLiteral("Form1"));
    QWidget *answer = m_windows->show(QStringLiteral("Form5"));
    QVERIFY(answer);
    // With no score sheet standing, cmdEnd goes back to the main window and creates none.
    click(child(answer, QStringLiteral("cmdEnd")));
    QCOMPARE(sheetsCreated, 0);
    QVERIFY(!m_windows->find(QStringLiteral("Form3")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));

    // While a score sheet stands, Return goes back to it.
    m_windows->show(QStringLiteral("Form3"));
    m_windows->hide(QStringLiteral("Form3"));
    answer = m_windows->show(QStringLiteral("Form5"));
    // Form3 is loaded but hidden, so cmdEnd shows it again; the count stays at the 1 made by the
    // show above.
    click(child(answer, QStringLiteral("cmdEnd")));
    QCOMPARE(sheetsCreated, 1);
    QVERIFY(m_windows->isVisible(QStringLiteral("Form3")));
}

void ExamWindowsTest::pauseSurvivesShowAnswer()
{
    createBank();
    ExamWindow *exam = startExam(1);
    click(child(exam, QStringLiteral("CmdNextQ")));
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    auto *pause = child<QLabel>(exam, "LblPause");
    auto *clock = child<QTimer>(exam, "Timer1");

    // Clicking the pause label switches its text and stops Timer1.
    click(pause);
    QCOMPARE(pause->text(), QStringLiteral("Restart Timer"));
    QVERIFY(!clock->isActive());
    // Questions and marks stay usable while paused.
    click(child(exam, QStringLiteral("CmdNextQ")));
    click(child(exam, QStringLiteral("cmdPrevQ")));
    QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);

    // Show Answer records the current ID as the only row in showans, hides the exam window and
    // opens Form5.
    click(child(exam, QStringLiteral("Command1")));
    QCOMPARE(queryValue(bank, QStringLiteral("SELECT group_concat(id) FROM showans")).toString(),
            id);
    QWidget *answer = m_windows->find(QStringLiteral("Form5"));
    QVERIFY(answer && answer->isVisible());
    QVERIFY(!exam->isVisible());
    // Returning shows the exam window again at the same question and still paused.
    click(child(answer, QStringLiteral("cmdEnd")));

    QVERIFY(exam->isVisible());
    QVERIFY(!m_windows->find(QStringLiteral("Form5")));
    QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);
    QCOMPARE(pause->text(), QStringLiteral("Restart Timer"));
    QVERIFY(!clock->isActive());
    click(pause);
    QCOMPARE(pause->text(), QStringLiteral("Pause Timer"));
    QVERIFY(clock->isActive());
}

void ExamWindowsTest::showAnswerClockStartsAfresh()
{
    createBank();
    ExamWindow *exam = startExam(3);
    auto *type = child<QLineEdit>(exam, "Text3");
    moveTo(exam, [&] { return type->text() == QLatin1String("single_answer"); });
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    // The exam's elapsed time is 1 before the visits and grows by one tick per visit, so it reads
    // 2 after visit 1 and 3 after visit 2.
    exam->clockTick();

    // Each visit makes Form5 anew, so its own clock starts at 0 and shows the placeholder until
    // its first tick.
    for (int visit = 1; visit <= 2; ++visit) {
        click(child(exam, QStringLiteral("Command1")));
        auto *answer = m_windows->findAs<ShowAnswerWindow>(QStringLiteral("Form5"));
        QVERIFY(answer && answer->isVisible());
        QCOMPARE(answer->windowTitle(), QStringLiteral("Show Answer"));
        QCOMPARE(child<QLineEdit>(answer, "text2(1)")->text(), id);
        QCOMPARE(child<QPlainTextEdit>(answer, "text2(0)")->toPlainText(),
                QStringLiteral("Exam 3 question %1?").arg(id));
        QCOMPARE(child<QPlainTextEdit>(answer, "Text3")->toPlainText(),
                QStringLiteral("Because of %1.").arg(id));
        // A single-answer question shows its one correct answer as a ticked box.
        int ticked = 0;
        for (int k = 1; k <= 4; ++k) {
            auto *key = child<QCheckBox>(answer, QStringLiteral("Check%1").arg(k));
            QVERIFY(key->isVisible());
            // Each box must match the correctanswer column of table exam33 for this ID, and
            // exactly one may be ticked.
            QCOMPARE(key->isChecked(),
                    queryValue(bank,
                            QStringLiteral("SELECT correctanswer%1 FROM exam33 WHERE "
                                           "ID = %2")
                                    .arg(k)
                                    .arg(id))
                            .toBool());
            ticked += key->isChecked();
        }
        QCOMPARE(ticked, 1);
        QCOMPARE(child<QLabel>(answer, "lblClock")->text(), QStringLiteral("ClockDisplay"));
        QCOMPARE(answer->elapsedSeconds(), qint16(0));
        answer->clockTick();
        QCOMPARE(child<QLabel>(answer, "lblClock")->text(), QStringLiteral("00:00:01"));
        // The exam's own clock goes on meanwhile.
        exam->clockTick();
        QCOMPARE(exam->elapsedSeconds(), qint16(1 + visit));
        click(child(answer, QStringLiteral("cmdEnd")));
        QVERIFY(exam->isVisible());
    }
}

void ExamWindowsTest::frameCloseAsksToEnd_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void ExamWindowsTest::frameCloseAsksToEnd()
{
    QFETCH(bool, yes);
    createBank();
    ExamWindow *exam = startExam(1);
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    click(child(exam,
            child(exam, QStringLiteral("Check3"))->isVisible() ? QStringLiteral("Check3")
                                                               : QStringLiteral("Option3")));
    Dialogs::clearShown();
    // The frame close asks once with Yes/No. No keeps the exam window with answer 3 unwritten; Yes
    // ends the exam, stores 0,0,1,0 and returns to the main window.
    Dialogs::queueAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
    // close() delivers a Close event, as the frame's button would.
    exam->close();

    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().text, QStringLiteral("Do you want to end the exam now?"));
    QCOMPARE(Dialogs::shown().first().buttons, MessageButtons::YesNo);
    QCOMPARE(m_windows->find(QStringLiteral("Form211")) != nullptr, !yes);
    QCOMPARE(m_windows->isVisible(QStringLiteral("Form1")), yes);
    QCOMPARE(storedMarks(1, id), yes ? QStringLiteral("0,0,1,0") : QStringLiteral("0,0,0,0"));
    if (!yes)
        QVERIFY(exam->isVisible());
}

void ExamWindowsTest::refusedDrawOffersOnlyTheWayBack()
{
    SampleBankOptions options;
    options.questionsPerExam = 72;
    createBank(options);
    // QuestionNumber starts at 0 and must still be 0 after the refused draw and its end.
    examState().QuestionNumber = 0;
    // 72 questions cannot fill a draw of 73, yet the exam window opens, shows the refusal once and
    // puts a note in the question box.
    ExamWindow *exam = startExam(1);
    QVERIFY(exam && exam->isVisible());
    QVERIFY(!exam->hasQuestion());
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().text, drawRefusalText());
    QVERIFY(child<QPlainTextEdit>(exam, "text2(0)")
                    ->toPlainText()
                    .contains(QStringLiteral("fewer than 73 questions")));
    // Only End Exam stays usable; moves, Show Answer and pause are disabled, and the timer is
    // stopped.
    for (const char *name : {"CmdNextQ", "cmdPrevQ", "Command1", "LblPause"})
        QVERIFY2(!child(exam, QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!child(exam, "Picture1")->isVisible());
    QVERIFY(!child<QTimer>(exam, "Timer1")->isActive());
    QVERIFY(child(exam, "cmdEndExam")->isEnabled());

    click(child(exam, QStringLiteral("cmdEndExam")));
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    QCOMPARE(examState().QuestionNumber, qint16(0));

    // Once the table is complete, the next exam starts at question 1.
    QVERIFY(runStatements(bank,
            {QStringLiteral("INSERT INTO exam1 (ID, question, catid) "
                            "VALUES (500, 'Added?', 0)")}));
    // With question 500 added, the table holds 73 again, the draw succeeds and numbering starts at
    // 1.
    exam = startExam(1);
    QVERIFY(exam->hasQuestion());
    QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QStringLiteral("1"));
}

void ExamWindowsTest::failedWriteKeepsTheQuestion()
{
    createBank();
    ExamWindow *exam = startExam(1);
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    // The trigger makes every update of exam1 fail, and its message reaches the candidate.
    QVERIFY(runStatements(bank,
            {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON exam1 "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")}));
    click(child(exam,
            child(exam, QStringLiteral("Check1"))->isVisible() ? QStringLiteral("Check1")
                                                               : QStringLiteral("Option1")));
    Dialogs::clearShown();

    // The failed write keeps the candidate on question 1 with the tick still in place.
    click(child(exam, QStringLiteral("CmdNextQ")));
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(QStringLiteral("disk full")));
    QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);
    QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QStringLiteral("1"));
    QVERIFY(child<QCheckBox>(exam, "Check1")->isChecked());

    // End Exam also fails to write, so the exam stays open with its clock running.
    click(child(exam, QStringLiteral("cmdEndExam")));
    QCOMPARE(Dialogs::shown().size(), 2);
    QVERIFY(exam->isVisible());
    QVERIFY(child<QTimer>(exam, "Timer1")->isActive());

    // Once the question bank takes writes again, the kept mark goes in.
    QVERIFY(runStatements(bank, {QStringLiteral("DROP TRIGGER refuse")}));
    // This End Exam writes the kept mark and closes the exam window.
    click(child(exam, QStringLiteral("cmdEndExam")));
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QCOMPARE(storedMarks(1, id), QStringLiteral("1,0,0,0"));
}

void ExamWindowsTest::goneQuestionBankStillEndsTheExam_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("byFrame"); // the frame's close button instead of End Exam
    // Rows vary the bank's journal mode (rollback journal or write-ahead log) and whether the exam
    // ends by End Exam or by the frame.
    QTest::newRow("rollback journal, End Exam") << "delete" << false;
    QTest::newRow("write-ahead log, End Exam") << "wal" << false;
    QTest::newRow("write-ahead log, frame close") << "wal" << true;
}

void ExamWindowsTest::goneQuestionBankStillEndsTheExam()
{
    QFETCH(QString, journal);
    QFETCH(bool, byFrame);
    registerResultsWindows(*m_windows);
    createBank();
    QCOMPARE(queryValue(bank, QStringLiteral("PRAGMA journal_mode = %1").arg(journal)).toString(),
            journal);
    const QString path = QDir::toNativeSeparators(m_folder->filePath(bank));
    ExamWindow *exam = startExam(1);
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    click(child(exam,
            child(exam, QStringLiteral("Check1"))->isVisible() ? QStringLiteral("Check1")
                                                               : QStringLiteral("Option1")));
    // The bank file is deleted while the exam is open.
    QVERIFY(QFile::remove(bank));

    click(child(exam, QStringLiteral("CmdNextQ")));
    QCOMPARE(Dialogs::shown().size(), 1);
    const QString gone = Dialogs::shown().first().text;
    // The message names the bank by its full path in native separators.
    QVERIFY2(gone.contains(QStringLiteral("\"%1\" is gone").arg(path)), qPrintable(gone));
    QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);

    Dialogs::clearShown();
    // The frame close first asks Yes/No, so Yes is queued for it.
    if (byFrame) {
        Dialogs::queueAnswer(MessageAnswer::Yes);
        exam->close();
    } else {
        click(child(exam, QStringLiteral("cmdEndExam")));
    }
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QWidget *sheet = m_windows->find(QStringLiteral("Form3"));
    QVERIFY(sheet && sheet->isVisible());
    // The score sheet still opens, with an empty score, a note that the exam could not be scored
    // and a message naming the path.
    QVERIFY(child<QLabel>(sheet, "lblScoreNote")
                    ->text()
                    .contains(QStringLiteral("could not be "
                                             "scored")));
    QCOMPARE(child<QLabel>(sheet, "lblScoreObtained")->text(), QString());
    QVERIFY(!Dialogs::shown().isEmpty());
    QVERIFY(Dialogs::shown().last().text.contains(path));

    Dialogs::clearShown();
    click(child(sheet, QStringLiteral("CmdExit")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    // Leaving the score sheet sets the exam mode back to 0 without another message.
    QCOMPARE(examState().ExamMode, qint16(0));
    QVERIFY(Dialogs::shown().isEmpty());
    // After the deferred deletions have run, the bank must still be absent: nothing recreates it
    // while closing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!QFile::exists(bank));
}

void ExamWindowsTest::lockedQuestionBankOffersRetry()
{
    createBank();
    const QString path = QDir::toNativeSeparators(m_folder->filePath(bank));
    ExamWindow *exam = startExam(1);
    const QString first = child<QLineEdit>(exam, "Text1")->text();
    const bool single = child(exam, QStringLiteral("Option3"))->isVisible();
    click(child(exam, single ? QStringLiteral("Option3") : QStringLiteral("Check3")));

    {
        OtherProgramLock lock(m_folder->filePath(bank));
        // While the lock is held, the write made by a move cannot go through.
        QVERIFY(lock.held());

        // Retry while the lock stays, then give up: the question and its mark stay.
        Dialogs::clearShown();
        // Retry, then Cancel: two prompts, after which the move is abandoned.
        Dialogs::queueAnswer(MessageAnswer::Retry);
        Dialogs::queueAnswer(MessageAnswer::Cancel);
        click(child(exam, QStringLiteral("CmdNextQ")));
        QCOMPARE(Dialogs::shown().size(), 2);
        for (const ShownMessage &shown : Dialogs::shown()) {
            QCOMPARE(shown.buttons, MessageButtons::RetryCancel);
            QVERIFY2(shown.text.contains(
                             QStringLiteral("\"%1\" is locked by another program").arg(path)),
                    qPrintable(shown.text));
        }
        QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), first);
        QVERIFY(child<QCheckBox>(exam, "Check3")->isChecked());
        QCOMPARE(storedMarks(1, first), QStringLiteral("0,0,0,0"));

        // The other program lets go while the real box waits; Retry then moves on.
        Dialogs::setScripted(false);
        bool answered = false;
        // The zero-delay timer fires inside the real box's event loop: it releases the lock and
        // then presses Retry, so the write succeeds.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            lock.release();
            QTest::mouseClick(box->button(QMessageBox::Retry), Qt::LeftButton);
            answered = true;
        });
        click(child(exam, QStringLiteral("CmdNextQ")));
        Dialogs::setScripted(true);
        // answered shows that a real modal box did appear and was answered.
        QVERIFY(answered);
    }
    // The move went through: question 2 is shown and answer 3 is stored for the first question.
    QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QStringLiteral("2"));
    QCOMPARE(storedMarks(1, first), QStringLiteral("0,0,1,0"));
}

void ExamWindowsTest::contentAndNamesShowAsPlainText()
{
    createBank();
    // The markup in the test name must reach the candidate as literal text.
    QVERIFY(runStatements(bank,
            {QStringLiteral("UPDATE \"Test Information\" SET test_name = '<b>Sample</b> exam'")}));
    examState().ExamMode = 1;
    QWidget *splash = m_windows->show(QStringLiteral("frmSplash"));
    QCOMPARE(shownText(child<QLabel>(splash, "lblProductName")),
            QStringLiteral("<b>Sample</b> exam"));

    examState().ExamMode = 11;
    // Mode 11 makes the exhibit return to Form11, registered bare; the file name holds markup and
    // does not exist.
    examState().ExhibitFile = QStringLiteral("<i>missing</i>.png");
    registerStubs({QStringLiteral("Form11")});
    QWidget *exhibit = m_windows->show(QStringLiteral("Form2C"));
    QCOMPARE(shownText(child<QLabel>(exhibit, "Picture1")),
            QStringLiteral("The picture \"<i>missing</i>.png\" cannot be shown."));

    // A message names the question bank in a folder whose name looks like markup.
    QVERIFY(QDir().mkdir(QStringLiteral("<b>x")));
    QVERIFY(QDir::setCurrent(QStringLiteral("<b>x")));
    // Release drops the information window, so the next show builds it again and looks for the
    // bank in the new folder, where there is none.
    m_windows->release(QStringLiteral("frmSplash"));
    Dialogs::setScripted(false);
    QString boxText;
    // The zero-delay timer reads the real box's label through accessibility and then accepts the
    // box.
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxText = shownText(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
            box->accept();
        }
    });
    // show returns null because the information window is not created while the bank is missing.
    QVERIFY(!m_windows->show(QStringLiteral("frmSplash")));
    Dialogs::setScripted(true);
    const QString missing = QDir::toNativeSeparators(QDir::current().absoluteFilePath(bank));
    // The temporary folder is made current again, so later relative paths point into it.
    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY2(boxText.contains(QStringLiteral("\"%1\"").arg(missing)), qPrintable(boxText));
}

void ExamWindowsTest::exhibitReturnsToItsCaller_data()
{
    QTest::addColumn<int>("examMode");
    QTest::addColumn<int>("wrongAnswerExam");
    QTest::addColumn<QString>("caller");

    // The caller is the window the exhibit must return to, chosen by exam mode and wrong-answer
    // exam in the same way as exhibitReturnWindows.
    for (int n = 1; n <= 3; ++n) {
        QTest::addRow("exam window of exam %d", n) << n << 0 << "Form211";
        QTest::addRow("review window of exam %d", n)
                << n * 11 << 0 << QStringLiteral("Form1%1").arg(n);
        QTest::addRow("wrong-answer window of exam %d", n)
                << n << n << QStringLiteral("Form4%1").arg(n);
    }
    // Mode 0 leaves no caller, so the exhibit returns to the main window.
    QTest::newRow("no caller left") << 0 << 0 << "Form1";
}

void ExamWindowsTest::exhibitReturnsToItsCaller()
{
    QFETCH(int, examMode);
    QFETCH(int, wrongAnswerExam);
    QFETCH(QString, caller);

    registerStubs(stubWindows);
    createBank();
    savePicture(QStringLiteral("exhibits/figure.png"), {40, 30});
    QString shownId;
    // The exam window is reached through the rules dialog and moved to question 2, so the return
    // can be checked to keep that question.
    if (caller == QLatin1String("Form211")) {
        ExamWindow *exam = startExam(qint16(examMode));
        click(child(exam, QStringLiteral("CmdNextQ")));
        shownId = child<QLineEdit>(exam, "Text1")->text();
    } else {
        examState().ExamMode = qint16(examMode);
        if (caller != QLatin1String("Form1"))
            m_windows->show(caller);
    }
    // The caller is hidden, as if the exhibit had replaced it.
    m_windows->hide(caller);
    examState().WrongAnswerExam = qint16(wrongAnswerExam);
    examState().ExhibitFile = QStringLiteral("exhibits/figure.png");

    QWidget *exhibit = m_windows->show(QStringLiteral("Form2C"));
    QCOMPARE(exhibit->windowTitle(), QStringLiteral("Exhibit"));
    QCOMPARE(child<QLabel>(exhibit, "Picture1")->pixmap().size(), QSize(40, 30));
    click(child(exhibit, QStringLiteral("Command1")));

    QVERIFY(!m_windows->find(QStringLiteral("Form2C")));
    QVERIFY(m_windows->isVisible(caller));
    // Only the caller comes back; every other candidate window stays hidden.
    for (const QString &other : stubWindows + QStringList {QStringLiteral("Form211")}) {
        if (other != caller)
            QVERIFY2(!m_windows->isVisible(other), qPrintable(other));
    }
    if (!shownId.isEmpty())
        QCOMPARE(child<QLineEdit>(m_windows->find(caller), "Text1")->text(), shownId);
}

void ExamWindowsTest::exhibitFromTheExamWindow()
{
    createBank();
    ExamWindow *exam = startExam(1);
    moveTo(exam, [] { return !examState().ExhibitFile.isEmpty(); });
    const QString id = child<QLineEdit>(exam, "Text1")->text();
    // Exam 1's exhibit names follow exhibits/exam1-<ID>.png in the sample bank.
    const QString file = QStringLiteral("exhibits/exam1-%1.png").arg(id);
    QCOMPARE(examState().ExhibitFile, file);
    savePicture(file, {120, 90});

    // Two round trips, each opening Form2C with the 120×90 picture and returning to the same
    // question.
    for (int visit = 1; visit <= 2; ++visit) {
        click(child(exam, QStringLiteral("Picture1")));
        QWidget *exhibit = m_windows->find(QStringLiteral("Form2C"));
        QVERIFY(exhibit && exhibit->isVisible());
        QVERIFY(!exam->isVisible());
        QCOMPARE(child<QLabel>(exhibit, "Picture1")->pixmap().size(), QSize(120, 90));
        click(child(exhibit, QStringLiteral("Command1")));
        QVERIFY(exam->isVisible());
        QCOMPARE(child<QLineEdit>(exam, "Text1")->text(), id);
    }
}

void ExamWindowsTest::exhibitNotesUnshownPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all

    QTest::newRow("missing") << "exhibits/missing.gif" << QByteArray();
    QTest::newRow("not a picture") << "exhibits/broken.png" << QByteArray("not a picture");
}

void ExamWindowsTest::exhibitNotesUnshownPicture()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);

    registerStubs(stubWindows);
    // An empty content row writes no file at all.
    if (!content.isEmpty()) {
        QDir().mkpath(QStringLiteral("exhibits"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // Mode 22 returns to Form12; with no usable picture, the label shows a note naming the file.
    examState().ExamMode = 22;
    examState().ExhibitFile = file;
    QWidget *exhibit = m_windows->show(QStringLiteral("Form2C"));
    auto *picture = child<QLabel>(exhibit, "Picture1");
    QVERIFY(picture->pixmap().isNull());
    QVERIFY2(picture->text().contains(file), qPrintable(picture->text()));
    click(child(exhibit, QStringLiteral("Command1")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form12")));
    QVERIFY(!m_windows->find(QStringLiteral("Form2C")));
}

void ExamWindowsTest::largeExhibitScrolls()
{
    // A 3000×2200 picture is larger than the window, so the scroll area must offer both scroll
    // bars and show the picture at full size from its top left corner.
    savePicture(QStringLiteral("large.png"), {3000, 2200});
    examState().ExamMode = 11;
    examState().ExhibitFile = QStringLiteral("large.png");
    QWidget *exhibit = m_windows->show(QStringLiteral("Form2C"));
    QVERIFY(QTest::qWaitForWindowExposed(exhibit));
    auto *picture = child<QLabel>(exhibit, "Picture1");
    QCOMPARE(picture->size(), QSize(3000, 2200));
    auto *area = exhibit->findChild<QScrollArea *>();
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QCOMPARE(picture->pos(), QPoint(0, 0));
}

void ExamWindowsTest::wholeExamFromTheExamMenu()
{
    createBank();
    // The whole path from the Exam menu: name prompt, information window, rules dialog and exam
    // window.
    Dialogs::queueInput(QStringLiteral("Alan"));
    m_windows->find(QStringLiteral("Form1"))
            ->findChild<QAction *>(QStringLiteral("mnuExamsub1"))
            ->trigger();
    QWidget *splash = m_windows->find(QStringLiteral("frmSplash"));
    click(child(splash, QStringLiteral("Command1")));
    click(child(m_windows->find(QStringLiteral("Dialog")), QStringLiteral("OKButton")));
    auto *exam = m_windows->findAs<ExamWindow>(QStringLiteral("Form211"));
    QVERIFY(exam && exam->isVisible());
    QVERIFY(!m_windows->isVisible(QStringLiteral("Form1")));

    // Answer every question: single-answer ones by the option of their position, the others by
    // ticking answers 2 and 4; the last one is answered just before End Exam.
    QHash<QString, QString> expected;
    for (int k = 1; k <= 73; ++k) {
        QCOMPARE(child<QLabel>(exam, "LblRec_Count")->text(), QString::number(k));
        const QString id = child<QLineEdit>(exam, "Text1")->text();
        if (child<QLineEdit>(exam, "Text3")->text() == QLatin1String("single_answer")) {
            // k % 4 + 1 cycles through options 1..4: k = 1 gives 2, k = 3 gives 4 and k = 4 gives
            // 1.
            const int option = k % 4 + 1;
            click(child(exam, QStringLiteral("Option%1").arg(option)));
            QString marks = QStringLiteral("0,0,0,0");
            // Each mark takes two characters in "0,0,0,0", so option o sets index 2·(o − 1);
            // option 3 sets index 4, giving "0,0,1,0".
            marks[2 * (option - 1)] = QLatin1Char('1');
            expected.insert(id, marks);
        } else {
            click(child(exam, QStringLiteral("Check2")));
            click(child(exam, QStringLiteral("Check4")));
            expected.insert(id, QStringLiteral("0,1,0,1"));
        }
        // The last question is answered but not left by Next, so End Exam alone must store it.
        if (k < 73)
            click(child(exam, QStringLiteral("CmdNextQ")));
    }
    click(child(exam, QStringLiteral("cmdEndExam")));

    // 73 distinct keys show that the draw held no repeated ID.
    QCOMPARE(expected.size(), 73);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(storedMarks(1, it.key()), it.value());
    QVERIFY(!m_windows->find(QStringLiteral("Form211")));
    QVERIFY(m_windows->isVisible(QStringLiteral("Form1")));
    // The candidate name and exam mode chosen from the menu remain after the end.
    QCOMPARE(examState().CandidateName, QStringLiteral("Alan"));
    QCOMPARE(examState().ExamMode, qint16(1));
}

QTEST_MAIN(ExamWindowsTest)
#include "tst_examwindows.moc"
