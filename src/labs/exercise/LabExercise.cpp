#include "labs/exercise/LabExercise.h"

namespace vornpro {

LabExercise &labExercise()
{
    static LabExercise exercise;
    return exercise;
}

} // namespace vornpro
