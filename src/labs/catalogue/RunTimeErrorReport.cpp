/*
 * Builds the lab windows' failure report and shows it, masking each known lab data-source password
 * in the error's description first.
 */
#include "labs/catalogue/RunTimeErrorReport.h"

#include "labs/exercise/LabExercise.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

namespace vornpro {

namespace {

QString withoutPasswords(QString text)
{
    // Both the exercise's password and the stored setting are masked; an empty one is skipped, as
    // it names no password.
    for (const QString &password :
            {labExercise().LabDataSourcePassword, Settings::labDataSourcePassword()}) {
        if (!password.isEmpty())
            text.replace(password, QStringLiteral("****"));
    }
    return text;
}

} // namespace

QString runTimeErrorText(const Error &error)
{
    return QStringLiteral("Run Time Error %1\r\n%2\r\nProgram is going to be Stopped")
            .arg(QString::number(error.code), withoutPasswords(error.description));
}

void showRunTimeErrorReport(const Error &error)
{
    Dialogs::message(runTimeErrorText(error), MessageButtons::Ok);
}

} // namespace vornpro
