/*
 * Holds the single shared ExamState and derives the running exam from its mode.
 */
#include "shell/ExamState.h"

namespace vornpro {

ExamState &examState()
{
    static ExamState state;
    return state;
}

int runningExam()
{
    const qint16 mode = examState().ExamMode;
    // Review modes 11, 22 and 33, and any other value, give 0.
    return mode >= 1 && mode <= 3 ? mode : 0;
}

} // namespace vornpro
