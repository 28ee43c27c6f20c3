#pragma once

#include "platform/Error.h"

#include <QSqlDatabase>
#include <QString>

namespace vornpro {

// The question bank's file name, in the working folder.
QString questionBankFileName();

// One open connection to the question bank in the working folder, closed when the object goes.
// Opening is shared and read-write, and it never creates, repairs or changes a file it cannot
// use: a missing file, a file that is no database, an Access-format file, a read-only or
// locked file, or a missing table or column leave the file untouched and give an error that
// names the file and what is wrong.
class QuestionBankConnection
{
    Q_DISABLE_COPY_MOVE(QuestionBankConnection)

public:
    QuestionBankConnection();
    ~QuestionBankConnection();

    bool isOpen() const { return !m_error.isError(); }
    const Error &error() const { return m_error; }
    QSqlDatabase database() const;

private:
    QString m_connectionName;
    Error m_error;
};

// Shows a question-bank error to the user in a message box.
void reportQuestionBankError(const Error &error);

} // namespace vornpro
