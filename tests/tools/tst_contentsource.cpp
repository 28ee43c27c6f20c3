// The content tool's reading of sources, its computed-answer claims and its GIF writer.
#include "Claims.h"
#include "GifWriter.h"
#include "SourceFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

using namespace vornpro::content;

// Covers the source-file parser, the computed claims, whole-token matching in answer texts and the
// GIF encoder, each through table-driven slots.
class TestContentSource : public QObject
{
    Q_OBJECT

private slots:
    void readsRecordsAndFields();
    void multiLineFields_data();
    void multiLineFields();
    void reportsBadLines_data();
    void reportsBadLines();
    void claims_data();
    void claims();
    void unreadableClaims_data();
    void unreadableClaims();
    void tokens_data();
    void tokens();
    void gifRoundTrip_data();
    void gifRoundTrip();
};

void TestContentSource::readsRecordsAndFields()
{
    Diagnostics d;
    const SourceFile file = parseSourceText(QStringLiteral("# heading comment\n"
                                                           "=== 7\n"
                                                           "type: single\n"
                                                           "[ ] first\n"
                                                           "[x] second\n"
                                                           "    continued\n"
                                                           "[X] third\n"
                                                           "=== 8\n"
                                                           "type: multiple\n"),
            QStringLiteral("f.txt"), d);
    QVERIFY2(d.isEmpty(), qPrintable(d.messages().join('\n')));
    QCOMPARE(file.records.size(), 2);
    const SourceRecord &r = file.records.first();
    QCOMPARE(r.label, QStringLiteral("7"));
    QCOMPARE(r.line, 2);
    QCOMPARE(r.value(QStringLiteral("type")), QStringLiteral("single"));
    // The four fields are "type" and the three answers. The comment line and the continuation line
    // add no field.
    QCOMPARE(r.fields.size(), 4);
    QCOMPARE(r.fields.at(1).key, QStringLiteral("[ ]"));
    QCOMPARE(r.fields.at(2).key, QStringLiteral("[x]"));
    QCOMPARE(r.fields.at(2).value, QStringLiteral("second\ncontinued"));
    QCOMPARE(r.fields.at(3).key, QStringLiteral("[x]"));
    QCOMPARE(r.fields.at(3).line, 7);
    QCOMPARE(file.records.at(1).value(QStringLiteral("type")), QStringLiteral("multiple"));
}

// Continuation lines are indented by four spaces or a tab, and that much is removed. Six spaces
// keep two. Blank lines inside a value stay, blank lines at its end are dropped, and CR LF input
// gives plain "\n".
void TestContentSource::multiLineFields_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("value");
    QTest::newRow("same line") << "text: one line\n"
                               << "one line";
    QTest::newRow("indented lines") << "text:\n    a\n    b\n"
                                    << "a\nb";
    QTest::newRow("tab indent") << "text:\n\ta\n\tb\n"
                                << "a\nb";
    QTest::newRow("blank line kept inside") << "text:\n    a\n\n    b\n"
                                            << "a\n\nb";
    QTest::newRow("trailing blanks dropped") << "text:\n    a\n\n\nnext: x\n"
                                             << "a";
    QTest::newRow("deeper indent kept") << "text:\n    a\n      b\n"
                                        << "a\n  b";
    QTest::newRow("first line and more") << "text: a\n    b\n"
                                         << "a\nb";
    QTest::newRow("CR LF source") << "text:\r\n    a\r\n    b\r\n"
                                  << "a\nb";
    QTest::newRow("indented hash is text") << "text:\n    # not a comment\n"
                                           << "# not a comment";
}

// Fields before any "===" line still form one record, which is how these single-field sources are
// read.
void TestContentSource::multiLineFields()
{
    QFETCH(QString, source);
    QFETCH(QString, value);
    Diagnostics d;
    const SourceFile file = parseSourceText(source, QStringLiteral("f.txt"), d);
    QVERIFY2(d.isEmpty(), qPrintable(d.messages().join('\n')));
    QCOMPARE(file.records.size(), 1);
    QCOMPARE(file.records.first().value(QStringLiteral("text")), value);
}

// Only four spaces or a tab mark a continuation. A two-space indent is read as an ordinary line
// and fails the "key: value" test.
void TestContentSource::reportsBadLines_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("no colon") << "=== 1\nquestion without colon\n"
                              << "f.txt:2: expected \"key: value\"";
    QTest::newRow("indent outside a field") << "=== 1\n    stray\n"
                                            << "f.txt:2: indented line outside a field";
    QTest::newRow("two-space indent") << "text:\n  a\n"
                                      << "f.txt:2: expected";
}

// Each bad source must give exactly one diagnostic, starting with the file name and the 1-based
// line.
void TestContentSource::reportsBadLines()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    Diagnostics d;
    parseSourceText(source, QStringLiteral("f.txt"), d);
    QCOMPARE(d.messages().size(), 1);
    QVERIFY2(d.messages().first().startsWith(message), qPrintable(d.messages().first()));
}

void TestContentSource::claims_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");
    QTest::newRow("network /27") << "network 192.168.10.77/27"
                                 << "192.168.10.64/27";
    QTest::newRow("network /21") << "network 172.16.45.200/21"
                                 << "172.16.40.0/21";
    QTest::newRow("network /0") << "network 10.9.9.9/0"
                                << "0.0.0.0/0";
    QTest::newRow("broadcast /27") << "broadcast 192.168.10.77/27"
                                   << "192.168.10.95";
    QTest::newRow("broadcast /20") << "broadcast 10.20.37.1/20"
                                   << "10.20.47.255";
    QTest::newRow("first host") << "first-host 10.1.1.77/26"
                                << "10.1.1.65";
    QTest::newRow("last host") << "last-host 10.1.1.77/26"
                               << "10.1.1.126";
    QTest::newRow("first host /31") << "first-host 10.0.0.1/31"
                                    << "10.0.0.0";
    QTest::newRow("hosts /26") << "hosts /26"
                               << "62";
    QTest::newRow("hosts of a prefix") << "hosts 10.0.0.0/23"
                                       << "510";
    QTest::newRow("hosts /31") << "hosts /31"
                               << "2";
    QTest::newRow("hosts /32") << "hosts /32"
                               << "1";
    QTest::newRow("hosts by mask") << "hosts 255.255.255.240"
                                   << "14";
    QTest::newRow("mask") << "mask /19"
                          << "255.255.224.0";
    QTest::newRow("prefix of mask") << "prefix 255.255.252.0"
                                    << "/22";
    QTest::newRow("wildcard of length") << "wildcard /22"
                                        << "0.0.3.255";
    QTest::newRow("wildcard of mask") << "wildcard 255.255.255.248"
                                      << "0.0.0.7";
    // Going from /24 to /28 takes 4 more bits, so 2^4 = 16 subnets.
    QTest::newRow("subnets") << "subnets /24 /28"
                             << "16";
    QTest::newRow("prefix for 50 hosts") << "prefix-for-hosts 50"
                                         << "/26";
    // A /26 holds 62 hosts, so 63 needs one more bit and becomes /25.
    QTest::newRow("prefix for 62 hosts") << "prefix-for-hosts 62"
                                         << "/26";
    QTest::newRow("prefix for 63 hosts") << "prefix-for-hosts 63"
                                         << "/25";
    QTest::newRow("summary of four") << "summary 10.1.4.0/24 10.1.5.0/24 10.1.6.0/24 10.1.7.0/24"
                                     << "10.1.4.0/22";
    QTest::newRow("summary not aligned") << "summary 10.1.3.0/24 10.1.4.0/24"
                                         << "10.1.0.0/21";
    QTest::newRow("summary of hosts") << "summary 172.16.0.1 172.16.0.6"
                                      << "172.16.0.0/29";
    QTest::newRow("contains yes") << "contains 10.1.0.0/22 10.1.3.200"
                                  << "yes";
    QTest::newRow("contains no") << "contains 10.1.0.0/22 10.1.4.1"
                                 << "no";
    QTest::newRow("contains prefix") << "contains 10.0.0.0/8 10.1.0.0/16"
                                     << "yes";
    QTest::newRow("contains wider prefix") << "contains 10.1.0.0/16 10.0.0.0/8"
                                           << "no";
    QTest::newRow("contains IPv6") << "contains 2001:db8:a::/48 2001:db8:a:ff::1"
                                   << "yes";
    QTest::newRow("wildcard match") << "wildcard-match 10.1.0.0 0.0.255.255 10.1.200.3"
                                    << "yes";
    QTest::newRow("wildcard no match") << "wildcard-match 10.1.0.0 0.0.255.255 10.2.0.3"
                                       << "no";
    QTest::newRow("wildcard odd bits") << "wildcard-match 192.168.1.1 0.0.0.254 192.168.1.7"
                                       << "yes";
    QTest::newRow("prefix list exact") << "prefix-match 10.1.0.0/16 10.1.0.0/16"
                                       << "yes";
    QTest::newRow("prefix list exact longer") << "prefix-match 10.1.1.0/24 10.1.0.0/16"
                                              << "no";
    QTest::newRow("prefix list le") << "prefix-match 10.1.1.0/24 10.1.0.0/16 le 24"
                                    << "yes";
    QTest::newRow("prefix list ge only") << "prefix-match 10.1.1.128/25 10.0.0.0/8 ge 24"
                                         << "yes";
    QTest::newRow("prefix list ge too short") << "prefix-match 10.1.0.0/16 10.0.0.0/8 ge 24"
                                              << "no";
    QTest::newRow("prefix list ge le") << "prefix-match 10.1.1.0/25 10.0.0.0/8 ge 16 le 24"
                                       << "no";
    QTest::newRow("longest match")
            << "longest-match 10.1.1.77 10.1.0.0/16 10.1.1.0/24 10.1.1.64/26 0.0.0.0/0"
            << "10.1.1.64/26";
    QTest::newRow("longest match default") << "longest-match 192.0.2.1 10.0.0.0/8 0.0.0.0/0"
                                           << "0.0.0.0/0";
    QTest::newRow("longest match none") << "longest-match 192.0.2.1 10.0.0.0/8"
                                        << "none";
    // The longest run of zero groups becomes "::". When two runs are equally long, the first one
    // is compressed. A single zero group stays written as "0", following the IPv6
    // text-representation rules.
    QTest::newRow("IPv6 compress") << "ipv6-compress 2001:0db8:0000:0000:0000:ff00:0042:8329"
                                   << "2001:db8::ff00:42:8329";
    QTest::newRow("IPv6 compress first run") << "ipv6-compress 2001:db8:0:0:1:0:0:1"
                                             << "2001:db8::1:0:0:1";
    QTest::newRow("IPv6 single zero group") << "ipv6-compress 2001:db8:0:1:1:1:1:1"
                                            << "2001:db8:0:1:1:1:1:1";
    QTest::newRow("IPv6 expand") << "ipv6-expand 2001:db8::1"
                                 << "2001:0db8:0000:0000:0000:0000:0000:0001";
    QTest::newRow("IPv6 network") << "ipv6-network 2001:db8:a:b7::1/62"
                                  << "2001:db8:a:b4::/62";
    // The solicited-node address is ff02::1:ff followed by the last 24 bits of the address, here
    // 28:9c5a.
    QTest::newRow("solicited node") << "ipv6-solicited-node 2001:db8::2aa:ff:fe28:9c5a"
                                    << "ff02::1:ff28:9c5a";
    // EUI-64 flips the universal/local bit of the first octet (00 becomes 02, and 02 becomes 00)
    // and puts ff:fe between the third and fourth octets of the MAC address.
    QTest::newRow("EUI-64") << "eui64 2001:db8:1:1::/64 00:1A:2B:3C:4D:5E"
                            << "2001:db8:1:1:21a:2bff:fe3c:4d5e";
    QTest::newRow("EUI-64 local bit set") << "eui64 2001:db8::/64 02-00-00-00-00-01"
                                          << "2001:db8::ff:fe00:1";
    QTest::newRow("OSPF cost") << "ospf-cost 100M 10M"
                               << "10";
    QTest::newRow("OSPF cost floor at 1") << "ospf-cost 100M 1G"
                                          << "1";
    // 100M / 1544k is about 64.8, and the expected cost is 65. A 1G link on a 100M reference would
    // give 0.1, which is floored at 1.
    QTest::newRow("OSPF cost T1, rounded up") << "ospf-cost 100M 1544k"
                                              << "65";
    QTest::newRow("OSPF cost rounded down") << "ospf-cost 100M 40M"
                                            << "3";
    QTest::newRow("OSPF cost 10G reference") << "ospf-cost 10G 1G"
                                             << "10";
    QTest::newRow("DV metric") << "dv-metric 1544 20100"
                               << "2172416";
    QTest::newRow("DV metric fast") << "dv-metric 100000 100"
                                    << "28160";
    // Feasibility needs strictly less. 2000 below 2500 holds, and equal values fail.
    QTest::newRow("feasible") << "feasible 2000 2500"
                              << "yes";
    QTest::newRow("not feasible when equal") << "feasible 2500 2500"
                                             << "no";
    QTest::newRow("sum") << "sum 10 1 64"
                         << "75";
}

void TestContentSource::claims()
{
    QFETCH(QString, expression);
    QFETCH(QString, value);
    const auto computed = evaluateClaim(expression);
    QVERIFY2(computed.ok(), qPrintable(computed.error().description));
    QCOMPARE(computed.value(), value);

    const auto right = verifyClaim(expression + QStringLiteral(" = ") + value.toUpper());
    QVERIFY(right.ok());
    QVERIFY(right.value().holds);
    const auto wrong = verifyClaim(expression + QStringLiteral(" = 1.2.3.4"));
    QVERIFY(wrong.ok());
    QVERIFY(!wrong.value().holds);
    QCOMPARE(wrong.value().computed, value);
}

// Each row is a claim that cannot be evaluated at all. verifyClaim must return an error whose
// description contains the given text, rather than a result that merely fails to hold.
void TestContentSource::unreadableClaims_data()
{
    QTest::addColumn<QString>("claim");
    QTest::addColumn<QString>("message");
    QTest::newRow("no equals") << "network 10.0.0.0/8"
                               << "a claim reads";
    QTest::newRow("unknown function") << "subnet 10.0.0.0/8 = 1"
                                      << "unknown claim function \"subnet\"";
    QTest::newRow("bad octet") << "network 10.0.0.256/8 = x"
                               << "is not an IPv4 prefix";
    QTest::newRow("bad length") << "network 10.0.0.0/33 = x"
                                << "is not an IPv4 prefix";
    QTest::newRow("gappy mask") << "prefix 255.0.255.0 = /16"
                                << "is not a prefix length or mask";
    // The second length must not be shorter than the first, so /28 then /24 is refused.
    QTest::newRow("reversed subnets") << "subnets /28 /24 = 1"
                                      << "b >= a";
    QTest::newRow("ge without value") << "prefix-match 10.0.0.0/8 10.0.0.0/8 ge = no"
                                      << "expects";
    QTest::newRow("EUI-64 needs /64") << "eui64 2001:db8::/48 00:1A:2B:3C:4D:5E = x"
                                      << "/64";
    QTest::newRow("zero bandwidth") << "ospf-cost 100M 0 = 1"
                                    << "bandwidth";
}

void TestContentSource::unreadableClaims()
{
    QFETCH(QString, claim);
    QFETCH(QString, message);
    const auto outcome = verifyClaim(claim);
    QVERIFY(!outcome.ok());
    QVERIFY2(
            outcome.error().description.contains(message), qPrintable(outcome.error().description));
}

void TestContentSource::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::newRow("whole number") << "30 hosts"
                                  << "30" << true;
    QTest::newRow("inside a number") << "300 hosts"
                                     << "30" << false;
    QTest::newRow("inside an address") << "10.1.30.0"
                                       << "30" << false;
    QTest::newRow("address") << "The subnet 10.1.4.0/22."
                             << "10.1.4.0/22" << true;
    QTest::newRow("longer address") << "10.1.4.0/222"
                                    << "10.1.4.0/22" << false;
    QTest::newRow("address before a full stop") << "Use 10.1.1.1."
                                                << "10.1.1.1" << true;
    QTest::newRow("address prefix of another") << "10.1.1.10"
                                               << "10.1.1.1" << false;
    QTest::newRow("length") << "a /26 mask"
                            << "/26" << true;
    QTest::newRow("IPv6 case") << "2001:DB8::1"
                               << "2001:db8::1" << true;
}

void TestContentSource::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(bool, found);
    QCOMPARE(containsToken(text, value), found);
}

// The lambda builds an indexed image with the given number of palette entries. Its generator is
// seeded from the colour count and the width, so each row's pixels are the same on every run.
// noisy picks random indices. Otherwise diagonal bands of 7 by 5 pixels cycle through the palette.
void TestContentSource::gifRoundTrip_data()
{
    QTest::addColumn<QImage>("image");
    const auto indexed = [](int w, int h, int colours, bool noisy) {
        QImage image(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int c = 0; c < colours; ++c)
            table << qRgb((c * 37) % 256, (c * 91) % 256, (c * 53) % 256);
        image.setColorTable(table);
        QRandomGenerator random(colours * 1000 + w);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, noisy ? random.bounded(colours) : ((x / 7 + y / 5) % colours));
        }
        return image;
    };
    QTest::newRow("one pixel") << indexed(1, 1, 2, false);
    QTest::newRow("two colours, odd width") << indexed(33, 17, 2, false);
    QTest::newRow("16 colours pattern") << indexed(120, 80, 16, false);
    // Random pixels across 256 colours give LZW many distinct strings, so the encoder's code table
    // fills up during the image.
    QTest::newRow("256 colours noise fills the code table") << indexed(300, 200, 256, true);
    QTest::newRow("5 colours noise") << indexed(257, 129, 5, true);
    // A true-colour image that uses only two colours checks that the encoder also accepts images
    // without a palette.
    QImage rgb(64, 40, QImage::Format_RGB32);
    rgb.fill(QColor(20, 120, 200));
    for (int x = 0; x < 64; ++x)
        rgb.setPixel(x, x % 40, qRgb(255, 255, 0));
    QTest::newRow("true colour with few colours") << rgb;
}

// The encoded bytes must start with the GIF89a header and end with the ';' trailer. Qt's own
// reader must decode them back to the same size with every pixel equal, so the encoding is
// lossless.
void TestContentSource::gifRoundTrip()
{
    QFETCH(QImage, image);
    QByteArray data = encodeGif(image);
    QVERIFY(data.startsWith("GIF89a"));
    QVERIFY(data.endsWith(';'));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "gif");
    const QImage read = reader.read();
    QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(read.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The first differing pixel ends the test and reports its coordinates.
            if (read.pixel(x, y) != image.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestContentSource)
#include "tst_contentsource.moc"
