/*
 * Drives the program's real windows through scripted dialogs to check the Progress menu end to
 * end: the menu's layout, the empty and filled report, how a taken exam is recorded,
 * missed-question and section practice, history export, and an exam finished while the history
 * cannot be written. QtTest runs the private slots in declaration order, and they build on one
 * another. All of them share the temporary working folder with the sample bank, the history folder
 * in m_data, and every attempt recorded so far. That is why later slots expect exactly 4 stored
 * attempts, then 20 due cards, and finally 6 attempts in the report. beginExam starts an exam with
 * its own clock paused, so only tick() advances time and every recorded second count is exact.
 */
#include "exam/ExamWindow.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "progress/HistoryExport.h"
#include "progress/HistoryStore.h"
#include "progress/PracticeWindow.h"
#include "progress/ProgressChartsModule.h"
#include "progress/ProgressMenu.h"
#include "progress/ProgressWindow.h"
#include "shell/ExamState.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::progress;
using namespace vornpro::test;

// The Progress menu and its windows in the running program: an exam taken through the real
// windows is recorded as its score sheet shows it, the report charts the stored attempts, the
// practice window asks the missed questions without touching the question bank, and a history
// that cannot be written leaves the exam exactly as it was.
class TestProgressWindows : public QObject, private ProgramWindowsDriver
{
    Q_OBJECT

private:
    // Searches every child of the main window "Form1", so it finds an item in any of the menus by
    // its object name.
    QAction *menuItem(const QString &name)
    {
        return windows().findAs<QMainWindow>(QStringLiteral("Form1"))->findChild<QAction *>(name);
    }
    // The sample bank lives in the temporary working folder. fileHash and queryValue read it
    // directly to see what the program did to it.
    QString bank() const { return m_folder->filePath(QStringLiteral("vorn09.mdb")); }
    // Opens its own HistoryStore, separate from the program's windows, and reads back what was
    // saved. An open error yields an empty list, which the callers' size comparisons then catch.
    // Passing false skips the per-question results where only attempt totals matter.
    QList<AttemptRecord> storedAttempts(bool withQuestions = true)
    {
        HistoryStore store;
        if (store.open().isError())
            return {};
        return store.attempts(withQuestions).value();
    }
    // Message boxes shown since the last clear, the name prompt left out.
    QList<ShownMessage> messages() const
    {
        // Dialogs keeps every box shown since clearShown. The name prompt is queued by every
        // beginExam, so it is filtered out by its title here.
        QList<ShownMessage> boxes;
        for (const ShownMessage &m : Dialogs::shown()) {
            if (m.title != QLatin1String("Type_Name"))
                boxes << m;
        }
        return boxes;
    }
    // The name is queued before the menu item fires because the program asks for it at once. The
    // method then steps through "frmSplash" and "Dialog" to reach "Form211". It pauses the exam
    // clock at the end, so tick() is the only source of time.
    void beginExam(int exam)
    {
        Dialogs::queueInput(QStringLiteral("Robin"));
        menuItem(QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
        QTRY_VERIFY(windows().isVisible("frmSplash"));
        click("frmSplash", "Command1");
        QTRY_VERIFY(windows().isVisible("Dialog"));
        click("Dialog", "OKButton");
        QTRY_VERIFY(windows().isVisible("Form211"));
        // The test gives the clock's ticks itself.
        windows().findAs<ExamWindow>("Form211")->togglePause();
    }
    // Each call stands for one second. In the first recorded exam, 3 + 2 + 4 + 1 ticks give an
    // elapsed time of 10.
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            windows().findAs<ExamWindow>("Form211")->clockTick();
    }
    // The history store's location follows this variable. HistoryStore::defaultFilePath is read
    // after a switch, and the last slot points it at a plain file to make writing fail.
    void useHistoryFolder(const QString &folder) { qputenv("XDG_DATA_HOME", folder.toLocal8Bit()); }

    // Created in initTestCase and kept for the whole run, so the bank and exhibit stay in place
    // for every slot.
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
    // Holds the history for the whole run. It is re-selected after the unwritable case so that the
    // kept attempt can be saved.
    QTemporaryDir m_data;
    QList<int> m_wrongIds; // the questions the recorded exam missed, in drawing order

private Q_SLOTS:
    // The order matters. Dialogs are scripted and the end handler is set before startUp, so no
    // prompt blocks and any attempt to quit fails the test. The bank, the exhibit and the history
    // folder must also exist before the program starts.
    void initTestCase()
    {
        scriptDialogs();
        setEndProgramHandler([] { QFAIL("the program must not end"); });
        m_folder = std::make_unique<TemporaryWorkingFolder>();
        QVERIFY(createSampleQuestionBank(bank()));
        // The exhibit of exam 1's first question, for the practice window.
        QDir().mkpath(m_folder->filePath(QStringLiteral("exhibits")));
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // A 120 × 80 picture. The practice slot checks exactly this size on the shown exhibit.
        QVERIFY(picture.save(m_folder->filePath(QStringLiteral("exhibits/exam1-1.png"))));
        useHistoryFolder(m_data.path());
        // Points the program at the chart module in the build's program folder.
        // theReportWithoutItsChartModule swaps this briefly.
        setProgressChartsFolder(QStringLiteral(VORNPRO_PROGRAM_DIR));
        startUp();
    }

    void theProgressMenuFollowsTheThreeMenus()
    {
        // The menu bar's actions give the top-level menus in order. Their texts include the &
        // accelerators, so the comparison matches them exactly.
        const QList<QAction *> menus = windows().findAs<QMainWindow>("Form1")->menuBar()->actions();
        QStringList titles;
        for (QAction *a : menus)
            titles << a->text();
        QCOMPARE(titles, (QStringList {"&Exam", "&Review", "&Help", "&Progress"}));
        QCOMPARE(menus.last()->menu()->objectName(), QStringLiteral("mnuProgress"));
        const QList<std::pair<QString, QString>> items = {{"mnuProgressReport", "Progress &Report"},
                {"mnuPractiseMissed", "Practise &Missed Questions"},
                {"mnuPractiseSection", "Practise by &Section..."},
                {"mnuExportHistory", "&Export History..."}};
        // The Progress menu must hold exactly these four items, in this order, with these object
        // names and texts.
        const QList<QAction *> actions = menus.last()->menu()->actions();
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(actions[i]->objectName(), items[i].first);
            QCOMPARE(actions[i]->text(), items[i].second);
        }
    }

    // Runs before any exam, so the history is still empty. The stacked widget then shows the
    // lblStart page. lblHistoryNote stays hidden because no save has failed.
    void anEmptyHistoryShowsTheStartTextAndEscCloses()
    {
        menuItem("mnuProgressReport")->trigger();
        QTRY_VERIFY(windows().isVisible("frmProgress"));
        auto *pages = control<QStackedWidget>("frmProgress", "stkPages");
        QCOMPARE(pages->currentWidget(), control<QLabel>("frmProgress", "lblStart"));
        QVERIFY(control<QLabel>("frmProgress", "lblStart")->text().contains("first exam"));
        QVERIFY(!control<QLabel>("frmProgress", "lblHistoryNote")->isVisible());
        QTest::keyClick(windows().find("frmProgress"), Qt::Key_Escape);
        QTRY_VERIFY(!windows().find("frmProgress"));
    }

    void anExamIsRecordedAsItsScoreSheetShowsIt()
    {
        // Clearing first means messages() sees only boxes raised by this exam and its recording.
        Dialogs::clearShown();
        beginExam(1);
        // Question i of the sample bank has ID i + 1. IDs 1 to 20 are left unanswered, so they
        // are wrong; the rest are answered rightly.
        QList<int> drawn;
        m_wrongIds.clear();
        // An exam presents 73 questions. The ID shown in Text1 is collected in drawing order, to
        // compare with the recorded positions later.
        for (int n = 1; n <= 73; ++n) {
            const int id = control<QLineEdit>("Form211", "Text1")->text().toInt();
            drawn << id;
            const int i = id - 1;
            if (id > 20) {
                for (const QString &answer : sampleKeyControls(i))
                    click("Form211", answer);
            } else {
                m_wrongIds << id;
            }
            // The first question gets 3 seconds.
            if (n == 1)
                tick(3);
            // The second question gets 2 ticks before Show Answer Now and 1 tick after Form5
            // closes, so it is recorded as 3 seconds with answerShown set. The 4 ticks in between
            // still count in the exam's elapsed total.
            if (n == 2) {
                tick(2);
                click("Form211", "Command1"); // Show Answer Now
                QTRY_VERIFY(windows().isVisible("Form5"));
                tick(4); // behind the show-answer window: not time on the question
                click("Form5", "cmdEnd");
                QTRY_VERIFY(windows().isVisible("Form211"));
                tick(1);
            }
            // There is no Next after the 73rd question; cmdEndExam ends the exam.
            if (n < 73)
                click("Form211", "CmdNextQ");
        }
        const qint16 elapsed = windows().findAs<ExamWindow>("Form211")->elapsedSeconds();
        QCOMPARE(elapsed, qint16(10));
        click("Form211", "cmdEndExam");
        QTRY_VERIFY(windows().isVisible("Form3"));
        // No message box means the attempt was saved without complaint.
        QVERIFY(messages().isEmpty());

        // This exam is the first attempt in the history.
        const QList<AttemptRecord> attempts = storedAttempts();
        QCOMPARE(attempts.size(), 1);
        const AttemptRecord &a = attempts[0];
        QCOMPARE(a.exam, 1);
        QCOMPARE(a.candidate, QStringLiteral("Robin"));
        QCOMPARE(QStringLiteral("%1/1000").arg(a.score),
                control<QLabel>("Form3", "lblScoreObtained")->text());
        // 20 of the 73 questions are wrong, leaving 53 right, and 53 × 1000 / 73 ≈ 726.
        QCOMPARE(a.score, 726);
        // The recorded passed flag must agree with whether the score sheet shows
        // "Congratulations!".
        QCOMPARE(a.passed, control<QLabel>("Form3", "Label1")->text() == "Congratulations!");
        QCOMPARE(a.secondsUsed, 10);
        QVERIFY(a.started <= a.ended);
        // The end time must lie within the last minute, so the record carries real clock times and
        // not the test's ticks.
        QVERIFY(a.ended.secsTo(QDateTime::currentDateTime()) < 60);
        // Each of the five sections is checked against its own labels on Form3, by index, as text.
        QCOMPARE(a.sections.size(), 5);
        for (int c = 0; c < 5; ++c) {
            const SectionResult &s = a.sections[c];
            QCOMPARE(s.category, c);
            QCOMPARE(s.name, QStringLiteral("Category %1").arg(c));
            QCOMPARE(QString::number(s.total),
                    control<QLabel>("Form3", QStringLiteral("Lbl_sc_totals(%1)").arg(c))->text());
            QCOMPARE(QString::number(s.correct),
                    control<QLabel>("Form3", QStringLiteral("Lbl_score_correct(%1)").arg(c))
                            ->text());
            QCOMPARE(QString::number(s.percentage),
                    control<QLabel>("Form3", QStringLiteral("Lbl_score(%1)").arg(c))->text());
        }
        QCOMPARE(a.questions.size(), 73);
        int wrong = 0;
        for (int n = 0; n < 73; ++n) {
            const QuestionResult &q = a.questions[n];
            QCOMPARE(q.position, n + 1);
            QCOMPARE(q.questionId, drawn[n]);
            // IDs cycle through the five categories: ID 1 is category 0, ID 6 is category 0 again,
            // and ID 3 is category 2.
            QCOMPARE(q.category, (q.questionId - 1) % 5);
            QCOMPARE(q.correct, q.questionId > 20);
            if (q.questionId <= 20)
                QVERIFY((q.marks == AnswerMarks {false, false, false, false}));
            wrong += q.correct ? 0 : 1;
            // Only the first two positions received ticks (3 and 2 + 1); every later question
            // shows 0 seconds.
            QCOMPARE(q.seconds, n == 0 ? 3 : n == 1 ? 3 : 0);
            QCOMPARE(q.answerShown, n == 1);
        }
        QCOMPARE(wrong, 20);

        // Each missed question gets one schedule card: exam 1, box 1, due today. That gives
        // exactly 20 cards.
        HistoryStore store;
        QVERIFY(!store.open().isError());
        const QList<ScheduleCard> cards = store.scheduleCards().value();
        QCOMPARE(cards.size(), 20);
        for (const ScheduleCard &card : cards) {
            QCOMPARE(card.question.exam, 1);
            QVERIFY(card.question.id <= 20);
            QCOMPARE(card.box, 1);
            QCOMPARE(card.due, QDate::currentDate());
        }

        click("Form3", "CmdExit");
        QTRY_VERIFY(windows().isVisible("Form1"));
    }

    void theReportChartsTheStoredAttempts()
    {
        {
            // The block closes this store before the program's report window opens its own.
            HistoryStore store;
            QVERIFY(!store.open().isError());
            // The three seeded attempts end 9, 8 and 7 days ago, so they are older than the real
            // exam. n = 0 is exam 2 with 760 and a fail. n = 1 is exam 3 with 780 and a pass. n =
            // 2 is exam 2 with 800 and a pass.
            const QDateTime earlier = QDateTime::currentDateTime().addDays(-9);
            for (int n = 0; n < 3; ++n) {
                AttemptRecord a;
                a.exam = n == 1 ? 3 : 2;
                a.started = earlier.addDays(n).addSecs(-4000);
                a.ended = earlier.addDays(n);
                a.secondsUsed = 4000;
                a.score = 760 + 20 * n;
                a.passed = a.score >= 780;
                // Only category 0 is filled: 3, 8 and 13 correct of 15, giving percentages 20, 53
                // and 86 by integer division.
                a.sections = {
                        {0, QStringLiteral("Category 0"), 15, 3 + 5 * n, (3 + 5 * n) * 100 / 15}};
                QVERIFY(!store.recordAttempt(a).isError());
            }
        }
        // Four attempts: the three seeded ones, then the real exam 1 attempt as the newest. The
        // pass-line and table checks below rely on this oldest-to-newest order.
        const QList<AttemptRecord> stored = storedAttempts(false);
        QCOMPARE(stored.size(), 4);

        menuItem("mnuProgressReport")->trigger();
        QTRY_VERIFY(windows().isVisible("frmProgress"));
        auto *report = windows().findAs<ProgressWindow>("frmProgress");
        // Page 1 is the charts page, shown instead of lblStart once attempts exist.
        QCOMPARE(control<QStackedWidget>("frmProgress", "stkPages")->currentIndex(), 1);
        QChart *scores = control<QChartView>("frmProgress", "chrScores")->chart();
        // There is one line series per exam. Each point is the attempt's end time in milliseconds
        // against its score.
        for (int exam = 1; exam <= 3; ++exam) {
            QList<QPointF> expected;
            for (const AttemptRecord &a : stored) {
                if (a.exam == exam)
                    expected << QPointF(double(a.ended.toMSecsSinceEpoch()), a.score);
            }
            auto *series = scores->findChild<QLineSeries *>(QStringLiteral("serExam%1").arg(exam));
            QVERIFY(series);
            QCOMPARE(series->points(), expected);
            QCOMPARE(series->name(), QStringLiteral("Exam #%1").arg(exam));
        }
        // The pass mark is a flat line at 780, wide enough to span from the oldest attempt to the
        // newest.
        auto *pass = scores->findChild<QLineSeries *>(QStringLiteral("serPassMark"));
        QVERIFY(pass);
        QCOMPARE(pass->count(), 2);
        QCOMPARE(pass->at(0).y(), 780.0);
        QCOMPARE(pass->at(1).y(), 780.0);
        QVERIFY(pass->at(0).x() <= stored.first().ended.toMSecsSinceEpoch());
        QVERIFY(pass->at(1).x() >= stored.last().ended.toMSecsSinceEpoch());

        QChart *sections = control<QChartView>("frmProgress", "chrSections")->chart();
        auto *bars = sections->findChild<QHorizontalBarSeries *>(QStringLiteral("serSections"));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 4);
        // Bars run top to bottom in category order, so the axis lists the categories reversed.
        const QStringList categories
                = qobject_cast<QBarCategoryAxis *>(sections->axes(Qt::Vertical).first())
                          ->categories();
        QCOMPARE(categories,
                (QStringList {
                        "Category 4", "Category 3", "Category 2", "Category 1", "Category 0"}));
        // There is one bar set per attempt, in stored order. Index 4 is category 0 because the
        // axis is reversed.
        for (int n = 1; n <= 4; ++n) {
            auto *set = bars->findChild<QBarSet *>(QStringLiteral("setAttempt%1").arg(n));
            QVERIFY(set);
            QCOMPARE(set->count(), 5);
            QCOMPARE(set->at(4), double(stored[n - 1].sections[0].percentage));
        }
        // Index 0 of the last set is category 4 of the newest attempt, the real exam.
        QCOMPARE(bars->barSets().last()->at(0), double(stored[3].sections[4].percentage));

        auto *table = control<QTableView>("frmProgress", "tblAttempts");
        QCOMPARE(table->model()->rowCount(), 4);
        // Newest first.
        QCOMPARE(table->model()->index(0, 2).data().toInt(), stored.last().score);
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Exam #1"));
        QCOMPARE(table->model()->index(3, 3).data().toString(), QStringLiteral("Fail"));
        QVERIFY(control<QLabel>("frmProgress", "lblWeakest1")->text().startsWith("1. Category"));
        // Only the real attempt has per-question results, so the average time is based on its 73
        // questions.
        QVERIFY(control<QLabel>("frmProgress", "lblAverageTime")->text().contains("73 questions"));
        QCOMPARE(report->report().attempts().size(), 4);
        click("frmProgress", "cmdClose");
        QTRY_VERIFY(!windows().find("frmProgress"));
    }

    // Without the chart module the report still shows, with a note where the charts would be.
    void theReportWithoutItsChartModule()
    {
        // The chart module is searched for only in an empty folder, and only while the window
        // opens. The program folder is restored at once so later slots still find the module.
        QTemporaryDir empty;
        setProgressChartsFolder(empty.path());
        menuItem("mnuProgressReport")->trigger();
        setProgressChartsFolder(QStringLiteral(VORNPRO_PROGRAM_DIR));
        QTRY_VERIFY(windows().isVisible("frmProgress"));
        for (const char *name : {"chrScores", "chrSections"}) {
            // Without the module, chrScores and chrSections are labels instead of chart views.
            // Their text names the folder that was searched.
            auto *note = control<QLabel>("frmProgress", name);
            QVERIFY2(note, name);
            QVERIFY(note->text().startsWith("The charts cannot be shown: "));
            QVERIFY(note->text().contains(empty.path()));
            QVERIFY(!note->accessibleDescription().isEmpty());
        }
        QCOMPARE(control<QTableView>("frmProgress", "tblAttempts")->model()->rowCount(),
                storedAttempts(false).size());
        click("frmProgress", "cmdClose");
        QTRY_VERIFY(!windows().find("frmProgress"));
    }

    void practiceAsksTheMissedQuestionsAndNeverWritesTheBank()
    {
        // The hash taken now is compared after the window closes, so any write to the bank would
        // show.
        const QByteArray before = fileHash(bank());
        menuItem("mnuPractiseMissed")->trigger();
        QTRY_VERIFY(windows().isVisible("frmPractice"));
        QWidget *window = windows().find("frmPractice");
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The 20 due cards come from the recorded exam; question 1 is exam 1, ID 1.
        QCOMPARE(control<QLabel>("frmPractice", "lblPosition")->text(),
                QStringLiteral("Question 1 of 20 (exam #1, ID 1)"));
        QCOMPARE(control<QLabel>("frmPractice", "lblBox")->text(), QStringLiteral("Box 1 of 5"));
        // Due questions in exam and ID order: ID 1 first, single-answer with key A and an exhibit.
        QVERIFY(control<QPlainTextEdit>("frmPractice", "txtQuestion")
                        ->toPlainText()
                        .contains("Exam 1 question 1?"));
        QVERIFY(control<QRadioButton>("frmPractice", "optAnswer1")->isVisible());
        // Letters and digits both pick answers: B marks the second option, then 1 switches back to
        // the first. Radio buttons keep a single mark.
        QTest::keyClick(window, Qt::Key_B);
        QVERIFY(control<QRadioButton>("frmPractice", "optAnswer2")->isChecked());
        QTest::keyClick(window, Qt::Key_1);
        QVERIFY(control<QRadioButton>("frmPractice", "optAnswer1")->isChecked());
        QVERIFY(!control<QRadioButton>("frmPractice", "optAnswer2")->isChecked());
        QVERIFY(!control<QPlainTextEdit>("frmPractice", "txtExplanation")->isVisible());

        // The picture shown is exhibits/exam1-1.png from initTestCase.
        click("frmPractice", "cmdExhibit");
        QVERIFY(control<QWidget>("frmPractice", "scrExhibit")->isVisible());
        QCOMPARE(control<QLabel>("frmPractice", "picExhibit")->pixmap().size(), QSize(120, 80));

        // Return checks the answer. A right answer moves the card from box 1 to box 2.
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(control<QLabel>("frmPractice", "lblVerdict")->text(),
                QStringLiteral("Right! The correct answer is A."));
        QVERIFY(control<QPlainTextEdit>("frmPractice", "txtExplanation")->isVisible());
        QCOMPARE(control<QPlainTextEdit>("frmPractice", "txtExplanation")->toPlainText(),
                QStringLiteral("Because of 1."));
        QCOMPARE(control<QLabel>("frmPractice", "lblKey1")->text(), QStringLiteral("✔ correct"));
        QVERIFY(control<QLabel>("frmPractice", "lblBox")->text().startsWith("Now in box 2 of 5"));
        QTest::keyClick(window, Qt::Key_D); // marks stay as checked
        QVERIFY(control<QRadioButton>("frmPractice", "optAnswer1")->isChecked());

        // Enter moves on after a check. ID 2 has no exhibit, so the exhibit area hides and its
        // button is disabled.
        QTest::keyClick(window, Qt::Key_Enter);
        QCOMPARE(control<QLabel>("frmPractice", "lblPosition")->text(),
                QStringLiteral("Question 2 of 20 (exam #1, ID 2)"));
        QVERIFY(!control<QWidget>("frmPractice", "scrExhibit")->isVisible());
        QVERIFY(!control<QAbstractButton>("frmPractice", "cmdExhibit")->isEnabled());
        // C marks a wrong answer for ID 2, whose key is B. Each key label then shows right, wrong,
        // or right but not marked.
        QTest::keyClick(window, Qt::Key_C);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(control<QLabel>("frmPractice", "lblVerdict")->text(),
                QStringLiteral("Wrong. The correct answer is B."));
        QCOMPARE(
                control<QLabel>("frmPractice", "lblKey3")->text(), QStringLiteral("✘ not correct"));
        QCOMPARE(control<QLabel>("frmPractice", "lblKey2")->text(),
                QStringLiteral("✔ correct, not marked"));

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!windows().find("frmPractice"));
        // Escape closes the window, and the bank's hash is unchanged.
        QCOMPARE(fileHash(bank()), before);

        HistoryStore store;
        QVERIFY(!store.open().isError());
        // Cards are keyed by QuestionRef, written {exam, id}.
        QHash<QuestionRef, ScheduleCard> cards;
        const QList<ScheduleCard> stored = store.scheduleCards().value();
        for (const ScheduleCard &c : stored)
            cards.insert(c.question, c);
        const QDate today = QDate::currentDate();
        // A right answer gives box 2, due in 2 days. A wrong one stays in box 1, due tomorrow. ID
        // 3 was not reached, so it is still due today.
        QCOMPARE(cards.value({1, 1}).box, 2);
        QCOMPARE(cards.value({1, 1}).due, today.addDays(2));
        QCOMPARE(cards.value({1, 2}).box, 1);
        QCOMPARE(cards.value({1, 2}).due, today.addDays(1));
        QCOMPARE(cards.value({1, 3}).due, today);
    }

    void aSectionRoundFromTheDialogRunsAgainstItsTimeLimit()
    {
        menuItem("mnuPractiseSection")->trigger();
        QTRY_VERIFY(windows().isVisible("dlgPractiseSection"));
        auto *list = control<QListWidget>("dlgPractiseSection", "lstSections");
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(2)->text(), QStringLiteral("Category 2"));
        // Start with no section checked only shows a note and opens no practice window.
        click("dlgPractiseSection", "cmdStart");
        QCOMPARE(control<QLabel>("dlgPractiseSection", "lblNote")->text(),
                QStringLiteral("Choose at least one section."));
        QVERIFY(!windows().find("frmPractice"));
        // Category 2, 3 questions, timed at 1 minute, so the clock starts at 01:00.
        list->item(2)->setCheckState(Qt::Checked);
        control<QSpinBox>("dlgPractiseSection", "spnCount")->setValue(3);
        click("dlgPractiseSection", "optTimed");
        control<QSpinBox>("dlgPractiseSection", "spnMinutes")->setValue(1);
        click("dlgPractiseSection", "cmdStart");
        QTRY_VERIFY(windows().isVisible("frmPractice"));
        QVERIFY(!windows().find("dlgPractiseSection"));
        QVERIFY(control<QLabel>("frmPractice", "lblPosition")
                        ->text()
                        .startsWith("Question 1 of 3"));
        QCOMPARE(control<QLabel>("frmPractice", "lblClock")->text(),
                QStringLiteral("Time left: 01:00"));
        // Category 2 holds IDs 3, 8, 13, ... of each exam; the recorded exam saw all of exam 1.
        const PracticeSession *round = windows().findAs<PracticeWindow>("frmPractice")->session();
        QCOMPARE(round->current().ref.exam, 2);
        QCOMPARE((round->current().ref.id - 1) % 5, 2);
        auto *practice = windows().findAs<PracticeWindow>("frmPractice");
        // Sixty ticks of one second each use up the minute. The round then stops and hides
        // cmdCheck.
        for (int s = 0; s < 60; ++s)
            practice->clockTick();
        QVERIFY(control<QLabel>("frmPractice", "lblMessage")->text().contains("Time is up"));
        QVERIFY(!control<QAbstractButton>("frmPractice", "cmdCheck")->isVisible());
        click("frmPractice", "cmdClose");
        QTRY_VERIFY(!windows().find("frmPractice"));
    }

    void exportWritesTheTwoFiles()
    {
        QTemporaryDir target;
        Dialogs::clearShown();
        // The queued input answers the folder prompt. filePaths gives the attempts file first and
        // the questions file second.
        Dialogs::queueInput(target.path());
        menuItem("mnuExportHistory")->trigger();
        const QStringList paths = HistoryExport::filePaths(target.path());
        QVERIFY(QFile::exists(paths[0]));
        QVERIFY(QFile::exists(paths[1]));
        QFile attempts(paths[0]);
        QVERIFY(attempts.open(QIODevice::ReadOnly));
        // Every line ends in CRLF. The attempts file has a header plus the 4 stored attempts. The
        // questions file has a header plus the 73 results of the one attempt that has them.
        QCOMPARE(attempts.readAll().count("\r\n"), 1 + 4);
        QFile questions(paths[1]);
        QVERIFY(questions.open(QIODevice::ReadOnly));
        QCOMPARE(questions.readAll().count("\r\n"), 1 + 73);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].text.contains(paths[1]));

        // A second export asks before it replaces the files; No keeps them.
        QFile::resize(paths[1], 0);
        Dialogs::clearShown();
        Dialogs::queueInput(target.path());
        // No is queued for the replace question, so after the second export the file must still be
        // 0 bytes.
        Dialogs::queueAnswer(MessageAnswer::No);
        menuItem("mnuExportHistory")->trigger();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].buttons, MessageButtons::YesNo);
        QCOMPARE(QFileInfo(paths[1]).size(), 0);
    }

    void anExamEndedByTheClockIsRecordedToo()
    {
        // Exam 3 is never advanced: 4500 ticks run its clock out and Form3 opens.
        beginExam(3);
        tick(4500);
        QTRY_VERIFY(windows().isVisible("Form3"));
        // This is the fifth stored attempt.
        const AttemptRecord last = storedAttempts().last();
        QCOMPARE(last.exam, 3);
        QCOMPARE(last.secondsUsed, 4500);
        QCOMPARE(QStringLiteral("%1/1000").arg(last.score),
                control<QLabel>("Form3", "lblScoreObtained")->text());
        // The last tick, the one that ends the exam, counts for the question on screen.
        QCOMPARE(last.questions.first().seconds, 4500);
        click("Form3", "CmdExit");
        QTRY_VERIFY(windows().isVisible("Form1"));
    }

    void anUnwritableHistoryLeavesTheExamAsItWas()
    {
        QTemporaryDir elsewhere;
        // A plain file stands where the history folder should be, so no history can be created
        // under it.
        QFile blocker(elsewhere.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        useHistoryFolder(blocker.fileName());
        // Read after the switch, so this is the path the program fails to write, which the note
        // must name.
        const QString unwritable = HistoryStore::defaultFilePath();

        Dialogs::clearShown();
        beginExam(2);
        // Answer A on the first question drawn, whatever kind it is.
        click("Form211",
                control<QRadioButton>("Form211", "Option1")->isVisible() ? "Option1" : "Check1");
        click("Form211", "cmdEndExam");
        QTRY_VERIFY(windows().isVisible("Form3"));
        // The failed save raises no message box during the exam or its score sheet.
        QVERIFY(messages().isEmpty());
        const QString score = control<QLabel>("Form3", "lblScoreObtained")->text();
        QVERIFY(score == "0/1000" || score == "13/1000");
        // The bank is queried directly while Form3 is showing and again after it closes. It has
        // five rows in cat_scores, and the exam2 correct-answer columns sum to zero.
        QCOMPARE(queryValue(bank(), "SELECT count(*) FROM cat_scores").toInt(), 5);
        click("Form3", "CmdExit");
        QTRY_VERIFY(windows().isVisible("Form1"));
        QCOMPARE(queryValue(bank(),
                         "SELECT sum(correctanswer1 + correctanswer2 + correctanswer3 "
                         "+ correctanswer4) FROM exam2")
                         .toInt(),
                0);
        QVERIFY(messages().isEmpty());

        // The report shows the note instead, naming the unwritable path and the one attempt held
        // from this session.
        menuItem("mnuProgressReport")->trigger();
        QTRY_VERIFY(windows().isVisible("frmProgress"));
        auto *note = control<QLabel>("frmProgress", "lblHistoryNote");
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains("History could not be saved"), qPrintable(note->text()));
        QVERIFY2(note->text().contains(unwritable), qPrintable(note->text()));
        QVERIFY(note->text().contains("The results of 1 exam of this session"));
        QTest::keyClick(windows().find("frmProgress"), Qt::Key_Escape);
        QTRY_VERIFY(!windows().find("frmProgress"));

        // Once the file can be written again, the kept attempt is saved when the report opens.
        useHistoryFolder(m_data.path());
        menuItem("mnuProgressReport")->trigger();
        QTRY_VERIFY(windows().isVisible("frmProgress"));
        QVERIFY(!control<QLabel>("frmProgress", "lblHistoryNote")->isVisible());
        QCOMPARE(windows().findAs<ProgressWindow>("frmProgress")->report().attempts().size(), 6);
        QCOMPARE(storedAttempts().last().exam, 2);
        QCOMPARE(storedAttempts().last().questions.size(), 73);
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The class is declared in this
// file with Q_OBJECT, so it needs its own moc include.
QTEST_MAIN(TestProgressWindows)
#include "tst_progresswindows.moc"
