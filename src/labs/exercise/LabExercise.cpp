/*
 * Keeps the one shared exercise record, created on first use, and tells the switches that are
 * shown without a host name.
 */
#include "labs/exercise/LabExercise.h"

namespace vornpro {

LabExercise &labExercise()
{
    static LabExercise exercise;
    return exercise;
}

bool isSwitchWithoutHostName(const QString &device)
{
    return device == QLatin1String("S1") || device == QLatin1String("S3");
}

} // namespace vornpro
