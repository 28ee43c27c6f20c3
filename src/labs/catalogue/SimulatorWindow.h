#pragma once

#include "platform/Error.h"
#include "shell/ManagedWindow.h"

#include <QMainWindow>

#include <array>

class QMenu;

namespace vornpro {

class LabMenuPlan;

// frmMain, "Router SImulator": the entry to the labs. Loading registers the lab data source
// and lists the labs and sublabs of the lab database in its "&Lab Exercises" menu; a sublab
// item opens the console on that sublab.
class SimulatorWindow : public QMainWindow, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimulatorWindow)

public:
    explicit SimulatorWindow(const QString &programFolder);

    // The load steps: registration, then load_labs. Any failure shows the run-time error report
    // and ends the program; false tells the caller (where the ending returns, as in tests) that
    // the window did not load.
    bool load();

    // Fills the lab submenus from the lab database.
    Error load_labs();

    void openSublab(const QString &sublabName);
    void exit();

private:
    void applyMenus(const LabMenuPlan &plan);
    QAction *addSublabItem(QMenu *menu, int labNumber, qint16 index, const QString &caption);

    QString m_programFolder;
    std::array<QMenu *, 10> m_labMenus {};
    std::array<QAction *, 10> m_placeholders {};
};

} // namespace vornpro
