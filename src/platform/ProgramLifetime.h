#pragma once

#include <functional>

namespace vornpro {

// Ends the program at once: every window disappears and no further step of any window runs.
void endProgram();

// Tests replace the ending so that their own process goes on; an empty function restores it.
void setEndProgramHandler(std::function<void()> handler);

} // namespace vornpro
