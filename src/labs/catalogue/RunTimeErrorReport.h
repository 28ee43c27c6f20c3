#pragma once

#include "platform/Error.h"

namespace vornpro {

// The lab windows' one failure report: "Run Time Error", a blank, the number, CR LF, the
// description, CR LF, "Program is going to be Stopped". The lab data-source password never
// appears in it, whatever the description carries.
QString runTimeErrorText(const Error &error);

// Shows the report in a message box with only an OK button and returns once it is dismissed;
// what follows (ending the program, closing the console) is the caller's affair.
void showRunTimeErrorReport(const Error &error);

} // namespace vornpro
