#pragma once

#include "shell/StartUp.h"
#include "shell/WindowManager.h"

#include <QByteArray>
#include <QPalette>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <type_traits>

namespace vornpro::test {

// A fresh temporary folder made the working folder for as long as the object lives.
class TemporaryWorkingFolder
{
public:
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// What the generated sample bank holds for each exam.
struct SampleBankOptions
{
    int questionsPerExam = 73;
    int categories = 5;
    qint32 firstId = 1;
    qint32 idStep = 1; // IDs are firstId, firstId + idStep, ...
};

// Creates a question bank of the program's layout at path and runs the extra statements in it.
bool createQuestionBank(const QString &path, const QStringList &extraStatements = {});

// Creates a complete, deterministic question bank: for every exam, questions with IDs as the
// options say; question i (from 0) is "single_answer" unless i % 4 == 3, its key marks answer
// i % 4 + 1 (single) or answers 1 and 3 (multiple), its category is i % categories, and every
// tenth question (i % 10 == 0) has the exhibit "exhibits/exam<N>-<ID>.png".
bool createSampleQuestionBank(const QString &path, const SampleBankOptions &options = {});

// The exam window's controls that mark the key of question i (from 0) of the sample bank:
// Check1 and Check3 for a multiple-answer question, otherwise Option<i % 4 + 1>.
QStringList sampleKeyControls(int i);

// Runs body on a private connection to the SQLite file at path; false when the file cannot be
// opened, otherwise what body returns (true for a body that returns nothing).
template<class Body>
bool withDatabase(const QString &path, Body body)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            if constexpr (std::is_void_v<decltype(body(db))>) {
                body(db);
                ok = true;
            } else {
                ok = body(db);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Runs statements against the SQLite file at path on a private connection.
bool runStatements(const QString &path, const QStringList &statements);
// One value from the SQLite file at path.
QVariant queryValue(const QString &path, const QString &sql);

QByteArray fileHash(const QString &path);

// Writes bytes as the whole file at path, making its folder first; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The bytes of the file at path; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Another program holding a lock on the SQLite file at path, from construction until release()
// or destruction: Immediate keeps writers out, Exclusive readers too.
class OtherProgramLock
{
public:
    enum Kind { Immediate, Exclusive };
    explicit OtherProgramLock(const QString &path, Kind kind = Immediate);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock &) = delete;
    OtherProgramLock &operator=(const OtherProgramLock &) = delete;

    bool held() const { return m_held; }
    // Lets go of the lock (ROLLBACK); false when none was held or it could not be let go.
    bool release();

private:
    QString m_name; // a connection name of its own, so that locks never share a connection
    QSqlDatabase m_db;
    bool m_held = false;
};

// A control of a window the manager holds, by the window's and the control's names.
template<class T>
T *findControl(WindowManager &manager, const QString &window, const QString &name)
{
    QWidget *w = manager.find(window);
    return w ? w->findChild<T *>(name) : nullptr;
}

// Clicks a button of a window the manager holds as a user would; fails the running test when
// the button is missing, hidden or disabled.
void clickButton(WindowManager &manager, const QString &window, const QString &button);

// For a test class that drives the program's windows by name: finds a control, clicks a button.
// Inherit it after QObject.
class ProgramWindowsDriver
{
protected:
    WindowManager &windows() { return windowManager(); }
    template<class T>
    T *control(const QString &window, const QString &name)
    {
        return findControl<T>(windows(), window, name);
    }
    void click(const QString &window, const QString &button)
    {
        clickButton(windows(), window, button);
    }
};

// Makes the message and input boxes scripted for the whole test process.
void scriptDialogs();

// The palette a dark desktop theme hands to the program.
QPalette darkDesktopPalette();

} // namespace vornpro::test
