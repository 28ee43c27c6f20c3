#pragma once

#include "platform/Error.h"

namespace vornpro {

// The text of the console's failure report: "Run Time Error", a blank, the number, CR LF, the
// description, CR LF, "Program is going to be Stopped".
QString consoleRunTimeErrorText(const Error &error);

// Shows the report with an OK button.
void reportConsoleRunTimeError(const Error &error);

} // namespace vornpro
