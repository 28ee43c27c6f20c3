#pragma once

#include "shell/ManagedWindow.h"

#include <QDialog>

namespace vornpro {

// frmAbout: title, version, logo, description and disclaimer, OK and "&System Info...".
// It is shown beside the main window, not modally.
class AboutBox : public QDialog, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Esc, like OK, closes the box.
    void reject() override;

private:
    void closeBox();
    void showSystemInformation();
};

} // namespace vornpro
