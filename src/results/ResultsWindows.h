#pragma once

namespace vornpro {

class WindowManager;

// Registers Form3 and the wrong-answer windows Form41, Form42 and Form43 with the manager.
void registerResultsWindows(WindowManager &manager);

} // namespace vornpro
