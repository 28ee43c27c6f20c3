#pragma once

#include "platform/Error.h"
#include "questionbank/DataSource.h"
#include "questionbank/ExamTables.h"
#include "questionbank/Statements.h"

#include <QString>

namespace vornpro {

// The rules of the exam window without its controls: the drawn questions in drawing order
// (the data source iis), the candidate's marks of the current question as an edit copy that
// every move writes to the exam table before it completes, QuestionNumber, and the moves of
// Next, Previous and End Exam with their boundaries.
class ExamSession
{
    Q_DISABLE_COPY_MOVE(ExamSession)

public:
    explicit ExamSession(const ExamTables &exam);

    const ExamTables &exam() const { return m_exam; }
    // Reads the drawn questions; the first becomes current.
    Error open();
    bool hasQuestion() const { return m_iis.hasCurrent(); }
    int questionCount() const { return m_iis.rowCount(); }

    // The current question's columns; empty text with no current question.
    QString id() const;
    QString text(const QString &column) const;
    QString answer(int k) const; // k = 1..4
    QString questionType() const { return text(QStringLiteral("question_type")); }
    QString exhibit() const { return text(QStringLiteral("diagram1")); }

    // The marks of the current question, edits included; k = 1..4.
    bool mark(int k) const;
    statements::Marks marks() const;
    void setMark(int k, bool marked);

    // Next and Previous: one question on, or back, and QuestionNumber with it; at the last or
    // the first question both stay where they are.
    Error next();
    Error previous();
    // Moves to the first question and then to the last, so that every mark is written.
    Error writeEveryMark();
    // Records the current question in showans for the show-answer window.
    Error recordShownAnswer();

private:
    static QString markColumn(int k);

    ExamTables m_exam;
    DataSource m_iis;
};

} // namespace vornpro
