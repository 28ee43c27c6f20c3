#pragma once

#include "shell/ManagedWindow.h"

#include <QMainWindow>

namespace vornpro {

// Form1: the main window. It holds nothing but its menu bar, from which every other window is
// reached: the three exams and the router simulator, the three reviews, help and about.
class MainWindow : public QMainWindow, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(WindowManager &manager);

    void startExam(qint16 examNumber);
    void openSimulator();
    void openReview(qint16 reviewMode, const QString &window);
    void quit();

    // The frame's close button asks the quit question: the program never runs on unseen.
    void frameCloseRequested() override;

private:
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);

    WindowManager &m_windows;
};

} // namespace vornpro
