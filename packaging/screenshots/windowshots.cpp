// vornpro-windowshots: walks through the program as a candidate would (an exam to its score
// sheet and wrong answers, a review, the help windows, a lab with its aids) on the shipped
// content and saves a picture of every window it meets, as the window system shows it:
//
//   vornpro-windowshots <content-folder> <out-folder> [--dark]
//
// Run under xvfb-run (scripts/screenshots.sh). The pictures of the metainfo are taken with it,
// and it shows how the windows look at another scale (QT_SCALE_FACTOR) or with a dark palette
// (--dark: the palette a dark desktop theme hands to the program).

#include "UserDataFolder.h"
#include "labs/catalogue/LabCatalogueWindows.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using vornpro::windowManager;

// Absolute folder the pictures go to, set once in main before any picture is taken.
QString g_out;
// Every problem adds one here; any count above zero makes the run exit with 1, but it never stops
// the walk.
int g_failures = 0;

// Records a problem and carries on, so one missing window does not end the rest of the walk.
void fail(const QString &what)
{
    std::fprintf(stderr, "windowshots: %s\n", qPrintable(what));
    ++g_failures;
}

// Lets the windows lay themselves out and paint.
void settle()
{
    // Five rounds of pending events, each followed by a 50 ms wait (about a quarter second in
    // all), give time for layout and painting queued for later.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
}

// Windows are found by object name through the window manager; null when the name is unknown.
QWidget *window(const QString &name)
{
    return windowManager().find(name);
}

bool waitFor(const QString &name)
{
    // Polls up to 100 times at 20 ms intervals, about two seconds, before recording the window as
    // missing; a window that appears is settled before returning true.
    for (int i = 0; i < 100; ++i) {
        if (windowManager().isVisible(name)) {
            settle();
            return true;
        }
        QTest::qWait(20);
    }
    fail(QStringLiteral("%1 did not appear").arg(name));
    return false;
}

void shoot(const QString &name, const QString &file = QString())
{
    QWidget *w = window(name);
    if (!w || !w->isVisible()) {
        fail(QStringLiteral("%1 is not shown").arg(name));
        return;
    }
    // Without a window manager nothing maximises a window: show it at the size of a small screen.
    if (w->windowState() & Qt::WindowMaximized)
        w->resize(1024, 720);
    settle();
    const QString path = QDir(g_out).filePath((file.isEmpty() ? name : file) + ".png");
    // grab renders the widget into a pixmap, and save picks the format from the .png suffix.
    if (!w->grab().save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void click(const QString &windowName, const QString &control)
{
    QWidget *w = window(windowName);
    // The control is looked up by object name among all of the window's descendants.
    QWidget *target = w ? w->findChild<QWidget *>(control) : nullptr;
    if (!target || !target->isVisible()) {
        fail(QStringLiteral("%1 has no visible %2").arg(windowName, control));
        return;
    }
    // Buttons are clicked through click, so their signals fire as for a user; any other widget
    // gets a synthetic left mouse click.
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->click();
    else
        QTest::mouseClick(target, Qt::LeftButton);
    settle();
}

void trigger(const QString &windowName, const QString &action)
{
    QWidget *w = window(windowName);
    // Menu items are found as QAction children by object name and triggered directly, without
    // opening the menu.
    QAction *item = w ? w->findChild<QAction *>(action) : nullptr;
    if (!item) {
        fail(QStringLiteral("%1 has no menu item %2").arg(windowName, action));
        return;
    }
    item->trigger();
    settle();
}

// Marks the key's answers of the question the exam window shows, read from the answer key of
// the exam in the working folder's bank.
void answerRightly(int exam)
{
    QWidget *form = window(QStringLiteral("Form211"));
    // Text1 holds the shown question's id, which selects the row of the answer key.
    const QString id = form->findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
    for (int k = 1; k <= 4; ++k) {
        // %2 appears twice and .arg(exam) fills both, so exam 1 reads table exam11; k = 2 reads
        // correctanswer2. The bank path is relative and resolves in the working folder.
        const QVariant key = vornpro::test::queryValue(QStringLiteral("vorn09.mdb"),
                QStringLiteral("SELECT correctanswer%1 FROM exam%2%2 WHERE id = %3")
                        .arg(k)
                        .arg(exam)
                        .arg(id.toInt()));
        if (key.toInt() != 1)
            continue;
        auto *option = form->findChild<QAbstractButton *>(QStringLiteral("Option%1").arg(k));
        auto *check = form->findChild<QAbstractButton *>(QStringLiteral("Check%1").arg(k));
        // The option button with the answer's number is used when it is visible; otherwise the
        // check box with that number is used.
        QAbstractButton *button = option && option->isVisible() ? option : check;
        // Buttons that are already checked are left alone, since clicking a check box again would
        // uncheck it.
        if (button && !button->isChecked())
            button->click();
    }
    settle();
}

void anExam()
{
    // The name is queued before the exam item is triggered, so it is ready when the exam's start
    // asks for input.
    vornpro::Dialogs::queueInput(QStringLiteral("Robin Candidate"));
    trigger(QStringLiteral("Form1"), QStringLiteral("mnuExamsub1"));
    if (!waitFor(QStringLiteral("frmSplash")))
        return;
    shoot(QStringLiteral("frmSplash"));
    click(QStringLiteral("frmSplash"), QStringLiteral("Command1"));
    if (!waitFor(QStringLiteral("Dialog")))
        return;
    shoot(QStringLiteral("Dialog"));
    click(QStringLiteral("Dialog"), QStringLiteral("OKButton"));
    if (!waitFor(QStringLiteral("Form211")))
        return;
    answerRightly(1);
    shoot(QStringLiteral("Form211"));
    // Clicking Command1 on the first question leads to Form5, which is shot and closed with cmdEnd
    // before the walk goes on.
    click(QStringLiteral("Form211"), QStringLiteral("Command1"));
    if (waitFor(QStringLiteral("Form5"))) {
        shoot(QStringLiteral("Form5"));
        click(QStringLiteral("Form5"), QStringLiteral("cmdEnd"));
    }

    // A candidate who knows most answers, with a look at the first exhibit on the way.
    bool exhibitSeen = false;
    // On questions 2 to 73, every sixth one (6, 12, …) is left unanswered, so the results show
    // some wrong answers.
    for (int n = 2; n <= 73; ++n) {
        click(QStringLiteral("Form211"), QStringLiteral("CmdNextQ"));
        if (n % 6 != 0)
            answerRightly(1);
        QWidget *icon = window(QStringLiteral("Form211"))->findChild<QWidget *>("Picture1");
        // Only the first question that shows an exhibit icon opens it; exhibitSeen stops later
        // ones from doing so.
        if (!exhibitSeen && icon && icon->isVisible()) {
            exhibitSeen = true;
            click(QStringLiteral("Form211"), QStringLiteral("Picture1"));
            if (waitFor(QStringLiteral("Form2C"))) {
                shoot(QStringLiteral("Form2C"));
                click(QStringLiteral("Form2C"), QStringLiteral("Command1"));
            }
        }
    }

    // Ending the exam leads to Form3. CmdAnswers opens Form41, whose cmdScoreRep returns to Form3,
    // and CmdExit there returns to the main window.
    click(QStringLiteral("Form211"), QStringLiteral("cmdEndExam"));
    if (!waitFor(QStringLiteral("Form3")))
        return;
    shoot(QStringLiteral("Form3"));
    click(QStringLiteral("Form3"), QStringLiteral("CmdAnswers"));
    if (waitFor(QStringLiteral("Form41"))) {
        shoot(QStringLiteral("Form41"));
        click(QStringLiteral("Form41"), QStringLiteral("cmdScoreRep"));
    }
    if (waitFor(QStringLiteral("Form3")))
        click(QStringLiteral("Form3"), QStringLiteral("CmdExit"));
    waitFor(QStringLiteral("Form1"));
}

void aReview()
{
    // Opens the review of exam 1, shoots it and goes back to the main window.
    trigger(QStringLiteral("Form1"), QStringLiteral("menuFileSubExam1"));
    if (!waitFor(QStringLiteral("Form11")))
        return;
    shoot(QStringLiteral("Form11"));
    click(QStringLiteral("Form11"), QStringLiteral("cmdEnd"));
    waitFor(QStringLiteral("Form1"));
}

void theHelp()
{
    // Each help item is paired with the window it opens.
    const QList<std::pair<QString, QString>> items = {
            {QStringLiteral("mnuHelpsubNavigate"), QStringLiteral("Form31")},
            {QStringLiteral("mnuHelpSubCer"), QStringLiteral("Form32")},
            {QStringLiteral("mnuhelpsubmnureadme"), QStringLiteral("Form33")},
            {QStringLiteral("mnuhelpsubmnuorder"), QStringLiteral("Form34")},
            {QStringLiteral("mnuHelpsubCertification"), QStringLiteral("frmAbout")},
    };
    for (const auto &[item, name] : items) {
        trigger(QStringLiteral("Form1"), item);
        if (waitFor(name)) {
            shoot(name);
            // Each help window is hidden after its picture, so the next one opens alone.
            windowManager().hide(name);
        }
    }
}

void aLab()
{
    trigger(QStringLiteral("Form1"), QStringLiteral("mnuExamsubsim"));
    if (!waitFor(QStringLiteral("frmMain")))
        return;
    shoot(QStringLiteral("frmMain"));
    // The first sublab of the first lab.
    const QRegularExpression sublabItem(QStringLiteral("^mnulab\\d+\\(\\d+\\)$"));
    // Takes the first visible item named like mnulab<n>(<m>), in the order findChildren returns
    // the items.
    QAction *first = nullptr;
    for (QAction *action : window(QStringLiteral("frmMain"))->findChildren<QAction *>()) {
        if (sublabItem.match(action->objectName()).hasMatch() && action->isVisible()) {
            first = action;
            break;
        }
    }
    if (!first) {
        fail(QStringLiteral("the simulator lists no sublab"));
        return;
    }
    first->trigger();
    if (!waitFor(QStringLiteral("frmLabPractise")))
        return;
    const QString console = QStringLiteral("frmLabPractise");
    QWidget *text = window(console)->findChild<QWidget *>(QStringLiteral("txtRC"));
    // A Return, the word enable and another Return put typed input on the console before its
    // picture is taken.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("enable"));
    QTest::keyClick(text, Qt::Key_Return);
    shoot(console);

    const QList<std::pair<QString, QString>> aids = {
            {QStringLiteral("cmdShowNetDgm"), QStringLiteral("frmLabNetDgm")},
            {QStringLiteral("cmdShowAns"), QStringLiteral("frmShowAnswer")},
            {QStringLiteral("cmdShowFlsah"), QStringLiteral("frmFlashCard")},
    };
    for (const auto &[button, aid] : aids) {
        auto *b = window(console)->findChild<QAbstractButton *>(button);
        // Aids whose buttons are absent or disabled in this sublab are skipped without counting a
        // failure.
        if (!b || !b->isEnabled())
            continue;
        click(console, button);
        if (waitFor(aid)) {
            shoot(aid);
            click(aid, QStringLiteral("Command1"));
        }
    }
    // Scoring comes last; frmScore is shot and left open.
    click(console, QStringLiteral("cmdScore"));
    if (waitFor(QStringLiteral("frmScore")))
        shoot(QStringLiteral("frmScore"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Fewer than two arguments is a usage error, exit code 2, kept apart from the 1 of a walk with
    // failures.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vornpro-windowshots <content-folder> <out-folder> [--dark]\n");
        return 2;
    }
    // Both folders are made absolute at once, because the later steps work in a temporary working
    // folder.
    const QString content = QFileInfo(args.at(1)).absoluteFilePath();
    g_out = QFileInfo(args.at(2)).absoluteFilePath();
    QDir().mkpath(g_out);
    if (args.contains(QStringLiteral("--dark"))) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(vornpro::test::darkDesktopPalette());
    }

    // A user's working folder of its own, made as the launcher makes it, so that the shipped
    // bank stays clean.
    vornpro::test::TemporaryWorkingFolder folder;
    // An empty readInPlace copies every shipped file, the lab database included.
    const vornpro::launcher::Preparation prepared
            = vornpro::launcher::prepareUserDataFolder(content, folder.path(), {});
    // Preparation problems count as failures, but the walk still goes on.
    if (!prepared.folderUsable())
        fail(prepared.folderProblem);
    if (!prepared.contentProblem.isEmpty())
        fail(prepared.contentProblem);
    for (const vornpro::launcher::CopyFailure &failure : prepared.failed)
        fail(QStringLiteral("cannot copy %1: %2").arg(failure.file, failure.reason));
    vornpro::test::scriptDialogs();
    // A request to end the program is turned into a failure rather than ending the walk.
    vornpro::setEndProgramHandler([] { fail(QStringLiteral("the program wanted to end")); });

    vornpro::startUp();
    // The lab catalogue windows are given the shipped content folder, not the copy.
    vornpro::registerLabCatalogueWindows(windowManager(), content);
    // Nothing else runs unless the main window Form1 appears; it is sized to 800 by 500 for its
    // picture.
    if (waitFor(QStringLiteral("Form1"))) {
        window(QStringLiteral("Form1"))->resize(800, 500);
        shoot(QStringLiteral("Form1"));
        anExam();
        aReview();
        theHelp();
        aLab();
    }
    // Exits with 1 when any step recorded a failure, otherwise 0.
    return g_failures == 0 ? 0 : 1;
}
