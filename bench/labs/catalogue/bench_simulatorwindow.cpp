// Opens frmMain (registration of the lab data source, then load_labs through ODBC) on a lab
// database of 10 labs x 10 sublabs, 5 instructions x 3 commands each, and prints the median.
// Runs in a private folder with a private ODBC user file; goal: median <= 50 ms.

#include "BenchFigures.h"
#include "LabContent.h"
#include "LabDatabase.h"
#include "labs/catalogue/LabCatalogueWindows.h"
#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabMenus.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLifetime.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vornpro;

namespace {

labcontent::LabContent benchContent()
{
    labcontent::LabContent content;
    int sublabKey = 0, instructionKey = 0, commandKey = 0;
    for (int l = 1; l <= 10; ++l) {
        labcontent::Lab lab {QString::number(l), QStringLiteral("Lab %1").arg(l), {}, {}};
        for (int s = 0; s < 10; ++s) {
            labcontent::Sublab sublab;
            sublab.key = QString::number(++sublabKey);
            sublab.name = QStringLiteral("Exercise %1.%2").arg(l).arg(s + 1);
            sublab.description = QStringLiteral("Practise %1").arg(sublab.name);
            for (int i = 0; i < 5; ++i) {
                labcontent::LabInstruction instruction {QString::number(++instructionKey),
                        QStringLiteral("R%1").arg(i % 3 + 1), QStringLiteral("Step %1").arg(i + 1),
                        {}, {}};
                for (int c = 0; c < 3; ++c) {
                    labcontent::LabCommand command;
                    command.key = QString::number(++commandKey);
                    command.command = QStringLiteral("command %1").arg(commandKey);
                    command.comprompt = QStringLiteral("#");
                    command.resprompt = QStringLiteral("#");
                    instruction.commands << command;
                }
                sublab.instructions << instruction;
            }
            lab.sublabs << sublab;
        }
        content.labs << lab;
    }
    return content;
}

// Median of runs of step, in ms, after a few warm-up runs; false when a run fails.
template<class Step>
bool medianOf(int runs, Step step, double *median)
{
    QList<double> times;
    for (int run = 0; run < runs + 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!step())
            return false;
        if (run >= 3)
            times << benchsupport::elapsedMs(timer);
    }
    *median = benchsupport::median(times);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    // The driver manager reads these once: set them before anything touches ODBC.
    qputenv("ODBCINI", QDir(folder.path()).filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME",
            QDir(folder.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setScripted(true);
    setEndProgramHandler([] {});

    const QString failed = labcontent::writeLabDatabase(
            benchContent(), QDir(folder.path()).filePath(labDatabaseFileName()));
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "cannot build the lab database: %s\n", qPrintable(failed));
        return 1;
    }
    WindowManager manager;
    registerLabCatalogueWindows(manager, folder.path());

    // Other processes share the machine: many runs, and the two parts apart, keep the median
    // meaningful.
    constexpr int runs = 100;
    double open = 0, registration = 0, menus = 0;
    const bool ok = medianOf(
                            runs,
                            [&] {
                                QWidget *window = manager.show(QStringLiteral("frmMain"));
                                manager.close(QStringLiteral("frmMain"));
                                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                return window != nullptr;
                            },
                            &open)
            && medianOf(
                    runs, [&] { return registerLabDataSource(folder.path()), true; }, &registration)
            && medianOf(
                    runs, [] { return readLabMenus().ok(); }, &menus);
    if (!ok) {
        std::fprintf(
                stderr, "frmMain did not open: %s\n", qPrintable(Dialogs::shown().value(0).text));
        return 1;
    }
    std::printf("open frmMain (registration + load_labs), 10 labs x 10 sublabs, %d runs: "
                "median %.2f ms (goal: <= 50 ms); registration alone %.2f ms, "
                "lab menus read alone %.2f ms\n",
            runs, open, registration, menus);
    return 0;
}
