/*
 * Drives the main window named Form1 through the program's own start-up. It checks the window's
 * title, maximised state, menus and painted menu-bar arrow, and what each menu item and the
 * frame's close button do. Dialogs are scripted, so each message or input box records what it
 * showed and takes its answer from a queue the test fills first; init empties that record before
 * every case. The windows that items open are registered as plain widgets before startUp runs.
 * Test functions run in declaration order and share one program state, so later tests rely on
 * earlier ones: endings are counted cumulatively, and each review row shows Form1 again.
 */
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/ExamState.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QtTest>

using namespace vornpro;

namespace {

// Largest difference in alpha between two pixels at the same place. It walks a's width and height,
// so b must be at least as large. Identical images give 0, and a pixel opaque in one image and
// clear in the other gives 255.
int largestAlphaDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = qMax(largest, qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Looks the main window up by its registered name on each call, so every test sees whatever
    // the manager holds at that moment.
    QMainWindow *form1() const
    {
        return windowManager().findAs<QMainWindow>(QStringLiteral("Form1"));
    }
    // Searches all of Form1's descendants for a QAction with that object name, so an item is
    // reached the same way whichever menu holds it.
    QAction *item(const QString &name) const { return form1()->findChild<QAction *>(name); }
    // Number of calls to the end-program handler set in initTestCase. It is never reset, so the
    // quit tests compare it with the count taken before them.
    int m_endings = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Scripting is switched on before start-up, so any box shown from then on answers from the
        // queue instead of waiting for a user.
        test::scriptDialogs();
        setEndProgramHandler([this] { ++m_endings; });
        // Stand-ins for windows that other parts of the program provide, so that this test
        // sees only what the main window itself does.
        for (const char *name : {"frmSplash", "Form11", "Form12", "Form13", "frmMain"})
            windowManager().registerWindow(
                    QString::fromLatin1(name), [](WindowManager &) { return new QWidget; });
        // Runs only after the registrations and the handler, so everything startUp or a later menu
        // item asks for by name is already known.
        startUp();
    }
    // QtTest calls this before every test function and again before each data row, so
    // Dialogs::shown() holds only the boxes of the current case.
    void init() { Dialogs::clearShown(); }

    // ExamMode and QuestionNumber both start at 0 after start-up, before any menu item has run.
    void startUpShowsTheMaximisedMainWindow()
    {
        QVERIFY(form1());
        QVERIFY(form1()->isVisible());
        QCOMPARE(form1()->windowTitle(), QStringLiteral("Tessaron"));
        QVERIFY(form1()->windowState() & Qt::WindowMaximized);
        QCOMPARE(examState().ExamMode, qint16(0));
        QCOMPARE(examState().QuestionNumber, qint16(0));
    }

    // The menu bar's extension arrow is painted, not read from an image file: reading the
    // first image would make start-up look through every image-format plugin.
    void menuBarArrowIsPainted()
    {
        QMenuBar *bar = form1()->menuBar();
        const QImage arrow
                = QApplication::style()
                          ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar)
                          .pixmap(16, 16)
                          .toImage();
        // The icon is requested at 16x16 and must come back at exactly that size, so the pixel
        // loops below stay inside it.
        QCOMPARE(arrow.size(), QSize(16, 16));
        // Counts pixels more than half opaque (alpha above 128). More than 8 of the 256 shows
        // something was drawn, and the four fully clear corners show it is not a filled square.
        int inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                inked += qAlpha(arrow.pixel(x, y)) > 128;
        QVERIFY(inked > 8);
        for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
            QCOMPARE(qAlpha(arrow.pixel(corner)), 0);
        // It points the way the bar reads: to the left from right to left (the same picture
        // mirrored, but for the rounding of its smoothed edges).
        bar->setLayoutDirection(Qt::RightToLeft);
        const QImage mirrored
                = QApplication::style()
                          ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar)
                          .pixmap(16, 16)
                          .toImage();
        // Set back before the comparisons, so a failing QVERIFY, which returns at once, does not
        // leave the bar right to left for later tests.
        bar->setLayoutDirection(Qt::LeftToRight);
        // The arrow differs from its own left-right mirror by more than 128 somewhere, so it is
        // not symmetric and its direction can be told. The right-to-left icon flipped back must
        // match the left-to-right one within 8 levels of alpha.
        QVERIFY(largestAlphaDifference(arrow, arrow.mirrored(true, false)) > 128);
        QVERIFY(largestAlphaDifference(mirrored.mirrored(true, false), arrow) <= 8);
    }

    // Each row gives a menu's object name, its expected title, one item's object name and that
    // item's caption. Object names and captions need not agree: mnuFile carries &Review, and
    // mnuFileSubExit sits in the Exam menu. The item name also serves as the row name.
    void menusHoldEveryItem_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        const struct
        {
            const char *menu, *menuCaption, *item, *caption;
        } rows[] = {
                {"mnuExam", "&Exam", "mnuExamsub1", "VORN 771-304 E&xam #1"},
                {"mnuExam", "&Exam", "mnuExamsub2", "VORN 771-304 E&xam #2"},
                {"mnuExam", "&Exam", "mnuExamsub3", "VORN 771-304 Ex&am #3"},
                {"mnuExam", "&Exam", "mnuExamsubsim", "TALVO MERIX Lab Exam &Simulations"},
                {"mnuExam", "&Exam", "mnuFileSubExit", "&Exit"},
                {"mnuFile", "&Review", "menuFileSubExam1", "Re&view Exam #1"},
                {"mnuFile", "&Review", "menuFileSubExam2", "Rev&iew Exam #2"},
                {"mnuFile", "&Review", "menuFileSubExam3", "Revi&ew Exam #3"},
                {"mnuhelp", "&Help", "mnuHelpsubNavigate", "&Navigation"},
                {"mnuhelp", "&Help", "mnuHelpSubCer", "&Certification"},
                {"mnuhelp", "&Help", "mnuhelpsubmnureadme", "&Read Me"},
                {"mnuhelp", "&Help", "mnuhelpsubmnuorder", "&Ordering"},
                {"mnuhelp", "&Help", "mnuHelpsubCertification", "&About "},
        };
        for (const auto &r : rows)
            QTest::newRow(r.item) << r.menu << r.menuCaption << r.item << r.caption;
    }
    // Only the menu's own actions are searched, so an item nested in a submenu would not be found.
    // Captions are compared exactly, including the '&' mnemonic marker and the trailing space of
    // '&About '.
    void menusHoldEveryItem()
    {
        QFETCH(QString, menu);
        QFETCH(QString, menuCaption);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        auto *m = form1()->findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(m->title(), menuCaption);
        const auto actions = m->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                [&](QAction *a) { return a->objectName() == item; });
        QVERIFY(found != actions.end());
        QCOMPARE((*found)->text(), caption);
    }

    // Reads the texts of the bar's top-level actions in order; each menu's title appears there as
    // the text of its menu action.
    void theMenuBarKeepsItsOrder()
    {
        QStringList titles;
        for (QAction *a : form1()->menuBar()->actions())
            titles << a->text();
        // The three menus of the system first, then the one beside them.
        QCOMPARE(titles, (QStringList {"&Exam", "&Review", "&Help", "&Progress"}));
    }

    // Rows cover an accepted name, a cancelled box (empty optional) and an accepted empty box; the
    // last two both leave CandidateName empty.
    void startingAnExamAsksTheNameAndShowsTheBriefing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("exam 1") << "mnuExamsub1" << 1 << std::optional<QString>("Alice") << "Alice";
        QTest::newRow("exam 2 cancelled")
                << "mnuExamsub2" << 2 << std::optional<QString>() << QString();
        QTest::newRow("exam 3 empty")
                << "mnuExamsub3" << 3 << std::optional<QString>("") << QString();
    }
    void startingAnExamAsksTheNameAndShowsTheBriefing()
    {
        QFETCH(QString, item);
        QFETCH(int, mode);
        QFETCH(std::optional<QString>, typed);
        QFETCH(QString, name);
        // A non-empty name beforehand shows that even a cancelled prompt replaces it rather than
        // keeping the old value.
        examState().CandidateName = QStringLiteral("earlier name");
        // Hidden first, so its being visible afterwards proves the item showed it.
        windowManager().hide("frmSplash");
        Dialogs::queueInput(typed);
        this->item(item)->trigger();
        QCOMPARE(examState().ExamMode, qint16(mode));
        QCOMPARE(examState().CandidateName, name);
        // Exactly one box is shown, the name prompt, and nothing else.
        QCOMPARE(Dialogs::shown().size(), 1);
        const ShownMessage prompt = Dialogs::shown().first();
        QCOMPARE(prompt.text, QStringLiteral("Please Type your Name"));
        QCOMPARE(prompt.title, QStringLiteral("Type_Name"));
        QVERIFY(windowManager().isVisible("frmSplash"));
        QVERIFY(form1()->isVisible()); // stays behind the briefing
    }

    void thePromptOffersTheDefaultName()
    {
        item("mnuExamsub1")->trigger(); // nothing queued: OK with the box as pre-filled
        QCOMPARE(examState().CandidateName, QStringLiteral("Candidate's Name"));
    }

    // Each review item sets ExamMode to 11, 22 or 33 and opens its own window.
    void reviewItemsSetTheModeAndHideTheMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("window");
        QTest::newRow("1") << "menuFileSubExam1" << 11 << "Form11";
        QTest::newRow("2") << "menuFileSubExam2" << 22 << "Form12";
        QTest::newRow("3") << "menuFileSubExam3" << 33 << "Form13";
    }
    void reviewItemsSetTheModeAndHideTheMainWindow()
    {
        QFETCH(QString, item);
        QFETCH(int, mode);
        QFETCH(QString, window);
        this->item(item)->trigger();
        QCOMPARE(examState().ExamMode, qint16(mode));
        QVERIFY(windowManager().isVisible(window));
        QVERIFY(!form1()->isVisible());
        // Undoes the item's effect so the next row and later tests start with Form1 shown.
        windowManager().hide(window);
        windowManager().show("Form1");
    }

    // The second trigger, after the window was hidden, must give back the same object rather than
    // build a new one through its factory; the main window stays up throughout.
    void theSimulatorItemShowsTheSameWindowAgain()
    {
        item("mnuExamsubsim")->trigger();
        QWidget *simulator = windowManager().find("frmMain");
        QVERIFY(simulator && simulator->isVisible());
        windowManager().hide("frmMain");
        item("mnuExamsubsim")->trigger();
        QCOMPARE(windowManager().find("frmMain"), simulator);
        QVERIFY(simulator->isVisible());
        QVERIFY(form1()->isVisible());
    }

    // Must run before quitYesEndsTheProgram, since it expects m_endings still at 0. Answering No
    // leaves the handler uncalled and Form1 visible.
    void quitAsksAndNoChangesNothing()
    {
        Dialogs::queueAnswer(MessageAnswer::No);
        item("mnuFileSubExit")->trigger();
        QCOMPARE(m_endings, 0);
        QCOMPARE(Dialogs::shown().size(), 1);
        const ShownMessage question = Dialogs::shown().first();
        QCOMPARE(question.text, QStringLiteral("Do you really want to Quit?"));
        QCOMPARE(question.title, QStringLiteral("Tessaron"));
        QCOMPARE(question.icon, MessageIcon::Warning);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QVERIFY(form1()->isVisible());
    }

    void quitYesEndsTheProgram()
    {
        // Yes calls the end-program handler exactly once.
        Dialogs::queueAnswer(MessageAnswer::Yes);
        item("mnuFileSubExit")->trigger();
        QCOMPARE(m_endings, 1);
    }

    void theFrameCloseButtonAsksTheSameQuestion()
    {
        Dialogs::queueAnswer(MessageAnswer::No);
        // close() returns false when the close is refused, here by answering No to the same
        // question the Exit item asks.
        QVERIFY(!form1()->close());
        QVERIFY(form1()->isVisible());
        QCOMPARE(Dialogs::shown().last().text, QStringLiteral("Do you really want to Quit?"));
        // Taken now because quitYesEndsTheProgram has already counted one ending.
        const int before = m_endings;
        Dialogs::queueAnswer(MessageAnswer::Yes);
        form1()->close();
        QCOMPARE(m_endings, before + 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
