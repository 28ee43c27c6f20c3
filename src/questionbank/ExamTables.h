#pragma once

#include <QString>

namespace vornpro {

// The tables of one exam: exam N is served by its exam table (questions and the candidate's
// marks) and that table's answer-key twin.
struct ExamTables
{
    int exam = 0;
    QString examTable; // exam1, exam2, exam3
    QString keyTable;  // exam11, exam22, exam33

    bool isValid() const { return exam >= 1 && exam <= 3; }
};

// The tables of exam 1, 2 or 3; an invalid value for any other number.
ExamTables examTables(int exam);

} // namespace vornpro
