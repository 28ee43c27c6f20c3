/*
 * Helpers shared by the tests. They cover a working folder swapped in for an object's lifetime,
 * SQLite fixtures, a deterministic sample question bank, file reading and writing, a lock held as
 * another program would hold it, a user-like button click, scripted dialogs and a dark palette.
 * Every database helper goes through withDatabase, which opens a uniquely named connection, runs a
 * body and removes the connection again. createSampleQuestionBank builds SQL text and hands it
 * with the schema to createQuestionBank, which runs it all in one transaction.
 */
#include "support/TestSupport.h"

#include "platform/Dialogs.h"
#include "questionbank/Schema.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace vornpro::test {

// m_previous is taken in the initialiser list before the body changes folder; m_dir, declared
// first, has already created the temporary folder.
TemporaryWorkingFolder::TemporaryWorkingFolder()
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

// Restored in the body, before members are destroyed, so the folder is no longer current when
// QTemporaryDir removes it.
TemporaryWorkingFolder::~TemporaryWorkingFolder()
{
    QDir::setCurrent(m_previous);
}

namespace {

// All statements run in one transaction. The first failure is logged and rolled back, so none of
// them stays applied; on success the result is commit's.
bool runAll(QSqlDatabase &db, const QStringList &statements)
{
    db.transaction();
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            qWarning("fixture statement failed: %s: %s", qPrintable(sql),
                    qPrintable(query.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Wraps text in single quotes for SQL, doubling any quote inside: O'Neil becomes 'O''Neil'. The
// copy is needed because replace changes the string it is called on.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
            + QLatin1Char('\'');
}

} // namespace

bool runStatements(const QString &path, const QStringList &statements)
{
    return withDatabase(path, [&](QSqlDatabase &db) { return runAll(db, statements); });
}

// Returns the first column of the first row. The QVariant is invalid when the file cannot be
// opened or the query fails or returns no rows.
QVariant queryValue(const QString &path, const QString &sql)
{
    QVariant value;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
            value = query.value(0);
        return true;
    });
    return value;
}

bool createQuestionBank(const QString &path, const QStringList &extraStatements)
{
    // The old file is removed first so the schema is created in an empty database.
    QFile::remove(path);
    return runStatements(path, questionBankSchemaStatements() + extraStatements);
}

bool createSampleQuestionBank(const QString &path, const SampleBankOptions &options)
{
    QStringList sql;
    // Category c is stored with sl_no c + 1 and description 'Category c', matching the catid and
    // cat_desc each question gets below.
    for (int c = 0; c < options.categories; ++c)
        sql << QStringLiteral("INSERT INTO cat (sl_no, cat_desc) VALUES (%1, 'Category %2')")
                        .arg(c + 1)
                        .arg(c);
    sql << QStringLiteral("INSERT INTO \"Test Information\" VALUES ('VORN 771-304 Sample', "
                          "'Sample Author', '2026', 'A sample exam.\r\nSecond line.', "
                          "'Sample disclaimer.', '73')");
    for (int exam = 1; exam <= 3; ++exam) {
        for (int i = 0; i < options.questionsPerExam; ++i) {
            // With the defaults, question i has ID i + 1; with firstId 10 and idStep 5, i = 2
            // gives 20.
            const qint32 id = options.firstId + i * options.idStep;
            // Every fourth question (i = 3, 7, ...) is multiple-answer with answers 1 and 3
            // correct. The rest mark answer i % 4 + 1, so i = 5 marks answer 2.
            const bool single = i % 4 != 3;
            int key[4] = {0, 0, 0, 0};
            if (single)
                key[i % 4] = 1;
            else
                key[0] = key[2] = 1;
            const QString type
                    = single ? QStringLiteral("single_answer") : QStringLiteral("multiple_answer");
            // For example, exam 2 with i = 0 and ID 1 gives exhibits/exam2-1.png; other questions
            // store an empty string.
            const QString diagram = i % 10 == 0
                    ? QStringLiteral("exhibits/exam%1-%2.png").arg(exam).arg(id)
                    : QString();
            const QString common
                    = QStringLiteral("%1, %2, %3, %4, %5, %6")
                              .arg(id)
                              .arg(quoted(QStringLiteral("Exam %1 question %2?").arg(exam).arg(id)))
                              .arg(quoted(QStringLiteral("Answer A of %1").arg(id)))
                              .arg(quoted(QStringLiteral("Answer B of %1").arg(id)))
                              .arg(quoted(QStringLiteral("Answer C of %1").arg(id)))
                              .arg(quoted(QStringLiteral("Answer D of %1").arg(id)));
            const QString tail = QStringLiteral("%1, %2, %3")
                                         .arg(quoted(type), quoted(diagram),
                                                 quoted(QStringLiteral("Because of %1.").arg(id)));
            // Placeholders fill in order: %1 takes the exam number and %2 and %3 the shared
            // values. Both %4 then take i % categories, once as catid and once inside the
            // description.
            sql << QStringLiteral("INSERT INTO exam%1 (ID, question, answer1, answer2, answer3, "
                                  "answer4, question_type, diagram1, explanation, catid, "
                                  "cat_desc) VALUES (%2, %3, %4, 'Category %4')")
                            .arg(exam)
                            .arg(common, tail)
                            .arg(i % options.categories);
            // exam%1%1 names the key table, exam11 for exam 1; %4 to %7 receive the four
            // correct-answer flags.
            sql << QStringLiteral("INSERT INTO exam%1%1 (ID, question, answer1, answer2, answer3, "
                                  "answer4, question_type, diagram1, explanation, correctanswer1, "
                                  "correctanswer2, correctanswer3, correctanswer4) VALUES (%2, %3, "
                                  "%4, %5, %6, %7)")
                            .arg(exam)
                            .arg(common, tail)
                            .arg(key[0])
                            .arg(key[1])
                            .arg(key[2])
                            .arg(key[3]);
        }
    }
    return createQuestionBank(path, sql);
}

// Follows the key rule above: i = 3 gives Check1 and Check3, and i = 5 gives Option2.
QStringList sampleKeyControls(int i)
{
    if (i % 4 == 3)
        return {QStringLiteral("Check1"), QStringLiteral("Check3")};
    return {QStringLiteral("Option%1").arg(i % 4 + 1)};
}

// SHA-256 of the whole file. It is empty when the file cannot be opened, so a missing file differs
// from any real 32-byte hash.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// m_held becomes true only when the file opened and the BEGIN succeeded; SQLite refuses it while
// another connection holds a conflicting lock.
OtherProgramLock::OtherProgramLock(const QString &path, Kind kind)
    : m_name(QStringLiteral("other-program-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (m_db.open()) {
        QSqlQuery lock(m_db);
        m_held = lock.exec(kind == Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                             : QStringLiteral("BEGIN IMMEDIATE"));
    }
}

OtherProgramLock::~OtherProgramLock()
{
    release();
    m_db.close();
    // The handle is reset before removeDatabase so that no QSqlDatabase copy of the connection is
    // still alive when it is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool OtherProgramLock::release()
{
    if (!m_held)
        return false;
    QSqlQuery unlock(m_db);
    // If ROLLBACK fails the lock still counts as held, so the destructor tries again.
    m_held = !unlock.exec(QStringLiteral("ROLLBACK"));
    return !m_held;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folder is made first. The result is true only when the file opened and every byte
    // was accepted.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The failure message names the control as window.button. QTest::qFail records the failure and
// this returns without clicking, but the calling test function carries on.
void clickButton(WindowManager &manager, const QString &window, const QString &button)
{
    auto *b = findControl<QAbstractButton>(manager, window, button);
    const QString name = window + QLatin1Char('.') + button;
    if (!b || !b->isVisible() || !b->isEnabled()) {
        QTest::qFail(qPrintable(name + QStringLiteral(" cannot be clicked")), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

void scriptDialogs()
{
    Dialogs::setScripted(true);
}

QPalette darkDesktopPalette()
{
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230);
    // Built from the button and window colours, so that the 3-D shades are dark too.
    QPalette p(window, window);
    // Text is light on dark grey, with a darker base for input fields.
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::Highlight, QColor(42, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled text roles get a mid grey so they stand apart from both the light text and the dark
    // background.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return p;
}

} // namespace vornpro::test
