#pragma once

#include "platform/Error.h"
#include "questionbank/DataSource.h"
#include "questionbank/ExamTables.h"

#include <QString>

#include <array>

namespace vornpro {

// One question of the key table as the review window shows it.
struct ReviewQuestion
{
    QString id;
    QString question;
    std::array<QString, 4> answers;
    std::array<bool, 4> correct = {};
    QString explanation;
    QString questionType;
    QString exhibit; // diagram1; empty when the question has none
};

// The rules of a review window without its controls: the whole key table of one exam in its
// stored order, the current question and the question counter the candidate sees. It only
// reads: nothing here writes to the question bank.
class ReviewSession
{
    Q_DISABLE_COPY_MOVE(ReviewSession)

public:
    explicit ReviewSession(const ExamTables &tables);

    // Reads the key table and makes its first question current; the counter goes from 0 to 1.
    Error load();

    // Next and Previous stop at the last and the first question, counter unchanged there.
    void next();
    void previous();
    // Back to the first question, counter 1.
    void first();

    int counter() const { return m_counter; }
    int questionCount() const { return m_source.rowCount(); }
    bool hasQuestion() const { return m_source.hasCurrent(); }
    // The current question; all empty when there is none.
    ReviewQuestion current() const;

private:
    ExamTables m_tables;
    DataSource m_source;
    qint16 m_counter = 0;
};

} // namespace vornpro
