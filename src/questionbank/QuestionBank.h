#pragma once

#include "platform/Error.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlError;

namespace vornpro {

// The question bank's file name, in the working folder.
QString questionBankFileName();

// ReadOnly is for readers beside the exam (the progress windows), which SQLite itself keeps from
// changing the bank; the exam windows open it ReadWrite.
enum class QuestionBankAccess { ReadWrite, ReadOnly };

// One open connection to the question bank in the working folder, closed when the object goes.
// Opening is shared and read-write, and it never creates, repairs or changes a file it cannot
// use: a missing file, a file that is no database, an Access-format file, a read-only file (for
// read-write access) or a locked file, or a missing table or column leave the file untouched
// and give an error that names the file and what is wrong.
class QuestionBankConnection
{
    Q_DISABLE_COPY_MOVE(QuestionBankConnection)

public:
    explicit QuestionBankConnection(QuestionBankAccess access = QuestionBankAccess::ReadWrite);
    ~QuestionBankConnection();

    bool isOpen() const { return !m_error.isError(); }
    const Error &error() const { return m_error; }
    QSqlDatabase database() const;

private:
    QString m_connectionName;
    Error m_error;
};

// The error of a statement or transaction that failed on an open question bank. A file that
// another program holds locked, or one that has gone from its folder since it was opened, is
// named and said so; any other failure reads `what` followed by the database's own words.
Error questionBankFailure(const QSqlDatabase &db, const QSqlError &error, const QString &what);

// Whether the file of an open question bank is still there. Checked before writing through a
// connection opened earlier: in write-ahead-log mode SQLite goes on writing into the log of a
// file that has been deleted, and the writes are lost.
Error questionBankStillThere(const QSqlDatabase &db);

// Shows a question-bank error to the user in a message box.
void reportQuestionBankError(const Error &error);

// Reports a failed question-bank action and says whether to try it again: a file locked by
// another program may be freed meanwhile, so that box offers Retry and Cancel; any other
// failure is reported with OK and is not retried.
bool retryAfterQuestionBankError(const Error &error);

// Runs an action on the question bank until it succeeds or the user gives up, reporting each
// failure as retryAfterQuestionBankError() does. Returns the last failure, already reported.
// `stillWanted` is asked after each message: what happened behind it may make a retry pointless.
Error runRetryingQuestionBankAction(
        const std::function<Error()> &action,
        const std::function<bool()> &stillWanted = [] { return true; });

} // namespace vornpro
