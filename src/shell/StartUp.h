#pragma once

namespace vornpro {

class WindowManager;

// The whole start-up: names the application (its desktop entry and icon) and creates and shows
// the main window Form1, nothing else. Tests, benchmarks and tools call it to start the program
// inside their own process.
void startUp();

// The program's window manager, made by startUp().
WindowManager &windowManager();

} // namespace vornpro
