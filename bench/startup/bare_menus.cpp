// The floor for the program's start-up: a bare Qt program showing a maximised main window
// with the program's menu bar (the same menus and items), and nothing else. Any window with
// text pays for the fonts; this one pays for them just as the program's main window does.
#include "probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessaron"));
    const struct
    {
        const char *title;
        QStringList items;
    } menus[] = {
            {"&Exam",
                    {"VORN 771-304 E&xam #1", "VORN 771-304 E&xam #2", "VORN 771-304 Ex&am #3",
                            "TALVO MERIX Lab Exam &Simulations", "&Exit"}},
            {"&Review", {"Re&view Exam #1", "Rev&iew Exam #2", "Revi&ew Exam #3"}},
            {"&Help", {"&Navigation", "&Certification", "&Read Me", "&Ordering", "&About "}},
    };
    for (const auto &menu : menus) {
        QMenu *added = window.menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const QString &item : menu.items)
            added->addAction(item);
    }
    window.showMaximized();
    reportWhenIdle();
    return app.exec();
}
