#pragma once

#include "shell/ManagedWindow.h"

#include <QWidget>

class QLabel;

namespace vornpro {

class WindowManager;

// frmScore: the mark out of 10 of the lab exercise just ended. Closing it brings the simulator
// window frmMain back, so that the user can pick the next sublab.
class LabScoreWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabScoreWindow)

public:
    explicit LabScoreWindow(WindowManager &manager);

    void unload() override;

private:
    // Caption, place, mark and logo from the lab record as it stands now.
    void showExercise();

    WindowManager &m_windows;
    QLabel *m_logo = nullptr;
    QLabel *m_mark = nullptr;
};

} // namespace vornpro
