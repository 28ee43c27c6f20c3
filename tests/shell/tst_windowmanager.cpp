/*
 * Tests the window manager's life cycle on one registered window whose factory builds a
 * ProbeWindow. Each test uses its own manager and Counters. The probe counts its constructions,
 * unloads and frame-close requests, and a 5 ms timer raises a counter kept in variables the
 * manager holds under the window's name. show builds once and reuses, and hide keeps the window
 * and its timer. close unloads and later deletes the window but keeps the variables, while release
 * drops them too. load builds without showing, and the frame's close button goes through
 * frameCloseRequested.
 */
#include "shell/ManagedWindow.h"
#include "shell/WindowManager.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vornpro;

namespace {

// Owned by the test rather than the window, so the counts can still be read after the window is
// gone.
struct Counters
{
    int created = 0;
    int unloaded = 0;
    int frameCloses = 0;
};

struct OwnVariables
{
    // Raised by every tick of the probe's timer. The manager holds it, so its value tells whether
    // the variables lived through a close or were discarded.
    int elapsed = 0;
};

// A window with a timer and a variable of its own, counting what the manager does to it.
class ProbeWindow : public QWidget, public ManagedWindow
{
public:
    ProbeWindow(WindowManager &manager, Counters &counters, bool keepOpenOnFrameClose)
        : m_counters(counters), m_keepOpen(keepOpenOnFrameClose)
    {
        ++counters.created;
        // Points into the manager's store for this name; close keeps the stored value, so a
        // rebuilt probe continues from it.
        m_variables = &manager.variables<OwnVariables>(QStringLiteral("Probe"));
        // Parented to the window, so it keeps ticking while the window is hidden and stops only
        // when the window is deleted.
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer1"));
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [this] { ++m_variables->elapsed; });
        timer->start();
    }
    void unload() override { ++m_counters.unloaded; }
    void frameCloseRequested() override
    {
        ++m_counters.frameCloses;
        // With keepOpen the base handler is skipped and the window stays. Otherwise the base
        // handler runs, which in the tests below unloads the window and removes it from the
        // manager.
        if (!m_keepOpen)
            ManagedWindow::frameCloseRequested();
    }
    // Public so that tests can read elapsed through the window.
    OwnVariables *m_variables = nullptr;

private:
    Counters &m_counters;
    bool m_keepOpen;
};

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private:
    // The factory captures counters by reference, so they must outlive every window built from it;
    // keepOpen is captured by value.
    void registerProbe(WindowManager &manager, Counters &counters, bool keepOpen = false)
    {
        manager.registerWindow(QStringLiteral("Probe"), [&counters, keepOpen](WindowManager &m) {
            return new ProbeWindow(m, counters, keepOpen);
        });
    }

private Q_SLOTS:
    void showCreatesOnceAndNamesTheWindow()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters);
        QWidget *first = manager.show("Probe");
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("Probe"));
        QVERIFY(first->isVisible());
        // A second show returns the same widget without calling the factory, so created stays 1;
        // an unregistered name gives nullptr.
        QCOMPARE(manager.show("Probe"), first);
        QCOMPARE(counters.created, 1);
        QVERIFY(QApplication::topLevelWidgets().contains(first));
        QCOMPARE(manager.show("Unknown"), nullptr);
    }

    void hideKeepsTheWindowAndItsTimerTicking()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters);
        auto *window = static_cast<ProbeWindow *>(manager.show("Probe"));
        manager.hide("Probe");
        QVERIFY(!window->isVisible());
        QCOMPARE(manager.find("Probe"), window);
        const int before = window->m_variables->elapsed;
        // QTRY_VERIFY keeps the event loop running until at least three more ticks arrive while
        // the window is hidden.
        QTRY_VERIFY(window->m_variables->elapsed > before + 2);
        QCOMPARE(counters.unloaded, 0);
        QCOMPARE(manager.show("Probe"), window);
    }

    void closeUnloadsButKeepsTheVariables()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters);
        QPointer<QWidget> window = manager.show("Probe");
        // Set through the manager while the window is open. After close, the rebuilt probe must
        // see at least this value, since the timer may have added more.
        manager.variables<OwnVariables>("Probe").elapsed = 1000;
        manager.close("Probe");
        QCOMPARE(counters.unloaded, 1);
        QCOMPARE(manager.find("Probe"), nullptr);
        // Deletion comes later through the event loop, so the guarded pointer is polled until it
        // clears.
        QTRY_VERIFY(window.isNull());

        auto *again = static_cast<ProbeWindow *>(manager.show("Probe"));
        QCOMPARE(counters.created, 2);
        QVERIFY(again->m_variables->elapsed >= 1000);
    }

    void releaseDiscardsEverything()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters);
        manager.show("Probe");
        manager.variables<OwnVariables>("Probe").elapsed = 1000;
        // Unload runs as it does for close, but the variables go too, so the new probe starts
        // below 1000.
        manager.release("Probe");
        QCOMPARE(counters.unloaded, 1);
        auto *fresh = static_cast<ProbeWindow *>(manager.load("Probe"));
        QVERIFY(!fresh->isVisible()); // load creates without showing
        QVERIFY(fresh->m_variables->elapsed < 1000);
    }

    void aWindowMayCloseItselfFromItsOwnHandler()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters);
        QPointer<QWidget> window = manager.show("Probe");
        auto *button = new QPushButton(window);
        // The slot closes the window that owns the button. The checks show the window is still
        // alive inside the handler, with its object name already cleared.
        connect(button, &QPushButton::clicked, window, [&] {
            manager.close("Probe");
            // The handler goes on with its window still alive until it returns.
            QVERIFY(!window.isNull());
            QVERIFY(window->objectName().isEmpty());
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
    }

    void theFrameCloseButtonAsksTheWindow()
    {
        WindowManager manager;
        Counters counters;
        registerProbe(manager, counters, /*keepOpen=*/true);
        QWidget *window = manager.show("Probe");
        // The close is refused because the probe keeps itself open, and the manager still holds
        // it.
        QVERIFY(!window->close());
        QCOMPARE(counters.frameCloses, 1);
        QVERIFY(window->isVisible());
        QCOMPARE(manager.find("Probe"), window);

        // A second manager gives this probe its own counters and the default closing behaviour.
        WindowManager other;
        Counters otherCounters;
        registerProbe(other, otherCounters);
        QPointer<QWidget> closing = other.show("Probe");
        closing->close();
        QCOMPARE(otherCounters.frameCloses, 1);
        QCOMPARE(otherCounters.unloaded, 1);
        QCOMPARE(other.find("Probe"), nullptr);
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
