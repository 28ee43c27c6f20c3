/*
 * Encodes a QImage as a one-frame GIF89a byte array and writes it to disk. encodeGif reduces the
 * image to 8-bit indexed colour, pads its colour table to a power of two, and writes the header,
 * global colour table and image descriptor. It then hands the pixel indices to compress, which
 * builds LZW codes and feeds them to a CodeStream that packs them into length-prefixed sub-blocks.
 * writeGif writes the bytes through QSaveFile, so the target file is replaced only when commit
 * succeeds.
 */
#include "GifWriter.h"

#include <QHash>
#include <QSaveFile>

namespace vornpro::content {

namespace {

// Packs variable-width codes least significant bit first into 255-byte data sub-blocks.
class CodeStream
{
public:
    explicit CodeStream(QByteArray &out)
        : m_out(out)
    {
    }

    // New bits go above the pending ones, and each whole byte is emitted. For example, a 3-bit
    // code added to 6 pending bits makes 9, so one byte goes out and 1 bit stays pending. Widths
    // never exceed 12 and at most 7 bits remain pending, so everything fits in 32 bits.
    void put(int code, int width)
    {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            pushByte(quint8(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // Called once after the last code; the final partial byte is padded with zero high bits.
    void finish()
    {
        if (m_count > 0)
            pushByte(quint8(m_bits & 0xFF));
        flushBlock();
        m_out.append('\0'); // block terminator
    }

private:
    void pushByte(quint8 b)
    {
        m_block.append(char(b));
        // A sub-block's length is a single byte, so a block is flushed at 255 bytes.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// LZW over the pixel indices in row-major order. Codes below clearCode are the indices themselves,
// and the table maps a prefix code plus the next index to a longer string's code.
void compress(const QImage &indexed, int minCodeSize, QByteArray &out)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeStream stream(out);
    QHash<quint32, int> table; // (prefix code << 8 | next index) -> code
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    stream.put(clearCode, width);

    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int k = row[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            // The prefix is at most 4095 and the index at most 255, so the pair is unique in 20
            // bits.
            const quint32 key = (quint32(prefix) << 8) | quint32(k);
            const auto found = table.constFind(key);
            if (found != table.constEnd()) {
                prefix = found.value();
                continue;
            }
            stream.put(prefix, width);
            if (nextCode < 4096) {
                table.insert(key, nextCode);
                // The decoder widens its codes one step later than the encoder adds entries.
                if (nextCode == (1 << width) && width < 12)
                    ++width;
                ++nextCode;
            } else {
                // Once the table holds code 4095, a clear code is sent at width 12 and both sides
                // restart.
                stream.put(clearCode, width);
                table.clear();
                nextCode = endCode + 1;
                width = minCodeSize + 1;
            }
            prefix = k;
        }
    }
    // An empty image leaves prefix at -1, so only the clear and end codes are written.
    if (prefix >= 0)
        stream.put(prefix, width);
    stream.put(endCode, width);
    stream.finish();
}

} // namespace

QByteArray encodeGif(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage indexed = image.format() == QImage::Format_Indexed8
            ? image
            : image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> colours = indexed.colorTable();
    // bits is the smallest power with 2^bits at least the colour count, and never below 1. For
    // example, 5 colours give bits 3 and a table padded with black to 8.
    int bits = 1;
    while ((1 << bits) < colours.size())
        ++bits;
    colours.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    // For bits 3 this is 0x80 | 0x20 | 0x02 = 0xA2.
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table, its size
    out.append('\0'); // background colour index
    out.append('\0'); // no aspect ratio
    for (QRgb c : colours) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The image separator, followed by an image at 0,0 of full size.
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append('\0'); // no local table, not interlaced
    // GIF requires a minimum code size of at least 2, so a 2-colour image (bits 1) still uses 2.
    const int minCodeSize = std::max(2, bits);
    out.append(char(minCodeSize));
    compress(indexed, minCodeSize, out);
    out.append(';');
    return out;
}

bool writeGif(const QImage &image, const QString &path)
{
    const QByteArray data = encodeGif(image);
    // Empty only for a null image.
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

} // namespace vornpro::content
