/*
 * Builds the console's failure report from an error's code and description, and shows it as a
 * critical message box with an OK button.
 */
#include "labs/console/ConsoleRunTimeError.h"

#include "platform/Dialogs.h"

namespace vornpro {

QString consoleRunTimeErrorText(const Error &error)
{
    return QStringLiteral("Run Time Error %1\r\n%2\r\nProgram is going to be Stopped")
            .arg(error.code)
            .arg(error.description);
}

void reportConsoleRunTimeError(const Error &error)
{
    Dialogs::message(consoleRunTimeErrorText(error), MessageButtons::Ok, MessageIcon::Critical);
}

} // namespace vornpro
