// Drives the help windows Form31 to Form34 from the main window's Help menu.

#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

// Takes the place of the web browser: notes every address it is asked to open.
class BrowserDouble : public QObject
{
    Q_OBJECT

public:
    // Opens each of the four help windows from Form1's menu actions and checks their captions,
    // text fields, link labels and Return buttons, plus that their texts are filled in and typed
    // edits are dropped. Link clicks are routed through BrowserDouble, registered for https with
    // QDesktopServices, so the addresses can be compared without a real browser. The addresses and
    // support mail come from the help settings group, which addressesComeFromSettings writes and
    // cleanup removes. Return and a frame close hide the help window and show Form1 again, while
    // the manager keeps the window, so reopening from the menu yields the same object.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by name for each https address once it is registered in
    // initTestCase. The name must match the string passed there, and it must be a slot so it can
    // be invoked that way.
    void open(const QUrl &url) { opened << url; }
};

class HelpWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void roundTripFromTheMenu_data();
    void roundTripFromTheMenu();
    void textsAreWrittenOut_data();
    void textsAreWrittenOut();
    void typedChangesAreNotKept();
    void addressesComeFromSettings();
    void frameCloseReturnsToMainWindow();

private:
    QWidget *openHelp(const QString &item, const QString &window);
    static void clickLink(QLabel *link);

    WindowManager *m_manager = nullptr;
    // Registered as the https handler for the whole run; cleanup empties its list after each test.
    BrowserDouble m_browser;
};

void HelpWindowsTest::initTestCase()
{
    scriptDialogs();
    startUp();
    m_manager = &windowManager();
    // From here on QDesktopServices::openUrl hands https addresses to m_browser.open instead of a
    // browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
}

// The windows go before the application object, which widgets cannot outlive.
void HelpWindowsTest::cleanupTestCase()
{
    // Unregistered before the test object, and m_browser with it, is destroyed, so
    // QDesktopServices is left holding no pointer to it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void HelpWindowsTest::cleanup()
{
    // All four windows are released whether or not the test opened them, so no window state
    // carries into the next test.
    for (const char *name : {"Form31", "Form32", "Form33", "Form34"})
        m_manager->release(QString::fromLatin1(name));
    // Several tests hide Form1 to see whether a help window shows it again; it is shown here in
    // case such a check failed.
    m_manager->show(QStringLiteral("Form1"));
    // Drops the help group written by addressesComeFromSettings so later tests see the default
    // addresses. Format, scope, organisation and application must match those used there.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaron"),
            QStringLiteral("vornpro"))
            .remove(QStringLiteral("help"));
    // roundTripFromTheMenu compares the whole list, so it must start empty.
    m_browser.opened.clear();
}

// Triggers Form1's named menu action and returns the window the manager then knows by that name.
// Returns null if Form1 or the action is missing, or if no such window exists afterwards.
QWidget *HelpWindowsTest::openHelp(const QString &item, const QString &window)
{
    QWidget *main = m_manager->find(QStringLiteral("Form1"));
    auto *action = main ? main->findChild<QAction *>(item) : nullptr;
    if (!action)
        return nullptr;
    action->trigger();
    return m_manager->find(window);
}

// The label holds nothing but its link, so its first character is part of the link.
void HelpWindowsTest::clickLink(QLabel *link)
{
    // Clicks one average character width into the contents, halfway down. With a contents left
    // edge of 2 and an average width of 7, the click lands at x = 9, inside the first character.
    const QPoint onText(link->contentsRect().left() + link->fontMetrics().averageCharWidth(),
            link->contentsRect().center().y());
    QTest::mouseClick(link, Qt::LeftButton, {}, onText);
}

void HelpWindowsTest::roundTripFromTheMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<QString>("returnCaption");
    QTest::addColumn<bool>("orderingLink");

    // The first two windows have read-only text and a caption with an & mnemonic; Read Me and
    // Ordering are editable, and only Ordering has no scroll bar and an ordering link.
    QTest::newRow("navigation") << "mnuHelpsubNavigate"
                                << "Form31"
                                << "Navigation" << true << true << "&Return" << false;
    QTest::newRow("certification") << "mnuHelpSubCer"
                                   << "Form32"
                                   << "Certification.." << true << true << "&Return" << false;
    QTest::newRow("read me") << "mnuhelpsubmnureadme"
                             << "Form33"
                             << "Read Me" << false << true << "Return" << false;
    QTest::newRow("ordering") << "mnuhelpsubmnuorder"
                              << "Form34"
                              << "Ordering" << false << false << "Return" << true;
}

void HelpWindowsTest::roundTripFromTheMenu()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(bool, readOnly);
    QFETCH(bool, scrollBar);
    QFETCH(QString, returnCaption);
    QFETCH(bool, orderingLink);

    QWidget *help = openHelp(item, window);
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), caption);
    // The help window opens maximized, yet Form1 stays visible behind it.
    QVERIFY(help->windowState() & Qt::WindowMaximized);
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));

    auto *text = help->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(text);
    // More than 300 characters shows the real help text was loaded, not an empty or short field.
    QVERIFY(text->toPlainText().size() > 300);
    QCOMPARE(text->isReadOnly(), readOnly);
    QCOMPARE(text->verticalScrollBarPolicy(),
            scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    auto *webHelp = help->findChild<QLabel *>(QStringLiteral("lblWebHelp"));
    QVERIFY(webHelp);
    QVERIFY(webHelp->text().contains(QStringLiteral(">Click Here for Web help</a>")));
    clickLink(webHelp);
    // Exactly one address, the default web help one, was opened, since cleanup emptied the list
    // before this test.
    QCOMPARE(m_browser.opened, QList<QUrl> {QUrl(QStringLiteral("https://tessaron.example/help"))});

    auto *ordering = help->findChild<QLabel *>(QStringLiteral("lblOrdering"));
    // Whether the ordering label exists must match the row; only Form34 has one.
    QCOMPARE(ordering != nullptr, orderingLink);
    if (ordering) {
        QVERIFY(ordering->text().contains(QStringLiteral(">https://tessaron.example/order</a>")));
        clickLink(ordering);
        // last() is used because the web help address was already recorded first.
        QCOMPARE(m_browser.opened.last(), QUrl(QStringLiteral("https://tessaron.example/order")));
    }

    auto *returnButton = help->findChild<QPushButton *>(QStringLiteral("cmdReturn"));
    QVERIFY(returnButton);
    QCOMPARE(returnButton->text(), returnCaption);
    // Form1 is hidden first, so seeing it visible afterwards proves the Return button showed it.
    m_manager->hide(QStringLiteral("Form1"));
    QTest::mouseClick(returnButton, Qt::LeftButton);
    QVERIFY(!help->isVisible());
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
    // The window was only hidden: the manager still returns the same object, and reopening from
    // the menu shows that same instance.
    QCOMPARE(m_manager->find(window), help);

    QCOMPARE(openHelp(item, window), help);
    QVERIFY(help->isVisible());
}

void HelpWindowsTest::textsAreWrittenOut_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("topics");

    QTest::newRow("user guide") << "mnuHelpsubNavigate"
                                << "Form31"
                                << QStringList {"Review Exam #1", "75 minutes", "End Exam",
                                           "View Wrong Answers", "Alt", "Tab", "PRINTING",
                                           "ROUTER LABS", "feedback@tessaron.example"};
    QTest::newRow("certification")
            << "mnuHelpSubCer"
            << "Form32"
            << QStringList {"1. NUMBER OF QUESTIONS", "2. PASSING SCORE (INDICATIVE ONLY)",
                       "3. WHEN TO TAKE THE PRACTICE TESTS", "4. SCOPE OF THE QUESTIONS",
                       "5. WHILE TAKING THE EXAM", "6. FEEDBACK", "no negative marks"};
    QTest::newRow("read me") << "mnuhelpsubmnureadme"
                             << "Form33"
                             << QStringList {"Version 3.0.0", "1. INTRODUCTION", "2. INSTALLATION",
                                        "3. ORDERING INFORMATION", "4. TECHNICAL SUPPORT",
                                        "5. DISTRIBUTION LICENSE", "6. LEGAL", "7. FEEDBACK",
                                        "README.md", "vorn09.mdb", "commandsbackup_vorn.mdb",
                                        "support@tessaron.example",
                                        "https://tessaron.example/order"};
    QTest::newRow("ordering") << "mnuhelpsubmnuorder"
                              << "Form34"
                              << QStringList {"ORDERING Tessaron", "support@tessaron.example"};
}

void HelpWindowsTest::textsAreWrittenOut()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QStringList, topics);
    QWidget *help = openHelp(item, window);
    QVERIFY(help);
    const QString text = help->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText();
    // Each topic is checked separately, with its own text as the failure message, so a failing row
    // names the missing topic.
    for (const QString &topic : topics)
        QVERIFY2(text.contains(topic), qPrintable(topic));
    // Any brace at all fails here, so the help texts may contain none.
    QVERIFY2(!text.contains(QLatin1Char('{')), "a placeholder was left unfilled");
}

void HelpWindowsTest::typedChangesAreNotKept()
{
    QWidget *help = openHelp(QStringLiteral("mnuhelpsubmnureadme"), QStringLiteral("Form33"));
    QVERIFY(help);
    auto *text = help->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    // Read Me is editable, so typing changes the text until the window is returned.
    const QString original = text->toPlainText();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("my own note"));
    QVERIFY(text->toPlainText().contains(QStringLiteral("my own note")));

    QTest::mouseClick(help->findChild<QPushButton *>(QStringLiteral("cmdReturn")), Qt::LeftButton);
    // The same window and the same text field come back, now holding the original text, so typed
    // changes do not survive Return.
    QCOMPARE(openHelp(QStringLiteral("mnuhelpsubmnureadme"), QStringLiteral("Form33")), help);
    QCOMPARE(text->toPlainText(), original);
}

void HelpWindowsTest::addressesComeFromSettings()
{
    // Same format, scope, organisation and application as cleanup uses, so cleanup's remove clears
    // these keys afterwards.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessaron"),
            QStringLiteral("vornpro"));
    settings.setValue(QStringLiteral("help/webHelpUrl"), QStringLiteral("https://help.test/guide"));
    settings.setValue(QStringLiteral("help/orderingUrl"), QStringLiteral("https://shop.test/buy"));
    settings.setValue(QStringLiteral("help/supportMail"), QStringLiteral("desk@shop.test"));
    // sync writes the values out before the window is opened, so they are there even if the window
    // reads through its own QSettings object.
    settings.sync();

    QWidget *help = openHelp(QStringLiteral("mnuhelpsubmnuorder"), QStringLiteral("Form34"));
    QVERIFY(help);
    const QString text = help->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText();
    QVERIFY(text.contains(QStringLiteral("desk@shop.test")));
    // None of the default addresses may remain once the settings supply their own.
    QVERIFY(!text.contains(QStringLiteral("tessaron.example")));
    auto *ordering = help->findChild<QLabel *>(QStringLiteral("lblOrdering"));
    QVERIFY(ordering->text().contains(QStringLiteral(">https://shop.test/buy</a>")));
    // Clicking the ordering link first and web help second fixes the order expected in the list.
    clickLink(ordering);
    clickLink(help->findChild<QLabel *>(QStringLiteral("lblWebHelp")));
    QCOMPARE(m_browser.opened,
            (QList<QUrl> {QUrl(QStringLiteral("https://shop.test/buy")),
                    QUrl(QStringLiteral("https://help.test/guide"))}));
}

void HelpWindowsTest::frameCloseReturnsToMainWindow()
{
    QWidget *help = openHelp(QStringLiteral("mnuHelpSubCer"), QStringLiteral("Form32"));
    QVERIFY(help);
    m_manager->hide(QStringLiteral("Form1"));
    // close() goes through the same close event as the frame's close button, so Form1 must come
    // back just as it does after Return.
    help->close();
    QVERIFY(!help->isVisible());
    QVERIFY(m_manager->isVisible(QStringLiteral("Form1")));
}

QTEST_MAIN(HelpWindowsTest)
#include "HelpWindowsTest.moc"
