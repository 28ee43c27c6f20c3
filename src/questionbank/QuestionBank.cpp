/*
 * Opens the question bank file in the current folder as an SQLite connection and turns file, lock
 * and format failures into errors with messages for the candidate. A connection first checks the
 * file on disk, then opens it under its own name, probes it with one query and checks its schema;
 * the first failure becomes its error. The free functions handle later statements:
 * questionBankFailure classifies a failed statement, and runRetryingQuestionBankAction repeats an
 * action while the bank is locked and the candidate chooses Retry.
 */
#include "questionbank/QuestionBank.h"

#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "questionbank/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>

namespace vornpro {

namespace {

// The checks run in a fixed order and the first failure is returned: file missing, not a readable
// file, Access format, not SQLite 3, then read-only when writing is needed.
Error checkFile(const QString &path, QuestionBankAccess access)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return {ErrorCode::DatabaseFileNotFound,
                QStringLiteral("The question bank \"%1\" was not found. Put the question bank "
                               "file in the program's working folder.")
                        .arg(shown)};
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {ErrorCode::PermissionDenied,
                QStringLiteral("The question bank \"%1\" cannot be opened for reading.")
                        .arg(shown)};
    // The first 100 bytes hold the format signatures tested below; a shorter file just gives fewer
    // bytes.
    const QByteArray header = file.read(100);
    if (header.contains("Standard Jet DB") || header.contains("Standard ACE DB"))
        return {ErrorCode::UnrecognizedDatabaseFormat,
                QStringLiteral("The question bank \"%1\" is an Access-format database. This "
                               "program reads SQLite 3 question banks: the file must be "
                               "converted to SQLite 3 first.")
                        .arg(shown)};
    // The literal includes its trailing zero byte, so all 16 bytes of the header string must
    // match.
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return {ErrorCode::UnrecognizedDatabaseFormat,
                QStringLiteral("The question bank \"%1\" is not a database (it is not an "
                               "SQLite 3 file).")
                        .arg(shown)};
    if (access == QuestionBankAccess::ReadWrite && !info.isWritable())
        return {ErrorCode::DatabaseReadOnly,
                QStringLiteral("The question bank \"%1\" is read-only. The program records the "
                               "exam in it and needs to write to it.")
                        .arg(shown)};
    return {};
}

// The busy timeout in milliseconds that is passed to the driver when the connection opens.
constexpr int lockWaitMilliseconds = 250;

bool isLock(const QSqlError &error)
{
    const QString native = error.nativeErrorCode();
    // The codes are compared as text because the driver reports them through nativeErrorCode.
    return native == QLatin1String("5") || native == QLatin1String("6");
}

Error lockedError(const QString &shownPath)
{
    return {ErrorCode::DatabaseInUse,
            QStringLiteral("The question bank \"%1\" is locked by another program. "
                           "Close that program and try again.")
                    .arg(shownPath)};
}

// Connections of the program name the file as a URI; others by its path.
QString fileOf(const QSqlDatabase &db)
{
    // A file URI gives back its local path; a plain path is not a file URL and is returned
    // unchanged.
    const QUrl url(db.databaseName());
    return url.isLocalFile() ? url.toLocalFile() : db.databaseName();
}

} // namespace

QString questionBankFileName()
{
    return QStringLiteral("vorn09.mdb");
}

QuestionBankConnection::QuestionBankConnection(QuestionBankAccess access)
{
    // A process-wide counter gives each connection its own name, so two open connections never
    // replace each other in Qt's registry of connections; because it is atomic, names stay unique
    // even when connections are made on several threads.
    static std::atomic<int> counter = 0;
    m_connectionName = QStringLiteral("questionbank-%1").arg(++counter);
    // The file is looked up in the current working folder.
    const QString path = QDir::current().absoluteFilePath(questionBankFileName());
    m_error = checkFile(path, access);
    if (m_error.isError())
        return;

    const bool readOnly = access == QuestionBankAccess::ReadOnly;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // mode=rw: an existing file only; SQLite would otherwise create an empty one.
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    // The URI is fully encoded so that spaces and other special characters in the path survive.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // Another program's lock is waited for only briefly: the window cannot repaint meanwhile,
    // and the candidate is then offered to try again.
    db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1%2")
                    .arg(lockWaitMilliseconds)
                    .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    // SQLite has no database password; the setting is still handed over, as to any driver.
    db.setPassword(Settings::questionBankPassword());
    const QString shown = QDir::toNativeSeparators(path);
    // Only an open failure is reported here with the driver's text; the probe below then tests the
    // file with a real query.
    if (!db.open()) {
        m_error = {ErrorCode::DatabaseError,
                QStringLiteral("The question bank \"%1\" cannot be "
                               "opened: %2")
                        .arg(shown, db.lastError().databaseText())};
        return;
    }
    // sqlite_master exists in every SQLite database, so this query fails only when the file cannot
    // be read as one.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString native = probe.lastError().nativeErrorCode();
        if (isLock(probe.lastError()))
            m_error = lockedError(shown);
        else if (native == QLatin1String("26") || native == QLatin1String("11"))
            m_error = {ErrorCode::UnrecognizedDatabaseFormat,
                    QStringLiteral("The question bank \"%1\" is damaged or is not a database.")
                            .arg(shown)};
        else
            m_error = {ErrorCode::DatabaseError,
                    QStringLiteral("The question bank \"%1\" cannot be read: %2")
                            .arg(shown, probe.lastError().databaseText())};
        return;
    }
    // The probe's statement is released before the schema check runs its own queries.
    probe.finish();
    m_error = checkQuestionBankSchema(db, shown);
    // A mark is written at every move; in a bank kept in write-ahead-log mode this lets a commit
    // return without waiting for the disk, and a crash still cannot damage the file.
    if (!m_error.isError() && !readOnly)
        probe.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

QuestionBankConnection::~QuestionBankConnection()
{
    {
        // The handle is kept in an inner scope so it is destroyed before removeDatabase runs,
        // because Qt expects no handle to a connection to remain when it is removed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    // The contains check covers the constructor's early returns after checkFile, which never
    // registered a connection.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase QuestionBankConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Error questionBankStillThere(const QSqlDatabase &db)
{
    const QString path = fileOf(db);
    // An empty path counts as present, because there is nothing to check.
    if (path.isEmpty() || QFileInfo::exists(path))
        return {};
    return {ErrorCode::DatabaseFileNotFound,
            QStringLiteral("The question bank \"%1\" is gone: it was deleted or moved while "
                           "the program was using it, so nothing more can be recorded in it. "
                           "Put the file back before the next exam.")
                    .arg(QDir::toNativeSeparators(path))};
}

Error questionBankFailure(const QSqlDatabase &db, const QSqlError &error, const QString &what)
{
    // A vanished file takes precedence over the statement's own error, then locks are reported,
    // and anything else gives the driver's text after the caller's description.
    if (Error gone = questionBankStillThere(db); gone.isError())
        return gone;
    if (isLock(error))
        return lockedError(QDir::toNativeSeparators(fileOf(db)));
    return {ErrorCode::DatabaseError, QStringLiteral("%1: %2").arg(what, error.databaseText())};
}

void reportQuestionBankError(const Error &error)
{
    Dialogs::message(error.description, MessageButtons::Ok, MessageIcon::Critical);
}

bool retryAfterQuestionBankError(const Error &error)
{
    // Only a lock offers Retry; any other error is shown once and ends the action.
    if (error.code != ErrorCode::DatabaseInUse) {
        reportQuestionBankError(error);
        return false;
    }
    return Dialogs::message(error.description, MessageButtons::RetryCancel, MessageIcon::Warning)
            == MessageAnswer::Retry;
}

Error runRetryingQuestionBankAction(
        const std::function<Error()> &action, const std::function<bool()> &stillWanted)
{
    Error failure = action();
    // stillWanted is asked only after the candidate chooses Retry, so a window closed during the
    // dialog can end the loop; the last failure, or success, is returned.
    while (failure.isError() && retryAfterQuestionBankError(failure) && stillWanted())
        failure = action();
    return failure;
}

} // namespace vornpro
