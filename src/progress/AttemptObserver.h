#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

class QWidget;

namespace vornpro::progress {

// Watches one exam in the exam window for the history: when it started, how many seconds of
// the exam clock each question was shown while the window was on screen, and on which
// questions Show Answer Now was used. It lives as a child of the exam window and goes with it.
// The exam window reports to it through the static calls, which do nothing when no observer
// is attached, so that the window's own rules never depend on it.
class AttemptObserver : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttemptObserver)

public:
    static void attach(QWidget *examWindow);
    static AttemptObserver *of(const QWidget *examWindow);

    static void questionShown(QWidget *examWindow, const QString &id);
    static void answerShown(QWidget *examWindow, const QString &id);
    // One tick of the exam clock: a second for the question on screen.
    static void clockTicked(QWidget *examWindow);

    const QDateTime &started() const { return m_started; }
    const QHash<qint32, int> &seconds() const { return m_seconds; }
    const QSet<qint32> &answersShown() const { return m_answersShown; }

private:
    explicit AttemptObserver(QWidget *examWindow);

    QDateTime m_started;
    qint32 m_current = 0;
    bool m_hasCurrent = false;
    QHash<qint32, int> m_seconds;
    QSet<qint32> m_answersShown;
};

} // namespace vornpro::progress
