#pragma once

#include "CaptureOutput.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace vornpro::labcontent {

// An interactive console on a terminal of its own (a pseudo-terminal), as a person types into
// it: the device's shell or its routing suite's command line. Keeping one console per device
// keeps its command mode from one typed command to the next.
class DeviceConsole
{
public:
    DeviceConsole() = default;
    ~DeviceConsole();
    DeviceConsole(const DeviceConsole &) = delete;
    DeviceConsole &operator=(const DeviceConsole &) = delete;

    // Starts argv (argv[0] looked up in PATH) with the environment changed by environment
    // ("NAME=value" sets, "NAME" removes) and waits for its first prompt.
    bool start(const QStringList &argv, const QStringList &environment, QString *error);

    // Types one line and waits for the next prompt. A command that runs until it is stopped
    // (ping) gets Ctrl+C once it has printed stopAfterLines lines containing stopLineMark, or
    // once stopAfterMs have passed.
    struct Typing
    {
        int timeoutMs = 60000;
        QString stopLineMark;
        int stopAfterLines = 0;
        int stopAfterMs = 0;
    };
    bool type(const QString &line, ConsoleReply *reply, QString *error, const Typing &how);
    bool type(const QString &line, ConsoleReply *reply, QString *error)
    {
        return type(line, reply, error, Typing());
    }

    QString prompt() const { return m_prompt; }
    void stop();

    // Set by the interrupt handler of the capture: every wait gives up at once.
    static void requestStop();
    static bool stopRequested();

private:
    bool readUntilPrompt(QByteArray *text, const Typing &how, QString *error);

    int m_master = -1;
    pid_t m_child = -1;
    QString m_prompt;
};

} // namespace vornpro::labcontent
