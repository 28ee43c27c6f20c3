#pragma once

namespace vornpro {

class WindowManager;

// Registers frmSplash, Dialog, Form211, Form5 and Form2C with the manager.
void registerExamWindows(WindowManager &manager);

} // namespace vornpro
