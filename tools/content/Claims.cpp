/*
 * Evaluates claims written in content: a function word followed by arguments, for IPv4 and IPv6
 * subnetting, prefix and wildcard matching, routing metrics and sums, each giving a text result.
 * evaluateClaim collapses whitespace, looks up the first word in a static function table and
 * passes it the remaining words. verifyClaim splits "expression = expected" at the last "=" and
 * compares the computed text with the expected text, ignoring case. Failures come back as Error
 * values carrying the function name. containsToken finds a value in prose only where it stands as
 * a whole token.
 */
#include "Claims.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace vornpro::content {

namespace {

struct Prefix4
{
    quint32 address = 0;
    // A length of 32 marks a single host.
    int length = 32;
};

Error bad(const QString &what)
{
    return {ErrorCode::InvalidProcedureCall, what};
}

quint32 maskOf(int length)
{
    // Length 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++. For
    // example, length 24 gives 0xFFFFFF00.
    return length == 0 ? 0 : quint32(0xFFFFFFFFu << (32 - length));
}

std::optional<quint32> parseIpv4(const QString &text)
{
    static const QRegularExpression form(
            QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    quint32 value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int octet = m.captured(i).toInt();
        if (octet > 255)
            return std::nullopt;
        value = (value << 8) | quint32(octet);
    }
    return value;
}

QString ipv4Text(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4")
            .arg(a >> 24)
            .arg((a >> 16) & 0xFF)
            .arg((a >> 8) & 0xFF)
            .arg(a & 0xFF);
}

std::optional<int> parseLength(const QString &text, int max)
{
    bool ok = false;
    const int length = text.toInt(&ok);
    // The bounds are inclusive, from 0 to max.
    if (!ok || length < 0 || length > max)
        return std::nullopt;
    return length;
}

// "A/len", or "A" as a host prefix when allowed.
std::optional<Prefix4> parsePrefix4(const QString &text, bool hostAllowed = false)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const auto a = parseIpv4(text);
        if (!a || !hostAllowed)
            return std::nullopt;
        return Prefix4 {*a, 32};
    }
    const auto a = parseIpv4(text.left(slash));
    const auto length = parseLength(text.mid(slash + 1), 32);
    if (!a || !length)
        return std::nullopt;
    return Prefix4 {*a, *length};
}

// "/len" or a dotted mask with contiguous ones.
std::optional<int> parseLengthOrMask(const QString &text)
{
    if (text.startsWith(QLatin1Char('/')))
        return parseLength(text.mid(1), 32);
    if (const auto mask = parseIpv4(text)) {
        for (int length = 0; length <= 32; ++length) {
            if (maskOf(length) == *mask)
                return length;
        }
    }
    return std::nullopt;
}

QString prefixText(quint32 address, int length)
{
    return QStringLiteral("%1/%2").arg(ipv4Text(address & maskOf(length))).arg(length);
}

// A /32 holds one host and a /31 two. Any other length loses the network and broadcast addresses:
// /24 gives 254, and /0 gives 4294967294, which is why the result is 64 bits wide.
quint64 usableHosts(int length)
{
    if (length == 32)
        return 1;
    if (length == 31)
        return 2;
    return (quint64(1) << (32 - length)) - 2;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Bits per second from "100M", "1G", "1544k" or a plain number.
std::optional<double> parseBandwidth(const QString &text)
{
    // The unit is case-insensitive and decimals are allowed, so "1.5G" gives 1.5e9. A sign is not
    // accepted.
    static const QRegularExpression form(QStringLiteral("^(\\d+(?:\\.\\d+)?)([kKmMgG]?)$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    double value = m.captured(1).toDouble();
    const QChar unit = m.captured(2).isEmpty() ? QLatin1Char(' ') : m.captured(2).at(0).toLower();
    if (unit == QLatin1Char('k'))
        value *= 1e3;
    else if (unit == QLatin1Char('m'))
        value *= 1e6;
    else if (unit == QLatin1Char('g'))
        value *= 1e9;
    return value;
}

std::optional<qint64> parseNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<QHostAddress> parseIpv6(const QString &text)
{
    QHostAddress a;
    // IPv4 text is rejected even though QHostAddress would parse it.
    if (!a.setAddress(text) || a.protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    return a;
}

// The canonical text form of an IPv6 address: lower case, leading zeros dropped, the longest
// run of two or more zero groups (the first of equal runs) written as "::".
QString ipv6Compressed(const QHostAddress &address)
{
    // Example: 2001:db8:0:0:1:0:0:1 has two zero runs of length 2; the first one wins, giving
    // "2001:db8::1:0:0:1". A single zero group stays "0", and the all-zero address becomes "::".
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    int groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = (bytes[2 * i] << 8) | bytes[2 * i + 1];
    int bestStart = -1, bestLength = 0;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i > bestLength && j - i >= 2) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    QString text;
    for (int i = 0; i < 8; ++i) {
        // After "::" the index skips the rest of the run. The next group gets no extra colon
        // because the text already ends with ':'.
        if (i == bestStart) {
            text += QStringLiteral("::");
            i += bestLength - 1;
            continue;
        }
        if (!text.isEmpty() && !text.endsWith(QLatin1Char(':')))
            text += QLatin1Char(':');
        text += QString::number(groups[i], 16);
    }
    return text;
}

QString ipv6Expanded(const QHostAddress &address)
{
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    QStringList groups;
    for (int i = 0; i < 8; ++i)
        groups << QStringLiteral("%1").arg(
                (bytes[2 * i] << 8) | bytes[2 * i + 1], 4, 16, QLatin1Char('0'));
    return groups.join(QLatin1Char(':'));
}

QHostAddress ipv6Masked(const QHostAddress &address, int length)
{
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Bit 0 is the top bit of byte 0, so every bit from position length onward is cleared; length
    // 64 clears bytes 8 to 15.
    for (int bit = length; bit < 128; ++bit)
        bytes[bit / 8] &= quint8(~(0x80 >> (bit % 8)));
    return QHostAddress(bytes);
}

using Function = std::function<Result<QString>(const QStringList &)>;

// The host form is not allowed here, so a bare address without "/len" is rejected.
Result<QString> needPrefix(const QStringList &args, const std::function<QString(Prefix4)> &f)
{
    if (args.size() != 1)
        return bad(QStringLiteral("expects one prefix A/len"));
    const auto p = parsePrefix4(args.first());
    if (!p)
        return bad(QStringLiteral("\"%1\" is not an IPv4 prefix A/len").arg(args.first()));
    return f(*p);
}

Result<QString> needLength(const QStringList &args, const std::function<QString(int)> &f)
{
    if (args.size() != 1)
        return bad(QStringLiteral("expects one prefix length or mask"));
    std::optional<int> length = parseLengthOrMask(args.first());
    if (!length) {
        if (const auto p = parsePrefix4(args.first()))
            length = p->length;
    }
    if (!length)
        return bad(QStringLiteral("\"%1\" is not a prefix length or mask").arg(args.first()));
    return f(*length);
}

const std::map<QString, Function> &functions()
{
    // The table is built once, on the first call. Function words are matched exactly and with
    // case.
    static const std::map<QString, Function> table = {
            {QStringLiteral("network"),
                    [](const QStringList &a) {
                        return needPrefix(
                                a, [](Prefix4 p) { return prefixText(p.address, p.length); });
                    }},
            {QStringLiteral("broadcast"),
                    [](const QStringList &a) {
                        return needPrefix(a,
                                [](Prefix4 p) { return ipv4Text(p.address | ~maskOf(p.length)); });
                    }},
            {QStringLiteral("first-host"),
                    [](const QStringList &a) {
                        return needPrefix(a, [](Prefix4 p) {
                            const quint32 net = p.address & maskOf(p.length);
                            return ipv4Text(p.length >= 31 ? net : net + 1);
                        });
                    }},
            {QStringLiteral("last-host"),
                    [](const QStringList &a) {
                        return needPrefix(a, [](Prefix4 p) {
                            const quint32 last = p.address | ~maskOf(p.length);
                            return ipv4Text(p.length >= 31 ? last : last - 1);
                        });
                    }},
            {QStringLiteral("hosts"),
                    [](const QStringList &a) {
                        return needLength(a, [](int l) { return QString::number(usableHosts(l)); });
                    }},
            {QStringLiteral("mask"),
                    [](const QStringList &a) {
                        return needLength(a, [](int l) { return ipv4Text(maskOf(l)); });
                    }},
            {QStringLiteral("prefix"),
                    [](const QStringList &a) {
                        return needLength(a, [](int l) { return QStringLiteral("/%1").arg(l); });
                    }},
            {QStringLiteral("wildcard"),
                    [](const QStringList &a) {
                        // /24 gives 0.0.0.255.
                        return needLength(a, [](int l) { return ipv4Text(~maskOf(l)); });
                    }},
            {QStringLiteral("subnets"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto from = a.size() == 2 ? parseLengthOrMask(a.at(0)) : std::nullopt;
                        const auto to = a.size() == 2 ? parseLengthOrMask(a.at(1)) : std::nullopt;
                        if (!from || !to || *to < *from)
                            return bad(
                                    QStringLiteral("expects two prefix lengths /a /b with b >= a"));
                        // Example: /24 /26 gives 1 << 2 = 4. The difference is at most 32, so the
                        // shift stays within 64 bits.
                        return QString::number(quint64(1) << (*to - *from));
                    }},
            {QStringLiteral("prefix-for-hosts"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto n = a.size() == 1 ? parseNumber(a.first()) : std::nullopt;
                        if (!n || *n < 1)
                            return bad(QStringLiteral("expects a number of hosts"));
                        // The search runs from /32 toward /0, so the smallest subnet that holds n
                        // hosts wins. For 50 hosts, /27 holds only 30 and /26 holds 62, so the
                        // result is "/26". A count of 1 gives "/32".
                        for (int l = 32; l >= 0; --l) {
                            if (qint64(usableHosts(l)) >= *n)
                                return QStringLiteral("/%1").arg(l);
                        }
                        return bad(QStringLiteral("no IPv4 prefix holds that many hosts"));
                    }},
            {QStringLiteral("summary"),
                    [](const QStringList &a) -> Result<QString> {
                        if (a.isEmpty())
                            return bad(QStringLiteral("expects one or more prefixes"));
                        QList<Prefix4> prefixes;
                        for (const QString &s : a) {
                            const auto p = parsePrefix4(s, true);
                            if (!p)
                                return bad(QStringLiteral("\"%1\" is not an IPv4 prefix").arg(s));
                            prefixes << *p;
                        }
                        for (int l = 32; l >= 0; --l) {
                            const quint32 net = prefixes.first().address & maskOf(l);
                            bool covers = true;
                            for (const Prefix4 &p : prefixes)
                                covers = covers && p.length >= l && (p.address & maskOf(l)) == net;
                            if (covers)
                                return prefixText(net, l);
                        }
                        return prefixText(0, 0);
                    }},
            {QStringLiteral("contains"),
                    [](const QStringList &a) -> Result<QString> {
                        if (a.size() != 2)
                            return bad(QStringLiteral("expects a prefix and an address or prefix"));
                        const auto outer = QHostAddress::parseSubnet(a.at(0));
                        QString inner = a.at(1);
                        int innerLength = -1;
                        if (const int slash = inner.indexOf(QLatin1Char('/')); slash >= 0) {
                            innerLength = inner.mid(slash + 1).toInt();
                            inner = inner.left(slash);
                        }
                        QHostAddress x;
                        if (outer.first.isNull() || !x.setAddress(inner))
                            return bad(QStringLiteral("cannot read \"%1\" or \"%2\"")
                                               .arg(a.at(0), a.at(1)));
                        const bool inside = x.isInSubnet(outer)
                                && (innerLength < 0 || innerLength >= outer.second);
                        return yesNo(inside);
                    }},
            {QStringLiteral("wildcard-match"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto base = a.size() == 3 ? parseIpv4(a.at(0)) : std::nullopt;
                        const auto wild = a.size() == 3 ? parseIpv4(a.at(1)) : std::nullopt;
                        const auto x = a.size() == 3 ? parseIpv4(a.at(2)) : std::nullopt;
                        if (!base || !wild || !x)
                            return bad(QStringLiteral(
                                    "expects an address, a wildcard and an address"));
                        return yesNo(((*base ^ *x) & ~*wild) == 0);
                    }},
            {QStringLiteral("prefix-match"),
                    [](const QStringList &a) -> Result<QString> {
                        // After X and P, the words come in keyword and length pairs, so an odd
                        // word count is rejected.
                        if (a.size() < 2 || a.size() % 2 != 0)
                            return bad(QStringLiteral("expects X P [ge n] [le m]"));
                        const auto x = parsePrefix4(a.at(0));
                        const auto p = parsePrefix4(a.at(1));
                        if (!x || !p)
                            return bad(QStringLiteral("expects two IPv4 prefixes"));
                        int ge = p->length, le = p->length;
                        bool hasGe = false, hasLe = false;
                        for (int i = 2; i < a.size(); i += 2) {
                            const auto n = parseLength(a.at(i + 1), 32);
                            if (!n)
                                return bad(QStringLiteral("\"%1\" is not a prefix length")
                                                   .arg(a.at(i + 1)));
                            if (a.at(i) == QLatin1String("ge")) {
                                ge = *n;
                                hasGe = true;
                            } else if (a.at(i) == QLatin1String("le")) {
                                le = *n;
                                hasLe = true;
                            } else {
                                return bad(QStringLiteral("expects ge or le, found \"%1\"")
                                                   .arg(a.at(i)));
                            }
                        }
                        // A prefix-list entry with only "ge n" matches up to /32; with only "le m"
                        // it starts at the entry's own length.
                        if (hasGe && !hasLe)
                            le = 32;
                        const bool inside = x->length >= p->length
                                && (x->address & maskOf(p->length))
                                        == (p->address & maskOf(p->length));
                        return yesNo(inside && x->length >= ge && x->length <= le);
                    }},
            {QStringLiteral("longest-match"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto x = a.size() >= 2 ? parseIpv4(a.first()) : std::nullopt;
                        if (!x)
                            return bad(
                                    QStringLiteral("expects an address and one or more prefixes"));
                        // The longest matching prefix wins, and on equal lengths the earlier one
                        // is kept. It is returned as written, or "none" if nothing matches.
                        QString best = QStringLiteral("none");
                        int bestLength = -1;
                        for (int i = 1; i < a.size(); ++i) {
                            const auto p = parsePrefix4(a.at(i));
                            if (!p)
                                return bad(QStringLiteral("\"%1\" is not an IPv4 prefix")
                                                   .arg(a.at(i)));
                            if ((*x & maskOf(p->length)) == (p->address & maskOf(p->length))
                                    && p->length > bestLength) {
                                best = a.at(i);
                                bestLength = p->length;
                            }
                        }
                        return best;
                    }},
            {QStringLiteral("ipv6-compress"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto x = a.size() == 1 ? parseIpv6(a.first()) : std::nullopt;
                        if (!x)
                            return bad(QStringLiteral("expects one IPv6 address"));
                        return ipv6Compressed(*x);
                    }},
            {QStringLiteral("ipv6-expand"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto x = a.size() == 1 ? parseIpv6(a.first()) : std::nullopt;
                        if (!x)
                            return bad(QStringLiteral("expects one IPv6 address"));
                        return ipv6Expanded(*x);
                    }},
            {QStringLiteral("ipv6-network"),
                    [](const QStringList &a) -> Result<QString> {
                        const int slash = a.size() == 1 ? a.first().indexOf(QLatin1Char('/')) : -1;
                        const auto x = slash > 0 ? parseIpv6(a.first().left(slash)) : std::nullopt;
                        const auto length = slash > 0 ? parseLength(a.first().mid(slash + 1), 128)
                                                      : std::nullopt;
                        if (!x || !length)
                            return bad(QStringLiteral("expects one IPv6 prefix A/len"));
                        return QStringLiteral("%1/%2")
                                .arg(ipv6Compressed(ipv6Masked(*x, *length)))
                                .arg(*length);
                    }},
            {QStringLiteral("ipv6-solicited-node"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto x = a.size() == 1 ? parseIpv6(a.first()) : std::nullopt;
                        if (!x)
                            return bad(QStringLiteral("expects one IPv6 address"));
                        // The low 24 bits of the address go into ff02::1:ff00:0. Example:
                        // 2001:db8::1:2:3 ends in bytes 00 02 00 03, so bytes 13 to 15 become 02
                        // 00 03, giving "ff02::1:ff02:3".
                        const Q_IPV6ADDR in = x->toIPv6Address();
                        Q_IPV6ADDR out
                                = QHostAddress(QStringLiteral("ff02::1:ff00:0")).toIPv6Address();
                        out[13] = in[13];
                        out[14] = in[14];
                        out[15] = in[15];
                        return ipv6Compressed(QHostAddress(out));
                    }},
            {QStringLiteral("eui64"),
                    [](const QStringList &a) -> Result<QString> {
                        // The MAC is six hex pairs, each optionally followed by ':', '.' or '-',
                        // so "0011.2233.4455" also matches.
                        static const QRegularExpression mac(QStringLiteral(
                                "^([0-9a-fA-F]{2})[:.-]?([0-9a-fA-F]{2})[:.-]?([0-9a-fA-F]{2})[:.-]"
                                "?"
                                "([0-9a-fA-F]{2})[:.-]?([0-9a-fA-F]{2})[:.-]?([0-9a-fA-F]{2})$"));
                        const int slash = a.size() == 2 ? a.first().indexOf(QLatin1Char('/')) : -1;
                        const auto prefix
                                = slash > 0 ? parseIpv6(a.first().left(slash)) : std::nullopt;
                        const auto m
                                = a.size() == 2 ? mac.match(a.at(1)) : QRegularExpressionMatch();
                        // The prefix length must be exactly the text "64".
                        if (!prefix || a.first().mid(slash + 1) != QLatin1String("64")
                                || !m.hasMatch())
                            return bad(QStringLiteral("expects a /64 prefix and a MAC address"));
                        Q_IPV6ADDR bytes = ipv6Masked(*prefix, 64).toIPv6Address();
                        quint8 m6[6];
                        for (int i = 0; i < 6; ++i)
                            m6[i] = quint8(m.captured(i + 1).toUInt(nullptr, 16));
                        // The 0x02 bit of the first byte is flipped and FF FE is placed in the
                        // middle. Example: 2001:db8::/64 with 00:11:22:33:44:55 gives
                        // "2001:db8::211:22ff:fe33:4455".
                        const quint8 id[8] = {quint8(m6[0] ^ 0x02), m6[1], m6[2], 0xFF, 0xFE, m6[3],
                                m6[4], m6[5]};
                        for (int i = 0; i < 8; ++i)
                            bytes[8 + i] = id[i];
                        return ipv6Compressed(QHostAddress(bytes));
                    }},
            {QStringLiteral("ospf-cost"),
                    [](const QStringList &a) -> Result<QString> {
                        // Example: a reference of 100M over a bandwidth of 10M gives 10. Over 1G
                        // the quotient is 0.1, which rounds to 0 and is raised to the minimum of
                        // 1.
                        const auto ref = a.size() == 2 ? parseBandwidth(a.at(0)) : std::nullopt;
                        const auto bw = a.size() == 2 ? parseBandwidth(a.at(1)) : std::nullopt;
                        if (!ref || !bw || *bw <= 0)
                            return bad(QStringLiteral(
                                    "expects a reference bandwidth and a bandwidth"));
                        // The routing suite rounds the quotient to the nearest whole number.
                        return QString::number(
                                std::max<qint64>(1, qint64(std::floor(*ref / *bw + 0.5))));
                    }},
            {QStringLiteral("dv-metric"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto bw = a.size() == 2 ? parseNumber(a.at(0)) : std::nullopt;
                        const auto delay = a.size() == 2 ? parseNumber(a.at(1)) : std::nullopt;
                        if (!bw || !delay || *bw <= 0 || *delay < 0)
                            return bad(
                                    QStringLiteral("expects a bandwidth in kbit/s and a delay in "
                                                   "microseconds"));
                        // The arithmetic is on whole numbers, so both divisions truncate. Example:
                        // 100000 kbit/s and a delay of 100 give 256 * (100 + 10) = 28160.
                        return QString::number(256 * (10'000'000 / *bw + *delay / 10));
                    }},
            {QStringLiteral("feasible"),
                    [](const QStringList &a) -> Result<QString> {
                        const auto rd = a.size() == 2 ? parseNumber(a.at(0)) : std::nullopt;
                        const auto fd = a.size() == 2 ? parseNumber(a.at(1)) : std::nullopt;
                        if (!rd || !fd)
                            return bad(
                                    QStringLiteral("expects a reported and a feasible distance"));
                        // The reported distance must be strictly smaller than the feasible
                        // distance, so equal values give "no".
                        return yesNo(*rd < *fd);
                    }},
            {QStringLiteral("sum"),
                    [](const QStringList &a) -> Result<QString> {
                        // With no arguments the sum is "0".
                        qint64 total = 0;
                        for (const QString &s : a) {
                            const auto n = parseNumber(s);
                            if (!n)
                                return bad(QStringLiteral("\"%1\" is not a whole number").arg(s));
                            total += *n;
                        }
                        return QString::number(total);
                    }},
    };
    return table;
}

} // namespace

Result<QString> evaluateClaim(const QString &expression)
{
    // simplified() collapses runs of whitespace, so the words split cleanly on single spaces.
    const QStringList words = expression.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return bad(QStringLiteral("empty claim"));
    const auto it = functions().find(words.first());
    if (it == functions().end())
        return bad(QStringLiteral("unknown claim function \"%1\"").arg(words.first()));
    Result<QString> value = it->second(words.mid(1));
    if (!value.ok())
        return bad(QStringLiteral("%1: %2").arg(words.first(), value.error().description));
    return value;
}

Result<ClaimOutcome> verifyClaim(const QString &claim)
{
    // The split is at the last '=', so any earlier '=' stays in the expression.
    const int eq = claim.lastIndexOf(QLatin1Char('='));
    if (eq < 0)
        return bad(QStringLiteral("a claim reads \"<function> <arguments> = <expected>\""));
    const QString expected = claim.mid(eq + 1).trimmed();
    const Result<QString> computed = evaluateClaim(claim.left(eq));
    if (!computed.ok())
        return computed.error();
    return ClaimOutcome {
            computed.value().compare(expected, Qt::CaseInsensitive) == 0, computed.value()};
}

bool containsToken(const QString &text, const QString &value)
{
    // An empty value is never reported as found.
    if (value.isEmpty())
        return false;
    const QRegularExpression token(QStringLiteral("(?<![A-Za-z0-9.:/])%1(?![A-Za-z0-9:/]|\\.[0-9])")
                                           .arg(QRegularExpression::escape(value)),
            QRegularExpression::CaseInsensitiveOption);
    return token.match(text).hasMatch();
}

} // namespace vornpro::content
