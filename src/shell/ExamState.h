#pragma once

#include <QString>

namespace vornpro {

// The eight values through which the windows of an exam pass information to one another.
// Whole numbers are 16-bit, as everywhere on the exam side; unset values read as 0 or empty.
struct ExamState
{
    qint16 ExamMode = 0; // 1..3: exam N chosen or running; 11, 22, 33: review of exam N; 0: none
    QString CandidateName;
    qint16 ExamMinutes = 0;
    qint16 PassScore = 0;
    qint16 ExamQuestionCount = 0;
    qint16 QuestionNumber = 0;
    QString ExhibitFile;
    qint16 WrongAnswerExam = 0;
};

ExamState &examState();

// The exam (1, 2 or 3) that ExamMode names while an exam is chosen or running, else 0.
int runningExam();

} // namespace vornpro
