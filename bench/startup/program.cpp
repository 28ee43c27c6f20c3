/*
 * Starts the real program, then reports peak memory once idle and leaves.
 */
#include "probe.h"
#include "shell/StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vornpro::startUp();
    reportWhenIdle();
    return app.exec();
}
