/*
 * Builds the fixed-size lab entry window and its "&Lab Exercises" menu, then fills that menu from
 * the lab database on load. The constructor makes one hidden submenu per lab, each with a
 * placeholder item. load registers the data source, reads the menu plan and applies it, adding
 * sublab items and showing lab titles where the plan says so. Each sublab item, placeholder
 * included, reopens the frmLabPractise console on the item's text through the window manager. Exit
 * closes this window the same way. load must follow construction, since applyMenus uses the
 * submenus and placeholders the constructor stores.
 */
#include "labs/catalogue/SimulatorWindow.h"

#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabMenus.h"
#include "labs/catalogue/RunTimeErrorReport.h"
#include "labs/exercise/LabExercise.h"
#include "platform/ProgramLifetime.h"
#include "shell/WindowManager.h"

#include <QFrame>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vornpro {

namespace {

// The submenu names, in their mixed case.
const char *const labMenuNames[] = {"mnuMainlab1", "mnuMainLab2", "mnuMainLab3", "mnuMainLab4",
        "mnuMainLab5", "mnuMainlab6", "mnuMainlab7", "mnuMainlab8", "mnuMainlab9", "mnuMainlab10"};

// 11880 by 7830 twips at 15 twips a pixel.
constexpr QSize windowSize(792, 522);

} // namespace

SimulatorWindow::SimulatorWindow(const QString &programFolder)
    : m_programFolder(programFolder)
{
    setWindowTitle(QStringLiteral("Router SImulator"));
    // With CustomizeWindowHint, only the title and the close button appear; there are no minimise
    // or maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(windowSize);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // A thin highlighted line across the top, with a stretch under it, is the whole client area.
    auto *line = new QFrame(central);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFixedHeight(4);
    line->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
    layout->addWidget(line);
    layout->addStretch();
    setCentralWidget(central);

    QMenu *exercises = menuBar()->addMenu(QStringLiteral("&Lab Exercises"));
    exercises->setObjectName(QStringLiteral("mnuLabExercises"));
    // Submenu n takes labMenuNames[n - 1] and the arrays' slot n - 1, so LabCount must stay within
    // the ten names and the ten slots.
    for (int n = 1; n <= LabMenuPlan::LabCount; ++n) {
        QMenu *lab = exercises->addMenu(QStringLiteral("Lab%1").arg(n));
        lab->setObjectName(QString::fromLatin1(labMenuNames[n - 1]));
        lab->menuAction()->setObjectName(lab->objectName());
        // The submenu stays hidden until the plan marks its lab visible.
        lab->menuAction()->setVisible(false);
        m_labMenus[n - 1] = lab;
        // Each lab starts with one placeholder item, index 0, captioned sublab2; it is kept so
        // that applyMenus can show or hide it.
        m_placeholders[n - 1] = addSublabItem(lab, n, 0, QStringLiteral("sublab2"));
    }
    exercises->addSeparator()->setObjectName(QStringLiteral("mnuex"));
    QAction *exitItem = exercises->addAction(QStringLiteral("E&xit"));
    exitItem->setObjectName(QStringLiteral("mnuexit"));
    connect(exitItem, &QAction::triggered, this, &SimulatorWindow::exit);
}

bool SimulatorWindow::load()
{
    // Each step runs only if the one before it succeeded, so the first failure is the one
    // reported.
    Error failure = registerLabDataSource(m_programFolder);
    if (!failure.isError())
        failure = load_labs();
    if (!failure.isError())
        return true;
    showRunTimeErrorReport(failure);
    // endProgram can return, as in tests, so false still reaches the caller.
    endProgram();
    return false;
}

Error SimulatorWindow::load_labs()
{
    const Result<LabMenuPlan> plan = readLabMenus();
    if (!plan.ok())
        return plan.error();
    // The menus change only after the whole plan has been read, so a failed read leaves them as
    // the constructor built them.
    applyMenus(plan.value());
    return {};
}

void SimulatorWindow::applyMenus(const LabMenuPlan &plan)
{
    for (int n = 1; n <= LabMenuPlan::LabCount; ++n) {
        const LabMenu &content = plan.lab(n);
        QMenu *menu = m_labMenus[n - 1];
        for (const LabMenuItem &item : content.items)
            addSublabItem(menu, n, item.index, item.caption);
        m_placeholders[n - 1]->setVisible(content.placeholderVisible());
        // Only a visible lab gets the plan's caption; a hidden one keeps its "Lab n" title.
        if (content.visible)
            menu->setTitle(content.caption);
        menu->menuAction()->setVisible(content.visible);
    }
}

QAction *SimulatorWindow::addSublabItem(
        QMenu *menu, int labNumber, qint16 index, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    // Names follow mnulab<lab>(<index>): lab 3, index 2 gives mnulab3(2), and lab 3's placeholder
    // is mnulab3(0).
    item->setObjectName(QStringLiteral("mnulab%1(%2)").arg(labNumber).arg(index));
    // The item's text is read when it is triggered, so the sublab opened is the caption the item
    // bears at that moment.
    connect(item, &QAction::triggered, this, [this, item] { openSublab(item->text()); });
    return item;
}

void SimulatorWindow::openSublab(const QString &sublabName)
{
    // The sublab is stored in the shared exercise before the console is reopened.
    labExercise().CurrentSublabName = sublabName;
    // A console already open starts afresh on the chosen sublab; its aids go with it.
    const QString console = QStringLiteral("frmLabPractise");
    manager().close(console);
    manager().show(console);
}

void SimulatorWindow::exit()
{
    // Closes through the window manager, by this window's own name.
    manager().close(windowName());
}

} // namespace vornpro
