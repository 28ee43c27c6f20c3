/*
 * Runs a program on a pseudo-terminal and drives it as a person would: start forks the child onto
 * its own terminal and waits for the first prompt, type writes one line and reads until the next
 * prompt, and stop hangs up the session and reaps the child. Both waits go through
 * readUntilPrompt, which reads non-blocking output in slices, removes console logs, sends Ctrl+C
 * to commands that run until stopped, and takes a prompt followed by a quiet spell as the end of a
 * reply. The last prompt seen is kept so callers can check the device's mode.
 */
#include "DeviceConsole.h"

#include <QElapsedTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vornpro::labcontent {

namespace {

// Shared by every console and of type sig_atomic_t so a signal handler may set it; nothing here
// clears it, so once set every later wait fails at once.
volatile std::sig_atomic_t stopFlag = 0;

// A console is quiet at its prompt: output that ends with "<prompt> " and nothing more for
// this long.
constexpr int QuietMs = 250;

// Only the text after the last line break counts: "R1(config)# " ends with a prompt, while "R1#"
// without its blank, or "R1# x", does not.
bool endsWithPrompt(const QByteArray &text)
{
    const qsizetype lastBreak = text.lastIndexOf('\n');
    const QByteArray last = text.mid(lastBreak + 1);
    return last.size() >= 2 && last.endsWith(' ')
            && (last.endsWith("# ") || last.endsWith("> ") || last.endsWith("$ "));
}

// Counts occurrences of the mark anywhere in the text, not lines: with "icmp_seq=" each ping reply
// holds one, so four replies give 4.
int countLines(const QByteArray &text, const QString &mark)
{
    return int(text.count(mark.toUtf8()));
}

} // namespace

void DeviceConsole::requestStop()
{
    stopFlag = 1;
}

bool DeviceConsole::stopRequested()
{
    return stopFlag != 0;
}

DeviceConsole::~DeviceConsole()
{
    stop();
}

bool DeviceConsole::start(const QStringList &argv, const QStringList &environment, QString *error)
{
    // Wide enough that no typed command wraps, so the echo comes back as one line.
    winsize size {};
    size.ws_row = 50;
    size.ws_col = 512;
    // Converted before forking, so the child only passes pointers into these buffers.
    std::vector<QByteArray> args;
    for (const QString &arg : argv)
        args.push_back(arg.toLocal8Bit());
    std::vector<QByteArray> env;
    for (const QString &var : environment)
        env.push_back(var.toLocal8Bit());

    // The parent gets the terminal's master side in m_master; the child runs on the other side,
    // sized 50 by 512.
    const pid_t child = forkpty(&m_master, nullptr, nullptr, &size);
    if (child < 0) {
        *error = QStringLiteral("no terminal for %1: %2").arg(argv.value(0), strerror(errno));
        return false;
    }
    if (child == 0) {
        // putenv keeps a pointer into var, which stays valid because execvp replaces the process.
        for (QByteArray &var : env) {
            if (var.contains('='))
                putenv(var.data());
            else
                unsetenv(var.constData());
        }
        std::vector<char *> raw;
        for (QByteArray &arg : args)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        // If exec fails the terminal closes, and the parent's wait for a prompt reports that the
        // console closed.
        _exit(127);
    }
    m_child = child;
    // Non-blocking, so a read after poll never hangs; EAGAIN then only means no data yet.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    QByteArray text;
    // Up to 30 s for the first prompt, with no Ctrl+C since stopAfterMs is 0.
    if (!readUntilPrompt(&text, Typing {30000, {}, 0, 0}, error)) {
        *error = QStringLiteral("%1 gave no prompt: %2 %3")
                         .arg(argv.join(QLatin1Char(' ')), *error,
                                 QString::fromLocal8Bit(text).trimmed());
        stop();
        return false;
    }
    ConsoleReply reply;
    splitConsoleReply(QString::fromLocal8Bit(text), &reply);
    m_prompt = reply.prompt;
    return true;
}

bool DeviceConsole::type(
        const QString &line, ConsoleReply *reply, QString *error, const Typing &how)
{
    if (m_master < 0) {
        *error = QStringLiteral("the console is not open");
        return false;
    }
    // The terminal echoes this line back; splitConsoleReply removes that echo from the reply.
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    if (write(m_master, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        *error = QStringLiteral("cannot type into the console: %1").arg(strerror(errno));
        return false;
    }
    QByteArray text;
    if (!readUntilPrompt(&text, how, error)) {
        *error = QStringLiteral("\"%1\": %2; the console showed: %3")
                         .arg(line, *error, QString::fromLocal8Bit(text).right(400));
        return false;
    }
    if (!splitConsoleReply(QString::fromLocal8Bit(text), reply)) {
        *error = QStringLiteral("\"%1\": no prompt after the reply").arg(line);
        return false;
    }
    m_prompt = reply->prompt;
    return true;
}

bool DeviceConsole::readUntilPrompt(QByteArray *text, const Typing &how, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    bool interrupted = false;
    while (true) {
        if (stopRequested()) {
            *error = QStringLiteral("interrupted");
            return false;
        }
        if (clock.elapsed() > how.timeoutMs) {
            *error = QStringLiteral("no prompt within %1 s").arg(how.timeoutMs / 1000);
            return false;
        }
        const bool enoughLines = !how.stopLineMark.isEmpty()
                && countLines(*text, how.stopLineMark) >= how.stopAfterLines;
        // Ctrl+C goes at most once, and only while no prompt shows. For ping (4 lines, 9000 ms) it
        // goes after the fourth "icmp_seq=" or after 9 s, whichever comes first; a failed write is
        // retried on the next round.
        if (!interrupted && how.stopAfterMs > 0
                && (enoughLines || clock.elapsed() > how.stopAfterMs) && !endsWithPrompt(*text)) {
            // Ctrl+C, as a person stops a ping: the terminal sends the interrupt.
            if (write(m_master, "\x03", 1) == 1)
                interrupted = true;
        }
        pollfd fd {m_master, POLLIN, 0};
        // At most 50 ms per wait, so the stop flag, the time-out and the quiet spell are checked
        // often.
        const int ready = poll(&fd, 1, 50);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got > 0) {
                text->append(buffer, got);
                // Logs are removed from the whole buffer after each read, so one arriving behind a
                // prompt does not hide that prompt from endsWithPrompt.
                dropConsoleLogs(text);
                quiet.restart();
                continue;
            }
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                *error = QStringLiteral("the console closed");
                return false;
            }
        }
        // Finished only when the text ends with a prompt and nothing has arrived for QuietMs (250
        // ms).
        if (endsWithPrompt(*text) && quiet.elapsed() >= QuietMs)
            return true;
    }
}

void DeviceConsole::stop()
{
    if (m_child > 0) {
        // The console's session: the shell or command line and whatever it started.
        kill(-m_child, SIGHUP);
        kill(m_child, SIGHUP);
        // At most 20 checks 50 ms apart; if the child is still running after the eleventh, the
        // session and the child get SIGKILL.
        for (int i = 0; i < 20; ++i) {
            if (waitpid(m_child, nullptr, WNOHANG) != 0)
                break;
            usleep(50000);
            if (i == 10) {
                kill(-m_child, SIGKILL);
                kill(m_child, SIGKILL);
            }
        }
        waitpid(m_child, nullptr, WNOHANG);
        m_child = -1;
    }
    if (m_master >= 0) {
        close(m_master);
        m_master = -1;
    }
}

} // namespace vornpro::labcontent
