#pragma once

namespace vornpro {

class WindowManager;

// Registers the review windows Form11, Form12 and Form13 with the manager.
void registerReviewWindows(WindowManager &manager);

} // namespace vornpro
