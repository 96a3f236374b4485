#include "fffreader.h"

#include "jpegsegments.h"

#include "planckcalibration.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace FffReader {

namespace {

constexpr int FlirHeader = 8;            // "FLIR\0", a version byte, segment number, last number
constexpr int FffHeaderSize = 0x40;
constexpr int EntrySize = 32;
constexpr int MaxEntries = 4096;         // far above what a camera writes; bounds the walk
constexpr int RecordDataOffset = 32;     // raw and embedded images start here in their records
constexpr int CameraInfoSize = 788;      // up to and including Planck R2

enum RecordType {
    RawData = 0x01, EmbeddedImage = 0x0e, CameraInfo = 0x20, MeasurementInfo = 0x21, PaletteInfo = 0x22,
    PipInfo = 0x2a, GpsInfo = 0x2b
};
constexpr int PipSize = 16;
constexpr int GpsPositionSize = 0x24;     // up to and including the altitude
constexpr int ToolHeader = 0x24;          // a measurement entry's coordinates start here
constexpr int MaxLabel = 64;

const char PngSignature[] = "\x89PNG\r\n\x1a\n";

bool fail(QString *why, const char *text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

// Reads multi-byte fields of one region of the block in its byte order.
struct Fields
{
    const uchar *p;
    qint64 size;
    bool big;

    quint16 u16(qint64 at) const { return big ? qFromBigEndian<quint16>(p + at) : qFromLittleEndian<quint16>(p + at); }
    quint32 u32(qint64 at) const { return big ? qFromBigEndian<quint32>(p + at) : qFromLittleEndian<quint32>(p + at); }
    qint16 s16(qint64 at) const { return qint16(u16(at)); }
    double f64(qint64 at) const
    {
        const quint64 bits = big ? qFromBigEndian<quint64>(p + at) : qFromLittleEndian<quint64>(p + at);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    double f32(qint64 at) const
    {
        const quint32 bits = u32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return double(f);
    }
    QString text(qint64 at, int length) const
    {
        const char *s = reinterpret_cast<const char *>(p + at);
        const int n = int(qstrnlen(s, uint(length)));
        return QString::fromUtf8(s, n).trimmed();
    }
};

// A record's byte order: its first field is the pixel size, 2, in its own order.
bool recordOrder(const uchar *p, qint64 size, bool *big)
{
    if (size < 2)
        return false;
    if (qFromBigEndian<quint16>(p) == 2)
        *big = true;
    else if (qFromLittleEndian<quint16>(p) == 2)
        *big = false;
    else
        return false;
    return true;
}

QRgb fromYCrCb(int y, int cr, int cb)
{
    const int r = qRound(y + 1.402 * (cr - 128));
    const int g = qRound(y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128));
    const int b = qRound(y + 1.772 * (cb - 128));
    return qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
}

// Walks the segments of a JPEG in data; calls take(payload, length) for
// each FLIR APP1 segment until it returns false. cutShortOk: the data is
// only the start of a file, so a segment running past its end is handed
// over as far as it goes and ends the walk. Returns false on a malformed or
// cut-short segment otherwise.
template<typename Take>
bool walkSegments(const uchar *d, qint64 size, bool cutShortOk, Take take)
{
    return JpegSegments::walk(d, size, cutShortOk, [&](uchar marker, const uchar *payload, int n) {
        if (marker == 0xE1 && n >= FlirHeader && std::memcmp(payload, "FLIR\0", 5) == 0)
            return bool(take(payload, n));
        return true;
    });
}

bool readRaw(const Fields &r, FffContent &out, QString *why)
{
    if (r.size < RecordDataOffset)
        return fail(why, "the raw data record is too short");
    const int w = r.u16(2);
    const int h = r.u16(4);
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
        return fail(why, "the raw image size is out of range");
    const qint64 n = qint64(w) * h;
    const uchar *data = r.p + RecordDataOffset;
    const qint64 length = r.size - RecordDataOffset;
    out.width = w;
    out.height = h;
    out.raw.resize(int(n));
    quint16 *values = out.raw.data();

    if (length >= 8 && std::memcmp(data, PngSignature, 8) == 0) {
        // Check the header before decoding, so a lying PNG allocates nothing.
        if (length < 33 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return fail(why, "the raw PNG has no header");
        if (qFromBigEndian<quint32>(data + 16) != quint32(w) || qFromBigEndian<quint32>(data + 20) != quint32(h))
            return fail(why, "the raw PNG's size differs from the record's");
        if (data[24] != 16 || data[25] != 0)
            return fail(why, "the raw PNG is not 16-bit grey");
        QByteArray png = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(length));
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        QImage image;
        if (!reader.read(&image) || image.format() != QImage::Format_Grayscale16 || image.size() != QSize(w, h))
            return fail(why, "the raw PNG cannot be decoded");
        // Little-endian cameras store their little-endian values in the PNG
        // as they are, so PNG's own (big-endian) reading swaps them.
        const bool swapped = !r.big;
        for (int y = 0; y < h; ++y) {
            const quint16 *line = reinterpret_cast<const quint16 *>(image.constScanLine(y));
            quint16 *to = values + qint64(y) * w;
            if (swapped) {
                for (int x = 0; x < w; ++x)
                    to[x] = quint16((line[x] >> 8) | (line[x] << 8));
            } else {
                std::memcpy(to, line, size_t(w) * 2);
            }
        }
        return true;
    }

    if (length < n * 2)
        return fail(why, "the raw data record is smaller than its image");
    if (r.big)
        qFromBigEndian<quint16>(data, n, values);
    else
        qFromLittleEndian<quint16>(data, n, values);
    return true;
}

bool readCamera(const Fields &r, FffContent &out, QString *why)
{
    if (r.size < CameraInfoSize)
        return fail(why, "the camera info record is too short");
    constexpr double ZeroCelsius = 273.15;
    CameraConstants &c = out.camera;
    c.emissivity = r.f32(32);
    c.distanceM = r.f32(36);
    c.reflectedC = r.f32(40) - ZeroCelsius;
    c.atmosphericC = r.f32(44) - ZeroCelsius;
    c.windowC = r.f32(48) - ZeroCelsius;
    c.windowTransmission = r.f32(52);
    // Stored as a fraction; some cameras write percent.
    const double humidity = r.f32(60);
    c.humidity = humidity > 2 ? humidity : humidity * 100;
    c.planckR1 = r.f32(88);
    c.planckB = r.f32(92);
    c.planckF = r.f32(96);
    c.alpha1 = r.f32(112);
    c.alpha2 = r.f32(116);
    c.beta1 = r.f32(120);
    c.beta2 = r.f32(124);
    c.atmosphericX = r.f32(128);
    c.planckO = double(qint32(r.u32(776)));
    c.planckR2 = r.f32(780);
    if (!PlanckCalibration::usable(c))
        return fail(why, "the camera's constants are not usable");
    out.model = r.text(212, 32);
    out.serial = r.text(260, 16);
    out.lens = r.text(368, 32);
    return true;
}

// The palette is optional: a malformed one is left out rather than refusing the photo.
void readPalette(const Fields &r, FffContent &out)
{
    if (r.size < 112)
        return;
    const int n = r.p[0];
    if (n < 2 || r.size < 112 + 3 * n)
        return;
    out.palette.reserve(n);
    for (int i = 0; i < n; ++i) {
        const uchar *e = r.p + 112 + 3 * i;
        out.palette.append(fromYCrCb(e[0], e[1], e[2]));
    }
    // Cameras leave other bytes here at times: only a printable name is one.
    const QString name = r.text(0x50, 32);
    bool printable = name.size() >= 3;
    for (const QChar c : name)
        printable = printable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (printable)
        out.paletteName = name;
}

// Little-endian whatever the block's order, as cameras write it.
void readPip(const Fields &r, FffContent &out)
{
    if (r.size < PipSize)
        return;
    const Fields le{r.p, r.size, false};
    PictureInPicture pip;
    pip.real2IR = le.f32(0);
    if (!std::isfinite(pip.real2IR) || pip.real2IR < 0.1 || pip.real2IR > 100)
        return;
    int *values[] = {&pip.offsetX, &pip.offsetY, &pip.x1, &pip.x2, &pip.y1, &pip.y2};
    for (int i = 0; i < 6; ++i)
        *values[i] = le.s16(4 + 2 * i);
    pip.present = true;
    out.pip = pip;
}

// A 12-byte head, then entries: length, coordinates' length, kind,
// coordinates from 0x24 and a UTF-16 label up to the entry's end. The head's
// first field says the record's byte order, as the raw record's does.
void readTools(Fields r, FffContent &out)
{
    if (r.size < 12)
        return;
    if (r.u16(0) >= 0x100)
        r.big = !r.big;
    const int needed[] = {0, 2, 4, 6, 4};   // coordinates a kind needs
    qint64 pos = 12;
    while (pos + 2 <= r.size && out.tools.size() < MaxTools) {
        const qint64 length = r.u16(pos);
        if (length < ToolHeader + 4 || pos + length > r.size)
            return;   // the rest cannot be told apart
        const int coordinates = r.u16(pos + 4) / 2;
        const int kind = r.u16(pos + 0x0a);
        if (kind >= CameraTool::Spot && kind <= CameraTool::Line && coordinates >= needed[kind]
                && ToolHeader + 2 * coordinates <= length) {
            CameraTool tool;
            tool.kind = kind;
            for (int i = 0; i < needed[kind]; ++i)
                tool.params.append(r.s16(pos + ToolHeader + 2 * i));
            for (qint64 at = ToolHeader + 2 * coordinates; at + 2 <= length && tool.label.size() < MaxLabel; at += 2) {
                const ushort c = r.u16(pos + at);
                if (c < 0x20 || QChar::isSurrogate(c))
                    break;
                tool.label.append(QChar(c));
            }
            tool.label = tool.label.trimmed();
            out.tools.append(tool);
        }
        pos += length;
    }
}

// Little-endian as the picture-in-picture record; signed degrees, with the
// hemisphere letters beside them for writers that store the size alone.
void readGps(const Fields &r, FffContent &out)
{
    if (r.size < GpsPositionSize)
        return;
    const Fields le{r.p, r.size, false};
    if (le.u32(0) != 1)
        return;   // the camera had no fix
    double latitude = le.f64(0x10);
    double longitude = le.f64(0x18);
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return;
    if (r.p[0x08] == 'S' && latitude > 0)
        latitude = -latitude;
    if (r.p[0x0a] == 'W' && longitude > 0)
        longitude = -longitude;
    out.hasGps = true;
    out.latitude = latitude;
    out.longitude = longitude;
    // Cameras write -1 for an altitude they do not know.
    const double altitude = le.f32(0x20);
    out.altitude = std::isfinite(altitude) && altitude != -1.0 ? altitude : std::nan("");
    if (r.size >= 0x58) {
        const double direction = le.f32(0x54);
        if (std::isfinite(direction) && direction >= 0 && direction < 360)
            out.direction = direction;
    }
}

void readEmbedded(const Fields &r, FffContent &out)
{
    if (r.size <= RecordDataOffset + 8)
        return;
    const char *data = reinterpret_cast<const char *>(r.p + RecordDataOffset);
    const bool jpeg = uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8;
    if (jpeg || std::memcmp(data, PngSignature, 8) == 0)
        out.visual = QByteArray(data, int(r.size - RecordDataOffset));
}

} // namespace

bool looksRadiometric(const char *data, qint64 size)
{
    bool found = false;
    walkSegments(reinterpret_cast<const uchar *>(data), size, true, [&](const uchar *p, int n) {
        found = p[6] == 0 && n >= FlirHeader + 4 && std::memcmp(p + FlirHeader, "FFF\0", 4) == 0;
        return false;   // the first FLIR segment decides
    });
    return found;
}

bool collect(const QByteArray &jpeg, QByteArray &fff, QString *why)
{
    struct Part { const uchar *p; int n; };
    QVector<Part> parts;
    int last = -1;
    bool ordered = true;
    const bool walked = walkSegments(reinterpret_cast<const uchar *>(jpeg.constData()), jpeg.size(), false,
                                     [&](const uchar *p, int n) {
        const int number = p[6];
        if (last == -1)
            last = p[7];
        if (number != parts.size() || p[7] != last)
            ordered = false;
        parts.append({p + FlirHeader, n - FlirHeader});
        return ordered && number < last;
    });
    if (!walked)
        return fail(why, "the JPEG segments are malformed or cut short");
    if (parts.isEmpty())
        return fail(why, "the file has no FLIR segments");
    if (!ordered || parts.size() != last + 1)
        return fail(why, "the FLIR segments are missing or out of order");
    qint64 total = 0;
    for (const Part &part : parts)
        total += part.n;
    fff.clear();
    fff.reserve(int(total));
    for (const Part &part : parts)
        fff.append(reinterpret_cast<const char *>(part.p), part.n);
    return true;
}

bool parse(const QByteArray &fff, FffContent &out, QString *why)
{
    const uchar *d = reinterpret_cast<const uchar *>(fff.constData());
    const qint64 size = fff.size();
    if (size < FffHeaderSize || std::memcmp(d, "FFF\0", 4) != 0)
        return fail(why, "the block has no FFF header");
    // The header's version, 100 and up, tells its byte order.
    Fields header{d, size, true};
    if (header.u32(0x14) < 100 || header.u32(0x14) >= 200) {
        header.big = false;
        if (header.u32(0x14) < 100 || header.u32(0x14) >= 200)
            return fail(why, "the FFF header has an unknown version");
    }
    const qint64 indexOffset = header.u32(0x18);
    const qint64 entries = header.u32(0x1c);
    if (entries > MaxEntries || indexOffset + entries * EntrySize > size)
        return fail(why, "the FFF directory lies outside the block");

    enum { Raw, Camera, Palette, Embedded, Tools, Pip, Gps, Kinds };
    Fields records[Kinds] = {};
    const int types[Kinds] = {RawData, CameraInfo, PaletteInfo, EmbeddedImage, MeasurementInfo, PipInfo, GpsInfo};
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 at = indexOffset + i * EntrySize;
        const int type = header.u16(at);
        if (type == 0)
            continue;
        const qint64 offset = header.u32(at + 12);
        const qint64 length = header.u32(at + 16);
        const bool outside = offset + length > size;
        if (outside && (type == RawData || type == CameraInfo))
            return fail(why, "an FFF record lies outside the block");
        for (int k = 0; k < Kinds && !outside; ++k) {
            if (type == types[k] && !records[k].p)
                records[k] = Fields{d + offset, length, header.big};
        }
    }
    // The palette record holds bytes only, the measurement record says its
    // order in its own way, picture-in-picture and GPS are little-endian;
    // the others say their byte order.
    for (int k : {Raw, Camera, Embedded}) {
        if (records[k].p && !recordOrder(records[k].p, records[k].size, &records[k].big))
            records[k].p = nullptr;   // no byte order: not a record we can read
    }
    if (!records[Raw].p)
        return fail(why, "the block has no raw data record");
    if (!records[Camera].p)
        return fail(why, "the block has no camera info record");
    out = FffContent();
    if (!readRaw(records[Raw], out, why) || !readCamera(records[Camera], out, why))
        return false;
    if (records[Palette].p)
        readPalette(records[Palette], out);
    if (records[Embedded].p)
        readEmbedded(records[Embedded], out);
    if (records[Tools].p)
        readTools(records[Tools], out);
    if (records[Pip].p)
        readPip(records[Pip], out);
    if (records[Gps].p)
        readGps(records[Gps], out);
    return true;
}

} // namespace FffReader
