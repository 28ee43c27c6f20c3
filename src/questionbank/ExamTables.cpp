/*
 * Exam 2 maps to tables exam2 and exam22; other numbers give an invalid value.
 */
#include "questionbank/ExamTables.h"

namespace vornpro {

ExamTables examTables(int exam)
{
    if (exam < 1 || exam > 3)
        return {};
    return {exam, QStringLiteral("exam%1").arg(exam), QStringLiteral("exam%1%1").arg(exam)};
}

} // namespace vornpro
