/*
 * Registers one ReviewWindow factory per review descriptor, each lambda holding its own copy of
 * the descriptor.
 */
#include "review/ReviewWindows.h"

#include "review/ReviewWindow.h"
#include "shell/WindowManager.h"

namespace vornpro {

void registerReviewWindows(WindowManager &manager)
{
    for (const NamedReviewDescriptor &review : reviewDescriptors()) {
        const ReviewDescriptor descriptor = review.descriptor;
        manager.registerWindow(review.windowName,
                [descriptor](WindowManager &) { return new ReviewWindow(descriptor); });
    }
}

} // namespace vornpro
