#pragma once

#include "shell/ManagedWindow.h"

#include <QWidget>

namespace vornpro {

// Form2C: the exhibit picture named by ExhibitFile, at its own size from the top-left corner,
// scrolling when it is larger than the window. A missing or unreadable file shows a plain note
// naming it. Return goes back to whichever window opened it, found from the exam state.
class ExhibitWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExhibitWindow)

public:
    ExhibitWindow();

    void returnToCaller();

    // The frame's close button returns too, so the caller is never left hidden.
    void frameCloseRequested() override;
};

} // namespace vornpro
