#pragma once

#include "platform/Error.h"
#include "progress/AttemptRecord.h"
#include "questionbank/QuestionBank.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>

namespace vornpro::progress {

// A question as the practice window shows it, from the exam's answer-key table.
struct PracticeQuestion
{
    QuestionRef ref;
    QString question;
    std::array<QString, 4> answers;
    AnswerMarks key {};
    QString questionType;
    QString exhibit; // diagram1: a picture file relative to the working folder, or empty
    QString explanation;

    bool isSingleAnswer() const { return questionType == QLatin1String("single_answer"); }
};

// A drawn question of the exam just scored: the candidate's marks beside the key.
struct DrawnQuestion
{
    int position = 0; // sl_no
    qint32 id = 0;
    int category = 0;
    AnswerMarks marks {};
    AnswerMarks key {};
};

struct Section
{
    int category = 0; // counted from 0: the row's place in cat
    QString name;
};

struct SectionQuestion
{
    QuestionRef ref;
    int category = 0;
};

// Reads what the progress windows need from the question bank in the working folder, over a
// connection of its own that SQLite opens read-only: nothing here can change the bank.
class BankReader
{
    Q_DISABLE_COPY_MOVE(BankReader)

public:
    BankReader();
    ~BankReader();

    const Error &error() const { return m_bank.error(); }
    bool isOpen() const { return m_bank.isOpen(); }

    // The questions of the current draw (tblRandom) in drawing order, with the marks of the
    // exam table and the key of its twin.
    Result<QList<DrawnQuestion>> drawnQuestions(int exam) const;
    Result<PracticeQuestion> question(const QuestionRef &ref) const;
    // The categories in their stored order.
    Result<QList<Section>> sections() const;
    // Every question of the three exams with its category.
    Result<QList<SectionQuestion>> sectionQuestions() const;
    // The question texts of the given questions; a question the bank lacks is left out.
    QHash<QuestionRef, QString> questionTexts(const QList<QuestionRef> &refs) const;

private:
    QSqlDatabase database() const;

    QuestionBankConnection m_bank;
};

} // namespace vornpro::progress
