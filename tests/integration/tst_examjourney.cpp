/*
 * Drives the whole program through two exams by clicking its real windows and reading their
 * controls. Dialogs are answered from a queue, and any attempt to end the program fails the test.
 * The sample question bank is written once into a temporary working folder before startUp. Both
 * test functions share it, so the second one runs on whatever state the first left behind. Each
 * exam is reached through the same chain of menu action, splash and rules dialog, with QTRY_VERIFY
 * at each step because a window may appear only after events have been processed.
 */
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/ExamState.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

// A candidate's whole way through an exam: from the Exam menu through the briefing, the rules
// and all 73 questions to the score sheet, the wrong answers with an exhibit, and back.
class TestExamJourney : public QObject, private ProgramWindowsDriver
{
    Q_OBJECT

private:
    // The bank lives in the temporary folder, so each run scores against a freshly written sample.
    QString bank() const { return m_folder->filePath("vorn09.mdb"); }

    std::unique_ptr<TemporaryWorkingFolder> m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        scriptDialogs();
        // Any path that would end the program fails the test instead of quitting the test process.
        setEndProgramHandler([] { QFAIL("the program must not end"); });
        m_folder = std::make_unique<TemporaryWorkingFolder>();
        // The bank must exist before startUp, since the exam windows read it.
        QVERIFY(createSampleQuestionBank(bank()));
        startUp();
    }

    void anExamFromMenuToMainWindow()
    {
        auto *form1 = windows().findAs<QMainWindow>("Form1");
        // Queued before the menu action, this text is later shown as the candidate's name on the
        // score sheet.
        Dialogs::queueInput(QStringLiteral("Robin"));
        form1->findChild<QAction *>("mnuExamsub2")->trigger();
        QTRY_VERIFY(windows().isVisible("frmSplash"));
        click("frmSplash", "Command1");
        QTRY_VERIFY(windows().isVisible("Dialog"));
        click("Dialog", "OKButton");
        QTRY_VERIFY(windows().isVisible("Form211"));
        // The main window stays hidden for as long as the exam window is up.
        QVERIFY(!form1->isVisible());

        // Question i of the sample bank has ID i + 1. Leave IDs 1 to 16 (two with an exhibit)
        // unanswered and answer the rest rightly.
        QSet<int> seen;
        for (int n = 1; n <= 73; ++n) {
            // The counter must read n at the nth question. IDs go into a set, so no order of
            // questions is assumed, only that none comes twice.
            QCOMPARE(control<QLabel>("Form211", "LblRec_Count")->text(), QString::number(n));
            const int id = control<QLineEdit>("Form211", "Text1")->text().toInt();
            QVERIFY(!seen.contains(id));
            seen.insert(id);
            const int i = id - 1;
            // i >= 16 means IDs 17 to 73, so 57 questions get every control of their key clicked.
            if (i >= 16) {
                for (const QString &answer : sampleKeyControls(i))
                    click("Form211", answer);
            }
            // The last question gets no Next click; the exam is ended from it.
            if (n < 73)
                click("Form211", "CmdNextQ");
        }
        QCOMPARE(seen.size(), 73);
        click("Form211", "cmdEndExam");

        QTRY_VERIFY(windows().isVisible("Form3"));
        QVERIFY(!windows().find("Form211"));
        // 57 of the 73 questions answered by the key is expected to give 780 of 1000 and a pass.
        QCOMPARE(control<QLabel>("Form3", "lblScoreObtained")->text(), QStringLiteral("780/1000"));
        QCOMPARE(control<QLabel>("Form3", "Label1")->text(), QStringLiteral("Congratulations!"));
        QCOMPARE(control<QLabel>("Form3", "lblCandName")->text(), QStringLiteral("Robin"));
        // Scoring leaves five rows in cat_scores.
        QCOMPARE(queryValue(bank(), "SELECT count(*) FROM cat_scores").toInt(), 5);

        // The wrong answers, one with its exhibit, and back to the same row.
        click("Form3", "CmdAnswers");
        QTRY_VERIFY(windows().isVisible("Form42"));
        // The wrong answers listed are those of exam 2, the exam that mnuExamsub2 started.
        QCOMPARE(examState().WrongAnswerExam, qint16(2));
        const QString firstQuestion
                = control<QWidget>("Form42", "Text1")->property("plainText").toString();
        click("Form42", "cmdNextQ");
        click("Form42", "cmdPrevQ");
        int steps = 0;
        // Steps forward at most 16 times, the number of unanswered questions, until the exhibit
        // button shows. That question's text is kept to compare after the exhibit.
        while (!control<QAbstractButton>("Form42", "Picture1")->isVisible() && steps < 16) {
            click("Form42", "cmdNextQ");
            ++steps;
        }
        const QString withExhibit
                = control<QWidget>("Form42", "Text1")->property("plainText").toString();
        click("Form42", "Picture1");
        QTRY_VERIFY(windows().isVisible("Form2C"));
        // The exhibit's file path names exam 2.
        QVERIFY(examState().ExhibitFile.startsWith("exhibits/exam2-"));
        // The wrong-answer window is hidden while the exhibit is up, and comes back on the same
        // question after Command1.
        QVERIFY(!windows().isVisible("Form42"));
        click("Form2C", "Command1");
        QTRY_VERIFY(windows().isVisible("Form42"));
        QCOMPARE(
                control<QWidget>("Form42", "Text1")->property("plainText").toString(), withExhibit);
        QVERIFY(!firstQuestion.isEmpty());

        click("Form42", "cmdScoreRep");
        QTRY_VERIFY(windows().isVisible("Form3"));
        QCOMPARE(control<QLabel>("Form3", "lblScoreObtained")->text(), QStringLiteral("780/1000"));

        click("Form3", "CmdExit");
        QTRY_VERIFY(form1->isVisible());
        // Leaving the score sheet resets these three exam-state fields to 0 and destroys every
        // exam window.
        QCOMPARE(examState().ExamMode, qint16(0));
        QCOMPARE(examState().QuestionNumber, qint16(0));
        QCOMPARE(examState().WrongAnswerExam, qint16(0));
        for (const char *name : {"Form211", "Form3", "Form42", "Form2C"})
            QVERIFY2(!windows().find(QString::fromLatin1(name)), name);
        // After leaving, no exam2 row keeps a nonzero total over its four correctanswer columns.
        QCOMPARE(queryValue(bank(),
                         "SELECT count(*) FROM exam2 WHERE correctanswer1 + "
                         "correctanswer2 + correctanswer3 + correctanswer4 > 0")
                         .toInt(),
                0);
    }

    // Runs after the first test, so it checks that exam 1 starts at question 1 in newly built
    // windows, with nothing left from exam 2.
    void aSecondExamStartsFromFreshWindows()
    {
        Dialogs::queueInput(QStringLiteral("Robin"));
        windows().findAs<QMainWindow>("Form1")->findChild<QAction *>("mnuExamsub1")->trigger();
        QTRY_VERIFY(windows().isVisible("frmSplash"));
        click("frmSplash", "Command1");
        click("Dialog", "OKButton");
        QTRY_VERIFY(windows().isVisible("Form211"));
        QCOMPARE(control<QLabel>("Form211", "LblRec_Count")->text(), QStringLiteral("1"));
        QCOMPARE(windows().find("Form211")->windowTitle(), QStringLiteral("Exam #1"));
        // Ending at once leaves every question unmarked.
        click("Form211", "cmdEndExam");
        QTRY_VERIFY(windows().isVisible("Form3"));
        // Nothing marked: every question with a key is wrong.
        QCOMPARE(control<QLabel>("Form3", "lblScoreObtained")->text(), QStringLiteral("0/1000"));
        QCOMPARE(control<QLabel>("Form3", "Label1")->text(),
                QStringLiteral("Sorry, please try again!"));
        click("Form3", "CmdExit");
        QTRY_VERIFY(windows().isVisible("Form1"));
    }
};

QTEST_MAIN(TestExamJourney)
#include "tst_examjourney.moc"
