#pragma once

#include "shell/ManagedWindow.h"

#include <QComboBox>
#include <QWidget>

class QLabel;

namespace vornpro {

class WindowManager;

// A combo box that says when its list is about to drop down, so that the list can be rebuilt
// from the current state every time it opens, and that tells an entry chosen from the list
// apart from text typed into its edit field, which the box itself would also take as a choice
// when it matches an entry.
class DeviceComboBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceComboBox)

public:
    explicit DeviceComboBox(QWidget *parent = nullptr);
    void showPopup() override;

Q_SIGNALS:
    void droppingDown();
    void chosenFromList(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_choosingFromList = false;
};

// frmLabNetDgm: the network diagram of the sublab being practised and the only way to move the
// console to another device. It is created anew at every opening and gives the console back
// whenever it closes.
class NetworkDiagramWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkDiagramWindow)

public:
    explicit NetworkDiagramWindow(WindowManager &manager);

    void unload() override;

private:
    void loadDiagram();
    void rebuildDeviceList();
    void chooseDevice(int index);
    void selectAndExit();

    WindowManager &m_windows;
    QLabel *m_logo = nullptr;
    QLabel *m_diagram = nullptr;
    DeviceComboBox *m_devices = nullptr;
};

} // namespace vornpro
