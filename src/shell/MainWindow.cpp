/*
 * Builds Form1's menu bar and sends each item to the window manager. Exam items set ExamMode to 1
 * to 3, ask for the candidate's name and show frmSplash. Review items set ExamMode to 11, 22 or 33
 * and hide this window only if the review window could be shown. Help items show their window by
 * name. Exit and the frame's close button both ask before ending the program.
 */
#include "shell/MainWindow.h"

#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "progress/ProgressMenu.h"
#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QMenuBar>

namespace vornpro {

MainWindow::MainWindow(WindowManager &manager) : m_windows(manager)
{
    setWindowTitle(appTitle());
    setWindowState(Qt::WindowMaximized);
    setMinimumSize(640, 480);

    QMenu *exam = menuBar()->addMenu(QStringLiteral("&Exam"));
    exam->setObjectName(QStringLiteral("mnuExam"));
    // n runs 1 to 3 and is captured by value per item. captions[n - 1] picks entries 0 to 2.
    for (qint16 n = 1; n <= 3; ++n) {
        static const char *const captions[] = {"VORN 771-304 E&xam #1", "VORN 771-304 E&xam #2",
                                               "VORN 771-304 Ex&am #3"};
        connect(addItem(exam, QStringLiteral("mnuExamsub%1").arg(n),
                        QString::fromLatin1(captions[n - 1])),
                &QAction::triggered, this, [this, n] { startExam(n); });
    }
    connect(addItem(exam, QStringLiteral("mnuExamsubsim"),
                    QStringLiteral("TALVO MERIX Lab Exam &Simulations")),
            &QAction::triggered, this, &MainWindow::openSimulator);
    connect(addItem(exam, QStringLiteral("mnuFileSubExit"), QStringLiteral("&Exit")),
            &QAction::triggered, this, &MainWindow::quit);

    QMenu *review = menuBar()->addMenu(QStringLiteral("&Review"));
    review->setObjectName(QStringLiteral("mnuFile"));
    // Each row gives the action name, caption, ExamMode value and review window name.
    static const struct
    {
        const char *item;
        const char *caption;
        qint16 mode;
        const char *window;
    } reviews[] = {{"menuFileSubExam1", "Re&view Exam #1", 11, "Form11"},
                   {"menuFileSubExam2", "Rev&iew Exam #2", 22, "Form12"},
                   {"menuFileSubExam3", "Revi&ew Exam #3", 33, "Form13"}};
    for (const auto &r : reviews) {
        // Copied into locals so the lambda captures plain values.
        const qint16 mode = r.mode;
        const QString window = QString::fromLatin1(r.window);
        connect(addItem(review, QString::fromLatin1(r.item), QString::fromLatin1(r.caption)),
                &QAction::triggered, this, [this, mode, window] { openReview(mode, window); });
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuhelp"));
    static const struct
    {
        const char *item;
        const char *caption;
        const char *window;
    } helps[] = {{"mnuHelpsubNavigate", "&Navigation", "Form31"},
                 {"mnuHelpSubCer", "&Certification", "Form32"},
                 {"mnuhelpsubmnureadme", "&Read Me", "Form33"},
                 {"mnuhelpsubmnuorder", "&Ordering", "Form34"},
                 {"mnuHelpsubCertification", "&About ", "frmAbout"}};
    for (const auto &h : helps) {
        const QString window = QString::fromLatin1(h.window);
        connect(addItem(help, QString::fromLatin1(h.item), QString::fromLatin1(h.caption)),
                &QAction::triggered, this, [this, window] { m_windows.show(window); });
    }

    // Added last, so the progress menu follows Help on the bar.
    progress::addProgressMenu(menuBar(), m_windows);
}

QAction *MainWindow::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void MainWindow::startExam(qint16 examNumber)
{
    ExamState &state = examState();
    state.ExamMode = examNumber;
    // Whatever the input box returns becomes the candidate name.
    state.CandidateName = Dialogs::inputBox(QStringLiteral("Please Type your Name"),
                                            QStringLiteral("Type_Name"),
                                            QStringLiteral("Candidate's Name"));
    // The main window is not hidden here.
    m_windows.show(QStringLiteral("frmSplash"));
}

void MainWindow::openSimulator()
{
    m_windows.show(QStringLiteral("frmMain"));
}

void MainWindow::openReview(qint16 reviewMode, const QString &window)
{
    // The mode is set before the show, and stays set even when the show fails.
    examState().ExamMode = reviewMode;
    // Hide the main window only once the review window stands, so that one window always shows.
    if (m_windows.show(window))
        m_windows.hide(windowName());
}

void MainWindow::quit()
{
    // The program ends only on Yes. No leaves everything as it was.
    if (Dialogs::message(QStringLiteral("Do you really want to Quit?"), MessageButtons::YesNo,
                         MessageIcon::Warning)
        == MessageAnswer::Yes)
        endProgram();
}

void MainWindow::frameCloseRequested()
{
    quit();
}

} // namespace vornpro
