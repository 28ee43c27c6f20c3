#pragma once

#include <QString>
#include <QStringList>

namespace vornpro::labcontent {

// What a device printed for one typed command, cut from its console: the echo of the command
// before it and the next prompt after it are taken off. Returns false when the console text
// does not end with a prompt.
struct ConsoleReply
{
    QString output;
    QString prompt; // the prompt the device shows after the command, without its final blank
};
bool splitConsoleReply(const QString &text, ConsoleReply *reply);

// Takes out the log messages the routing suite's command line prints into its own terminal
// ("2024/01/01 12:00:00 [ABCDE-FGHIJ][EC 100663314] STARVATION: ..."), wherever they stand, even
// behind a prompt: they are no part of any command's response.
void dropConsoleLogs(QByteArray *text);

// The mode part of a routing-suite prompt: "R1(config-if)#" gives "(config-if)#", whatever
// the host name is. Any other prompt (a shell's "root@S1:~#") is its own mode.
QString promptMode(const QString &prompt);

// Output as the lab source stores it, the same on every capture: line ends and tabs made
// plain, trailing blanks and empty last lines dropped, and the values that change from run to
// run set to fixed ones (uptimes, timers, dates, round-trip times, the capture's own folder,
// which becomes /etc/router, and namespace names). Lab content names no product: the lines
// that name the routing suite's release or its shell are dropped, and the saved configuration
// file is called router.conf. A veth port's parent interface, which only names a port of this
// device by the index of its peer elsewhere, is dropped. So is the warning that a configuration
// was saved without the suite's watchdog, which a router running it never shows.
struct CaptureNames
{
    QString configFolder; // replaced by /etc/router
    QString namespacePrefix; // "lc123-": dropped from names such as "lc123-R1"
};
QString normaliseCapturedOutput(const QString &raw, const CaptureNames &names = {});

} // namespace vornpro::labcontent
