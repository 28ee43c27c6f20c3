/*
 * Records what the exam window shows in an observer object parented to that window, so it is
 * destroyed with the window and found again by object name among the window's direct children.
 * Every static hook looks the observer up first and returns quietly when there is none.
 */
#include "progress/AttemptObserver.h"

#include <QWidget>

namespace vornpro::progress {

AttemptObserver::AttemptObserver(QWidget *examWindow)
    : QObject(examWindow)
    , m_started(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("AttemptObserver"));
}

void AttemptObserver::attach(QWidget *examWindow)
{
    // Checking of() first keeps a second attach from adding another observer.
    if (examWindow && !of(examWindow))
        new AttemptObserver(examWindow);
}

AttemptObserver *AttemptObserver::of(const QWidget *examWindow)
{
    return examWindow ? examWindow->findChild<AttemptObserver *>(
                   QStringLiteral("AttemptObserver"), Qt::FindDirectChildrenOnly)
                      : nullptr;
}

void AttemptObserver::questionShown(QWidget *examWindow, const QString &id)
{
    if (AttemptObserver *observer = of(examWindow)) {
        bool isNumber = false;
        observer->m_current = id.toInt(&isNumber);
        // A non-numeric ID clears the current question, so later ticks count for none.
        observer->m_hasCurrent = isNumber;
    }
}

void AttemptObserver::answerShown(QWidget *examWindow, const QString &id)
{
    bool isNumber = false;
    const qint32 value = id.toInt(&isNumber);
    if (AttemptObserver *observer = of(examWindow); observer && isNumber)
        observer->m_answersShown.insert(value);
}

void AttemptObserver::clockTicked(QWidget *examWindow)
{
    AttemptObserver *observer = of(examWindow);
    // Seconds behind the show-answer or exhibit window are not spent in the exam window.
    if (observer && observer->m_hasCurrent && examWindow->isVisible())
        ++observer->m_seconds[observer->m_current];
}

} // namespace vornpro::progress
