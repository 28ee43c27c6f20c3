/*
 * Shows the exhibit picture whose file name the exam window left in ExhibitFile, read once when
 * the window is built, so each new window shows the file that was current then. Return and the
 * frame's close button both show every window that exhibitReturnWindows names for the exam mode,
 * then hide and close this one.
 */
#include "exam/ExhibitWindow.h"

#include "exam/ExamReturn.h"
#include "platform/Pictures.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vornpro {

ExhibitWindow::ExhibitWindow()
{
    setWindowTitle(QStringLiteral("Exhibit"));
    setWindowState(Qt::WindowMaximized);
    setMinimumSize(640, 480);

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setFocusPolicy(Qt::NoFocus);
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("Picture1Area"));
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setWidget(picture);
    // The picture is read only here, so a later change to ExhibitFile does not reach an open
    // window.
    showPictureOrNote(picture, examState().ExhibitFile);

    auto *back = new QPushButton(QStringLiteral("&Return"), this);
    back->setObjectName(QStringLiteral("Command1"));
    connect(back, &QPushButton::clicked, this, &ExhibitWindow::returnToCaller);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(area, 1);
    layout->addWidget(back, 0, Qt::AlignRight);
}

void ExhibitWindow::returnToCaller()
{
    WindowManager &windows = manager();
    const ExamState &state = examState();
    bool shown = false;
    for (const QString &name : exhibitReturnWindows(state.ExamMode, state.WrongAnswerExam)) {
        // The exam window comes back through showExamWindowAgain rather than a plain show, because
        // it was hidden while the exhibit was open.
        QWidget *window = name == QLatin1String("Form211") ? showExamWindowAgain(windows)
                                                           : windows.show(name);
        // Becomes true as soon as any one of the named windows could be shown.
        shown = shown || window;
    }
    // Never leave the program without a window, whatever the state says.
    if (!shown)
        windows.show(QStringLiteral("Form1"));
    // The window is hidden before it is closed.
    windows.hide(windowName());
    windows.close(windowName());
}

void ExhibitWindow::frameCloseRequested()
{
    returnToCaller();
}

} // namespace vornpro
