/*
 * Encodes a list of images as one icon file in memory. Each image first becomes a finished
 * payload, PNG from a width of 256 and a bitmap with a transparency mask below that. The directory
 * in front needs the payload sizes and positions, so the payloads are built before it and appended
 * after it in the same order. Multi-byte numbers go through the little-endian helpers, so the
 * host's byte order does not matter.
 */
#include "icowriter.h"

#include <QBuffer>
#include <QtEndian>

namespace {

void putLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray pngPayload(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// BITMAPINFOHEADER, then the colour rows and the 1-bit mask rows, both
// bottom-up; the header height counts both halves.
QByteArray dibPayload(const QImage &source)
{
    // The row loops read pixels as QRgb, which needs this 32-bit format with colours not
    // premultiplied by alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Mask rows are padded to whole 32-bit words: a width of 48 gives 8 bytes, though 6 would hold
    // the bits.
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray out;
    putLe32(out, 40);
    putLe32(out, quint32(w));
    putLe32(out, quint32(2 * h));
    putLe16(out, 1);
    putLe16(out, 32);
    putLe32(out, 0);
    putLe32(out, quint32(w * h * 4 + maskStride * h));
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);

    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            // Only fully transparent pixels set a mask bit, the leftmost in the highest bit: x =
            // 10 sets 0x20 in byte 1.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row.at(x / 8) | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray IcoWriter::encode(const QVector<QImage> &images)
{
    QVector<QByteArray> payloads;
    for (const QImage &image : images)
        payloads.append(image.width() >= 256 ? pngPayload(image) : dibPayload(image));

    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, quint16(images.size()));

    // Payloads start after the 6-byte header and 16 bytes per entry, so with four images the first
    // lies at 70.
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        // A size of 256 is written as 0 in the one-byte fields.
        out.append(char(images.at(i).width() & 0xff));
        out.append(char(images.at(i).height() & 0xff));
        out.append('\0');
        out.append('\0');
        putLe16(out, 1);
        putLe16(out, 32);
        putLe32(out, quint32(payloads.at(i).size()));
        putLe32(out, offset);
        offset += quint32(payloads.at(i).size());
    }
    for (const QByteArray &payload : payloads)
        out.append(payload);
    return out;
}
