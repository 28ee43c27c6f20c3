#pragma once

#include "LabContent.h"

#include <QList>

namespace vornpro::labcontent {

struct LabProblem
{
    enum Severity { Error, Warning };
    Severity severity = Error;
    QString where;
    QString message;

    QString toString() const;
};

// Checks content the way the program will use it. Errors are what makes a lab window fail
// (keys outside 1 to 32767, keys used twice, a lab number given twice, sublab names used twice,
// more than 9 devices in a sublab, commands that can never be typed as stored, a "hostname"
// command without a name); warnings are content the program takes but nobody will see
// or practise (labs not numbered 1 to 10, labs without sublabs, sublabs without commands) and
// near-misses of the markers "nill" and "Null".
QList<LabProblem> checkLabContent(const LabContent &content);

bool hasErrors(const QList<LabProblem> &problems);

} // namespace vornpro::labcontent
