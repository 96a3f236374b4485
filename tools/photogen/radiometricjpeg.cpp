/*
 * Turns a Recipe into the bytes of a thermal JPEG, or into a numbered series of such files.
 * fileBytes makes a temperature field from the seed, converts it to raw sensor counts, packs the
 * counts with camera, palette and other records into an FFF block, and hands that to fileAround,
 * which encodes the visible picture, adds EXIF and inserts the block as APP1 segments. A closed
 * recipe takes another path: the same field is stored in APP3 segments and no FFF block is made.
 * The raw counts and the camera record must come from the same fittedCamera result, or the stored
 * counts would decode to other temperatures. Failure travels upwards as an empty array, which
 * writeSeries turns into a message.
 */
#include "radiometricjpeg.h"

#include "photogen.h"
#include "photometadata.h"
#include "planckcalibration.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>


#include <cstring>

namespace RadiometricJpeg {

namespace {

// Keeps both sides within the 16-bit size fields of the records and bounds the width times height
// allocations.
constexpr int MaxSide = 4096;
constexpr int MaxSegmentData = 65535 - 2 - 8;   // segment length field, FLIR header
// The fields written by cameraRecord end at byte 904; the rest of the record stays zero.
constexpr int CameraInfoSize = 1152;
// Has to stay below 256, because paletteRecord stores the count in one byte.
constexpr int PaletteCount = 224;
constexpr double ZeroCelsius = 273.15;
constexpr quint16 RawCeiling = 60000;          // room above the hot end, as cameras leave

// Writes fields of one record in the block's byte order.
struct Record
{
    // Zero-filled at construction, so fields that are not written read as 0 and short texts are
    // already terminated.
    QByteArray bytes;
    bool big;

    Record(int size, bool bigEndian) : bytes(size, '\0'), big(bigEndian) {}
    // Does no bounds check: the offset plus the field's width must lie within the size given to
    // the constructor.
    uchar *at(int offset) { return reinterpret_cast<uchar *>(bytes.data()) + offset; }
    void u16(int offset, quint16 v) { big ? qToBigEndian(v, at(offset)) : qToLittleEndian(v, at(offset)); }
    void u32(int offset, quint32 v) { big ? qToBigEndian(v, at(offset)) : qToLittleEndian(v, at(offset)); }
    void f32(int offset, double v)
    {
        // Narrowed to single precision first; the bit pattern then goes through u32, so floats
        // follow the record's byte order too.
        const float f = float(v);
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        u32(offset, bits);
    }
    void text(int offset, const QString &s, int room)
    {
        // Cuts at room - 1 bytes so that at least one zero byte remains as terminator. With room
        // 2, as for the hemisphere letters, exactly one character fits.
        const QByteArray utf8 = s.toUtf8().left(room - 1);
        std::memcpy(at(offset), utf8.constData(), size_t(utf8.size()));
    }
};

// A small generator of its own, so a seed gives the same scene everywhere.
struct Random
{
    quint32 state;
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which is part of the sequence. The low 8 bits are
        // dropped and the upper 24 divided by 2^24, so the result is at least 0 and below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    }
};

// Encodes in memory; a quality of -1 leaves the setting to Qt's image writer.
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Draws with the built-in glow colours whatever recipe.palette says; the chosen palette only goes
// into the palette record. The field must hold width * height values, row by row.
QImage thermalPicture(const Recipe &recipe, const QVector<double> &field)
{
    const QVector<unsigned int> colours = paletteColours();
    QImage image(recipe.width, recipe.height, QImage::Format_RGB32);
    // A range that is empty or reversed gets a span of 1, which avoids dividing by zero.
    const double span = recipe.highC > recipe.lowC ? recipe.highC - recipe.lowC : 1.0;
    for (int y = 0; y < recipe.height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < recipe.width; ++x) {
            const double f = (field.at(y * recipe.width + x) - recipe.lowC) / span;
            // Maps lowC to entry 0 and highC to entry 223. A value halfway gives 0.5 * 223 =
            // 111.5, which rounds to entry 112. The clamp keeps the index valid for values outside
            // the range.
            line[x] = colours.at(qBound(0, qRound(f * (PaletteCount - 1)), PaletteCount - 1));
        }
    }
    return image;
}

// What an ordinary camera beside the sensor saw: a sky over dark ground,
// and in the part the thermal picture covers the scene as warm greys,
// framed by a line of magenta one pixel wide on the part's own edge
// pixels, so that a test finds the part to the pixel.
QImage visualPicture(const Recipe &recipe, const QVector<double> &field)
{
    const QSize size = visualSize(recipe);
    const QRect part = coveredPart(recipe);
    QImage image(size, QImage::Format_RGB32);
    const double span = recipe.highC > recipe.lowC ? recipe.highC - recipe.lowC : 1.0;
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // With picture-in-picture offsets the part can reach past the picture, so membership
            // is tested for each pixel instead of looping over the part. A part of zero width or
            // height contains no pixel, so the divisions below never meet a zero.
            if (!part.contains(x, y)) {
                line[x] = y < size.height() / 4 ? qRgb(120, 170, 230) : qRgb(70, 90, 60);
                continue;
            }
            if (x == part.left() || x == part.right() || y == part.top() || y == part.bottom()) {
                line[x] = qRgb(255, 0, 255);
                continue;
            }
            // Takes the thermal pixel under this one without interpolation: in a part 320 wide
            // over an 80 wide field, the pixel 5 from the left edge reads column 5 * 80 / 320 = 1.
            const int fx = qBound(0, (x - part.left()) * recipe.width / part.width(), recipe.width - 1);
            const int fy = qBound(0, (y - part.top()) * recipe.height / part.height(), recipe.height - 1);
            // The temperature range spans greys 90 to 210, and blue is 30 lower for the warm tint:
            // the middle of the range gives (150, 150, 120). The magenta frame therefore cannot be
            // confused with the scene.
            const int g = qBound(0, int(90 + 120 * (field.at(fy * recipe.width + fx) - recipe.lowC) / span), 255);
            line[x] = qRgb(g, g, qMax(0, g - 30));
        }
    }
    return image;
}

// A 32-byte header with the size, then the counts either as a PNG or as plain 16-bit values. The
// raw vector must hold width * height entries.
QByteArray rawRecord(const Recipe &recipe, const QVector<quint16> &raw)
{
    Record header(32, recipe.bigEndian);
    header.u16(0, 2);
    header.u16(2, quint16(recipe.width));
    header.u16(4, quint16(recipe.height));
    QByteArray payload;
    if (recipe.pngRaw) {
        // The PNG holds the values in the block's byte order, as cameras
        // do: a little-endian block makes PNG readers see them swapped.
        QImage image(recipe.width, recipe.height, QImage::Format_Grayscale16);
        for (int y = 0; y < recipe.height; ++y) {
            quint16 *line = reinterpret_cast<quint16 *>(image.scanLine(y));
            for (int x = 0; x < recipe.width; ++x) {
                const quint16 v = raw.at(y * recipe.width + x);
                // PNG stores 16-bit samples high byte first. For a little-endian block 0x1234
                // becomes the pixel 0x3412, so the PNG data carries the bytes 34 12, which is
                // 0x1234 in little-endian order.
                line[x] = recipe.bigEndian ? v : quint16((v >> 8) | (v << 8));
            }
        }
        payload = encode(image, "PNG");
    } else {
        Record plain(raw.size() * 2, recipe.bigEndian);
        for (int i = 0; i < raw.size(); ++i)
            plain.u16(2 * i, raw.at(i));
        payload = plain.bytes;
    }
    return header.bytes + payload;
}

// Expects the constants that produced raw, thus the result of fittedCamera and not recipe.camera,
// since a reader decodes the counts with what is stored here.
QByteArray cameraRecord(const Recipe &recipe, const CameraConstants &c, const QVector<quint16> &raw)
{
    Record r(CameraInfoSize, recipe.bigEndian);
    r.u16(0, 2);
    r.f32(32, c.emissivity);
    r.f32(36, c.distanceM);
    // The record holds temperatures in kelvin and humidity as a fraction, while CameraConstants
    // has degrees Celsius and percent: 20 becomes 293.15, and a humidity of 50 becomes 0.5.
    r.f32(40, c.reflectedC + ZeroCelsius);
    r.f32(44, c.atmosphericC + ZeroCelsius);
    r.f32(48, c.windowC + ZeroCelsius);
    r.f32(52, c.windowTransmission);
    r.f32(60, c.humidity / 100.0);
    r.f32(88, c.planckR1);
    r.f32(92, c.planckB);
    r.f32(96, c.planckF);
    r.f32(112, c.alpha1);
    r.f32(116, c.alpha2);
    r.f32(120, c.beta1);
    r.f32(124, c.beta2);
    r.f32(128, c.atmosphericX);
    r.text(212, recipe.model, 32);
    r.text(260, recipe.serial, 16);
    r.text(368, recipe.lens, 32);
    // Stored as a signed 32-bit integer, so a fraction is lost. The conversion through qint32
    // keeps the sign in two's complement: -7340 is written as 0xFFFFE354.
    r.u32(776, quint32(qint32(c.planckO)));
    r.f32(780, c.planckR2);
    // The smallest and largest count present, starting from the opposite ends so that the first
    // value replaces both.
    quint16 lo = 65535, hi = 0;
    for (quint16 v : raw) {
        lo = qMin(lo, v);
        hi = qMax(hi, v);
    }
    r.u16(784, lo);
    r.u16(786, hi);
    // The camera's own clock: seconds since 1970, milliseconds, zone offset
    // in minutes; the same reading as the EXIF record's, taken as UTC.
    r.u32(900, quint32(QDateTime(recipe.taken.date(), recipe.taken.time(), Qt::UTC).toSecsSinceEpoch()));
    return r.bytes;
}

// Needs a palette with entries; fffBlock leaves the record out for Palette::None. The names sit
// before byte 112, where the colours begin with 3 bytes each.
QByteArray paletteRecord(const Recipe &recipe)
{
    const QVector<unsigned int> colours = paletteColours(recipe.palette);
    const int count = colours.size();
    Record r(112 + 3 * count, recipe.bigEndian);
    r.bytes[0] = char(count);
    r.text(48, paletteName(recipe.palette) + QStringLiteral(".pal"), 32);
    r.text(80, paletteName(recipe.palette), 32);
    for (int i = 0; i < count; ++i) {
        const QRgb c = colours.at(i);
        const double R = qRed(c), G = qGreen(c), B = qBlue(c);
        uchar *e = r.at(112 + 3 * i);
        // Each colour is stored as luma, then the red difference, then the blue difference, both
        // centred on 128. Pure red (255, 0, 0) gives 76, 255.5 and 84.97; the middle one would
        // round to 256 and wrap to 0 in a byte without the clamp, so 76, 255, 85 is stored.
        e[0] = uchar(qBound(0, qRound(0.299 * R + 0.587 * G + 0.114 * B), 255));
        e[1] = uchar(qBound(0, qRound(128 + 0.5 * R - 0.418688 * G - 0.081312 * B), 255));
        e[2] = uchar(qBound(0, qRound(128 - 0.168736 * R - 0.331264 * G + 0.5 * B), 255));
    }
    return r.bytes;
}

// The picture-in-picture record, little-endian whatever the block's order,
// as cameras write it.
QByteArray pipRecord(const Recipe &recipe)
{
    Record r(16, false);
    r.f32(0, recipe.real2IR);
    // The order is fixed by the record: both offsets, then x1, x2, y1, y2 from byte 4 on. Passing
    // through qint16 keeps negative offsets as two's complement.
    const int values[] = {recipe.offsetX, recipe.offsetY, recipe.pipX1, recipe.pipX2, recipe.pipY1, recipe.pipY2};
    for (int i = 0; i < 6; ++i)
        r.u16(4 + 2 * i, quint16(qint16(values[i])));
    return r.bytes;
}

// The measurement record: a 12-byte head, then one entry a tool: its
// length, the length of its coordinates, its type, the coordinates from
// byte 36 and its label in UTF-16, all in the block's order.
QByteArray measurementRecord(const Recipe &recipe)
{
    Record head(12, recipe.bigEndian);
    head.u16(0, 1);
    QByteArray bytes = head.bytes;
    for (const CameraTool &tool : recipe.tools) {
        const int coordinates = 2 * tool.params.size();
        // Counts the fixed 36 bytes, 2 for each coordinate and 2 for each label character plus a
        // zero terminator. A spot labelled "A1" has 4 bytes of coordinates, its label at byte 40
        // and a length of 36 + 4 + 6 = 46.
        const int length = 36 + coordinates + 2 * (tool.label.size() + 1);
        Record e(length + (length & 1), recipe.bigEndian);
        e.u16(0, quint16(e.bytes.size()));
        e.u16(4, quint16(coordinates));
        e.u16(10, quint16(tool.kind));
        for (int i = 0; i < tool.params.size(); ++i)
            e.u16(36 + 2 * i, quint16(qint16(tool.params.at(i))));
        for (int i = 0; i < tool.label.size(); ++i)
            e.u16(36 + coordinates + 2 * i, tool.label.at(i).unicode());
        bytes += e.bytes;
    }
    return bytes;
}

// The GPS record, little-endian as cameras write it: signed degrees with
// their hemisphere letters beside them.
QByteArray gpsRecord(const Recipe &recipe)
{
    Record r(0x68, false);
    r.u32(0x00, 1);
    std::memcpy(r.at(0x04), "\x02\x02\x00\x00", 4);
    r.text(0x08, QLatin1String(recipe.latitude < 0 ? "S" : "N"), 2);
    r.text(0x0a, QLatin1String(recipe.longitude < 0 ? "W" : "E"), 2);
    const double degrees[] = {recipe.latitude, recipe.longitude};
    // Latitude goes to 0x10 and longitude to 0x18 as 8-byte doubles, unlike the other numbers
    // here, which are single precision.
    for (int i = 0; i < 2; ++i) {
        quint64 bits;
        std::memcpy(&bits, &degrees[i], sizeof bits);
        qToLittleEndian(bits, r.at(0x10 + 8 * i));
    }
    // An unknown altitude is NaN in the recipe and -1 in the record. An unknown direction is also
    // written as -1, and then its reference letter stays empty.
    r.f32(0x20, std::isnan(recipe.altitude) ? -1.0 : recipe.altitude);
    r.f32(0x40, -1.0);
    r.f32(0x4c, -1.0);
    r.f32(0x50, -1.0);
    if (!std::isnan(recipe.direction))
        r.text(0x48, QStringLiteral("T"), 2);
    r.f32(0x54, std::isnan(recipe.direction) ? -1.0 : recipe.direction);
    r.text(0x58, QStringLiteral("WGS84"), 16);
    return r.bytes;
}

// The size in this header is that of the visual picture, which can differ from the thermal size.
// The picture follows as a complete PNG or JPEG stream.
QByteArray embeddedRecord(const Recipe &recipe, const QVector<double> &field)
{
    Record header(32, recipe.bigEndian);
    header.u16(0, 2);
    header.u16(2, quint16(recipe.width));
    header.u16(4, quint16(recipe.height));
    const QImage visual = visualPicture(recipe, field);
    header.u16(2, quint16(visual.width()));
    header.u16(4, quint16(visual.height()));
    return header.bytes + (recipe.visualPng ? encode(visual, "PNG") : encode(visual, "JPG", 85));
}

// The JPEG with its EXIF record: the camera, the time and the place.
QByteArray withExif(const QByteArray &jpeg, const Recipe &recipe)
{
    PhotoMetadata metadata;
    metadata.addCamera(recipe.make, recipe.model);
    metadata.addTaken(recipe.taken);
    // The EXIF position needs both flags, while the GPS record in the FFF block needs only gps, so
    // a photo can carry its place in the block alone.
    if (recipe.gps && recipe.gpsInExif)
        metadata.addPosition(recipe.latitude, recipe.longitude, recipe.altitude);
    return metadata.writeInto(jpeg);
}

// segments placed after the JPEG's leading APPn segments.
QByteArray withSegments(const QByteArray &jpeg, const QByteArray &segments)
{
    const uchar *d = reinterpret_cast<const uchar *>(jpeg.constData());
    // Starts behind the two-byte start marker. A segment's length field counts itself but not the
    // marker, hence the extra 2: a first segment of length 16 moves pos from 2 to 20. The walk
    // stops at the first marker outside APP0 to APP15.
    int pos = 2;
    while (pos + 4 <= jpeg.size() && d[pos] == 0xFF && d[pos + 1] >= 0xE0 && d[pos + 1] <= 0xEF)
        pos += 2 + ((d[pos + 2] << 8) | d[pos + 3]);
    QByteArray out = jpeg.left(pos);
    out.append(segments);
    out.append(jpeg.mid(pos));
    return out;
}

// One APPn segment (marker 0xE0 + n) around payload, at most 65533 bytes.
QByteArray appSegment(int n, const QByteArray &payload)
{
    const int length = 2 + payload.size();
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE0 + n));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return segment + payload;
}

// The FFF block cut into numbered FLIR segments, placed after the JPEG's
// leading APPn segments.
QByteArray withFlirSegments(const QByteArray &jpeg, const QByteArray &fff, int split)
{
    // Rounds up, and a larger split from the recipe wins. A block of 100000 bytes with split 1
    // needs 2 segments, and each then carries 50000 bytes. As count is never below needed, no part
    // exceeds MaxSegmentData.
    const int needed = int((fff.size() + MaxSegmentData - 1) / MaxSegmentData);
    const int count = qMax(qMax(split, needed), 1);
    // The segment number and the last number each have a single byte, so 256 segments are the
    // limit. A block too large for that yields an empty result.
    if (count > 256)
        return QByteArray();
    const int chunk = int((fff.size() + count - 1) / count);
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        const QByteArray part = fff.mid(i * chunk, chunk);
        const int length = 2 + 8 + part.size();
        segments.append(char(0xFF)).append(char(0xE1));
        segments.append(char(length >> 8)).append(char(length & 0xFF));
        // Eight bytes of header: the tag with its zero, a 1, this segment's number from 0, and the
        // number of the last segment rather than the count.
        segments.append("FLIR", 4).append('\0').append(char(1)).append(char(i)).append(char(count - 1));
        segments.append(part);
    }
    return withSegments(jpeg, segments);
}

// What a drone's closed format puts beside the picture, as public
// descriptions of it tell: an XMP packet in the maker's namespace naming
// the infrared camera, the raw thermal values (16-bit, little-endian) over
// APP3 segments, the measurement parameters in APP4 (behind their 0xAA55
// 0x12 0x06 header) and calibration data in APP5.
QByteArray closedSegments(const Recipe &recipe, const QVector<double> &field)
{
    // The explicit length 29 takes in the zero byte that ends the XMP identifier; without it the
    // packet would not be recognised.
    const QByteArray xmp = QByteArray("http://ns.adobe.com/xap/1.0/", 29)
        + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
          "<rdf:Description rdf:about=\"\" xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
          "drone-dji:ImageSource=\"InfraredCamera\" drone-dji:GimbalYawDegree=\"+12.30\"/>"
          "</rdf:RDF></x:xmpmeta>";
    QByteArray segments = appSegment(1, xmp);
    QByteArray raw;
    raw.reserve(field.size() * 2);
    for (double c : field) {
        // Steps of 1/64 degree starting at -40: 25 °C becomes 65 * 64 = 4160, or 0x1040, written
        // as 40 10. Temperatures below -40 are stored as 0 and those above about 984 as 65535.
        const int v = qBound(0, int(std::lround((c + 40.0) * 64.0)), 65535);
        raw.append(char(v & 0xFF)).append(char(v >> 8));
    }
    // Even, so a 16-bit value is never divided between two segments, and just within the 65533
    // bytes a segment can carry. A 320 x 240 field has 153600 bytes and takes three segments.
    constexpr int Chunk = 65532;
    for (int at = 0; at < raw.size(); at += Chunk)
        segments.append(appSegment(3, raw.mid(at, Chunk)));
    QByteArray parameters("\xaa\x55\x12\x06", 4);
    parameters.append(QByteArray(28, '\0'));
    segments.append(appSegment(4, parameters));
    segments.append(appSegment(5, QByteArray(256, '\x5a')));
    return segments;
}

} // namespace

// Temperatures are in degrees Celsius and humidity in percent here; cameraRecord converts them for
// the file.
CameraConstants Recipe::defaultCamera()
{
    CameraConstants c;
    c.emissivity = 0.95;
    c.distanceM = 1.0;
    c.reflectedC = 20.0;
    c.atmosphericC = 20.0;
    c.windowC = 20.0;
    c.windowTransmission = 1.0;
    c.humidity = 50.0;
    c.planckR1 = 21106.77;
    c.planckR2 = 0.012545258;
    c.planckB = 1501.0;
    c.planckF = 1.0;
    c.planckO = -7340.0;
    c.alpha1 = 0.006569;
    c.alpha2 = 0.01262;
    c.beta1 = -0.002276;
    c.beta2 = -0.00667;
    c.atmosphericX = 1.9;
    return c;
}

QVector<unsigned int> paletteColours()
{
    // Dark blue through magenta and orange to white: unlike the readers'
    // iron, so a test sees which one was used.
    QVector<unsigned int> colours(PaletteCount);
    for (int i = 0; i < PaletteCount; ++i) {
        const double t = i / double(PaletteCount - 1);
        // The hue passes 1 on its way from 0.66 and is wrapped, because fromHsvF takes only 0 to
        // 1. The last entry has hue 0.16, saturation 0.4 and full brightness.
        colours[i] = QColor::fromHsvF(std::fmod(0.66 + 0.5 * t, 1.0), 1.0 - 0.6 * t * t, 0.35 + 0.65 * t).rgb();
    }
    return colours;
}

QVector<unsigned int> paletteColours(Palette palette)
{
    if (palette == Palette::None)
        return {};
    if (palette == Palette::Glow)
        return paletteColours();
    const PhotoGen::Palette bmp = palette == Palette::Iron ? PhotoGen::Palette::Iron
        : palette == Palette::Rainbow ? PhotoGen::Palette::Rainbow : PhotoGen::Palette::Grey;
    // The BMP photos' 256 entries, coldest first, thinned to the record's count.
    const QVector<quint16> entries = PhotoGen::paletteEntries(bmp);
    QVector<unsigned int> colours(PaletteCount);
    for (int i = 0; i < PaletteCount; ++i) {
        // Spreads 224 picks over 256 entries with both ends kept: 0 maps to 0, 111 to 126 and 223
        // to 255.
        const quint16 v = entries.at(i * 255 / (PaletteCount - 1));
        // Expands RGB565 by shifting only, so the brightest entry comes out as (248, 252, 248) and
        // not as full white.
        colours[i] = qRgb((v >> 11) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8);
    }
    return colours;
}

// The name written into the palette record, also used with ".pal" added. Palette::None has an
// empty name.
QString paletteName(Palette palette)
{
    switch (palette) {
    case Palette::Iron: return QStringLiteral("Iron");
    case Palette::Rainbow: return QStringLiteral("Rainbow");
    case Palette::Grey: return QStringLiteral("Grey");
    case Palette::None: return QString();
    case Palette::Glow: break;
    }
    return QStringLiteral("Pyrelle glow");
}

// Ignores case and accepts both spellings of grey. An unknown name returns false and leaves
// *palette as it was.
bool paletteOf(const QString &name, Palette *palette)
{
    const QString n = name.toLower();
    const struct { const char *name; Palette palette; } known[] = {
        {"glow", Palette::Glow}, {"iron", Palette::Iron}, {"rainbow", Palette::Rainbow},
        {"grey", Palette::Grey}, {"gray", Palette::Grey}, {"none", Palette::None}};
    for (const auto &k : known) {
        if (n == QLatin1String(k.name)) {
            *palette = k.palette;
            return true;
        }
    }
    return false;
}

// Reads texts such as "spot:10,20=Door" and appends one tool for each. It stops at the first bad
// part, sets *why and returns false; tools appended before that stay in the list. why must not be
// null.
bool parseTools(const QStringList &parts, QVector<CameraTool> *tools, QString *why)
{
    const struct { const char *name; CameraTool::Kind kind; int count; } kinds[] = {
        {"spot", CameraTool::Spot, 2}, {"box", CameraTool::Box, 4},
        {"ellipse", CameraTool::Ellipse, 4}, {"line", CameraTool::Line, 4}};
    for (const QString &part : parts) {
        const int colon = part.indexOf(QLatin1Char(':'));
        const int equals = part.indexOf(QLatin1Char('='));
        const QString kind = part.left(colon).toLower();
        const QString numbers = part.mid(colon + 1, equals < 0 ? -1 : equals - colon - 1);
        CameraTool tool;
        tool.label = equals < 0 ? QString() : part.mid(equals + 1);
        // Stays 0 for an unknown kind, which the check below rejects along with a missing colon or
        // a wrong number of values.
        int count = 0;
        for (const auto &k : kinds) {
            if (kind == QLatin1String(k.name)) {
                tool.kind = k.kind;
                count = k.count;
            }
        }
        const QStringList values = numbers.split(QLatin1Char(','));
        bool ok = colon > 0 && count > 0 && values.size() == count && tool.label.size() <= 31;
        for (const QChar c : tool.label)
            ok = ok && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        QVector<int> v;
        for (int i = 0; ok && i < values.size(); ++i) {
            // toInt resets ok for each value, so the loop condition has to stop at the first
            // failure, or a later good number would hide it. The upper limit is what a signed
            // 16-bit coordinate can hold.
            v.append(values.at(i).trimmed().toInt(&ok));
            ok = ok && v.last() >= 0 && v.last() <= 32767;
        }
        if (!ok) {
            *why = QStringLiteral("--meas wants spot:X,Y box:X1,Y1,X2,Y2 ellipse:XC,YC,RX,RY or line:X1,Y1,X2,Y2, "
                                  "each optionally =LABEL (printable ASCII, at most 31 characters)");
            return false;
        }
        // Corners may come in either order and both belong to the box: box:10,20,5,40 is kept as
        // 5, 20, 6, 21. The ellipse 50,40,10,5 is kept as 50, 40, 60, 40, 50, 45.
        if (tool.kind == CameraTool::Box) {
            // The record keeps a corner and the size.
            tool.params = {qMin(v[0], v[2]), qMin(v[1], v[3]), std::abs(v[2] - v[0]) + 1, std::abs(v[3] - v[1]) + 1};
        } else if (tool.kind == CameraTool::Ellipse) {
            // Centre, then the ends of the horizontal and the vertical half axis.
            tool.params = {v[0], v[1], v[0] + v[2], v[1], v[0], v[1] + v[3]};
        } else {
            tool.params = v;
        }
        tools->append(tool);
    }
    return true;
}

// Width and height fall back to the thermal size separately when they are not positive.
QSize visualSize(const Recipe &recipe)
{
    return {recipe.visualWidth > 0 ? recipe.visualWidth : recipe.width,
            recipe.visualHeight > 0 ? recipe.visualHeight : recipe.height};
}

QRect coveredPart(const Recipe &recipe)
{
    // Worked out here on its own, so that the reader's alignment is held
    // against a second account of the same rule.
    const QSize v = visualSize(recipe);
    double w = v.width();
    double h = w * recipe.height / recipe.width;
    // With picture-in-picture the width is the visual width divided by real2IR: 640 x 480 with a
    // factor of 2 and a 320 x 240 sensor gives 320 x 240 at (160, 120) before offsets. Otherwise
    // the largest centred part of the sensor's shape is taken: in 640 x 360 that is 480 x 360,
    // starting at column 80.
    if (recipe.pip && recipe.real2IR > 0) {
        w = v.width() / recipe.real2IR;
        h = w * recipe.height / recipe.width;
    } else if (h > v.height()) {
        h = v.height();
        w = h * recipe.width / recipe.height;
    }
    const double left = (v.width() - w) / 2 + (recipe.pip ? recipe.offsetX : 0);
    const double top = (v.height() - h) / 2 + (recipe.pip ? recipe.offsetY : 0);
    return QRect(qRound(left), qRound(top), qRound(w), qRound(h));
}

QVector<double> temperatureField(const Recipe &recipe)
{
    const int w = recipe.width;
    const int h = recipe.height;
    // The multiplier sets neighbouring seeds far apart, which matters because writeSeries counts
    // the seed up by one for each photo.
    Random random{recipe.seed * 2654435761u + 17u};
    struct Blob { double x, y, r, amp; };
    QVector<Blob> blobs;
    const int n = 3 + int(recipe.seed % 3);
    for (int i = 0; i < n; ++i) {
        const double side = qMin(w, h);
        // The values in braces are evaluated from left to right, so the order of the next() calls
        // is fixed; changing it changes the scene of every seed. The first blob is always warm,
        // while the others range from -0.3 to 0.6 and can be cold.
        blobs.append({random.next() * w, random.next() * h, side * (0.06 + 0.14 * random.next()),
                      i == 0 ? 0.8 : -0.3 + 0.9 * random.next()});
    }
    QVector<double> f(w * h);
    double lo = 1e300, hi = -1e300;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = 0.3 * (x + 0.5 * y) / (w + 0.5 * h);
            for (const Blob &b : qAsConst(blobs)) {
                const double dx = x - b.x, dy = y - b.y;
                v += b.amp * std::exp(-(dx * dx + dy * dy) / (2 * b.r * b.r));
            }
            f[y * w + x] = v;
            lo = qMin(lo, v);
            hi = qMax(hi, v);
        }
    }
    // Stretched so the field reaches both ends exactly.
    const double span = hi > lo ? hi - lo : 1.0;
    // With lo -0.1, hi 1.1 and a range of 20 to 80, a value of 0.5 becomes 20 + 60 * 0.6 / 1.2 =
    // 50. In a flat field, such as a single pixel, v - lo is 0 and everything becomes lowC.
    for (double &v : f)
        v = recipe.lowC + (recipe.highC - recipe.lowC) * (v - lo) / span;
    return f;
}

// Raises R2, which divides the signal in the Planck formula, until the hottest temperature gives a
// count of at most RawCeiling or 60 rounds are used up. The result depends on the recipe alone, so
// rawValues and fffBlock can each call it and get the same constants.
CameraConstants fittedCamera(const Recipe &recipe)
{
    CameraConstants c = recipe.camera;
    for (int i = 0; i < 60; ++i) {
        const PlanckCalibration planck(c, PlanckCalibration::fileParameters(c));
        const double top = planck.rawOf(qMax(recipe.highC, recipe.lowC));
        if (!std::isfinite(top) || top <= RawCeiling)
            break;
        c.planckR2 *= 1.25;   // a less sensitive camera, as for a hotter range
    }
    return c;
}

QVector<quint16> rawValues(const Recipe &recipe, const QVector<double> &field)
{
    const CameraConstants c = fittedCamera(recipe);
    const PlanckCalibration planck(c, PlanckCalibration::fileParameters(c));
    QVector<quint16> raw(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const double r = std::round(planck.rawOf(field.at(i)));
        // Written as a negated range test so that NaN fails it too. A count must also decode back
        // to a finite temperature; one bad pixel rejects the whole picture with an empty vector.
        if (!(r >= 0 && r <= 65535) || !std::isfinite(planck.celsius(r)))
            return QVector<quint16>();
        raw[i] = quint16(r);
    }
    return raw;
}

QByteArray fffBlock(const Recipe &recipe, const QVector<double> &field, const QVector<quint16> &raw)
{
    // Record types with their contents, in file order. Raw data and camera are always there, the
    // others depend on the recipe. The directory and the contents are both written from this list,
    // so their order agrees.
    QVector<QPair<int, QByteArray>> records;
    records.append({0x01, rawRecord(recipe, raw)});
    records.append({0x20, cameraRecord(recipe, fittedCamera(recipe), raw)});
    if (recipe.palette != Palette::None)
        records.append({0x22, paletteRecord(recipe)});
    if (recipe.visual)
        records.append({0x0e, embeddedRecord(recipe, field)});
    if (!recipe.tools.isEmpty())
        records.append({0x21, measurementRecord(recipe)});
    if (recipe.pip)
        records.append({0x2a, pipRecord(recipe)});
    if (recipe.gps)
        records.append({0x2b, gpsRecord(recipe)});

    constexpr int HeaderSize = 0x40;
    const int count = records.size();
    Record header(HeaderSize + 32 * count, recipe.bigEndian);
    std::memcpy(header.at(0), "FFF\0", 4);
    header.text(4, QStringLiteral("Pyrelle"), 16);
    header.u32(0x14, 100);
    header.u32(0x18, HeaderSize);
    header.u32(0x1c, quint32(count));
    header.u32(0x20, quint32(count + 1));
    // Offsets count from the start of the block, and the contents begin right behind the
    // directory: with three records the first is at 64 + 3 * 32 = 160, and each later one follows
    // the previous without a gap.
    quint32 offset = quint32(header.bytes.size());
    for (int i = 0; i < count; ++i) {
        const int at = HeaderSize + 32 * i;
        header.u16(at, quint16(records.at(i).first));
        header.u32(at + 4, 100);
        header.u32(at + 8, quint32(i + 1));
        header.u32(at + 12, offset);
        header.u32(at + 16, quint32(records.at(i).second.size()));
        offset += quint32(records.at(i).second.size());
    }
    QByteArray block = header.bytes;
    for (const auto &record : qAsConst(records))
        block.append(record.second);
    return block;
}

QByteArray closedFileBytes(const Recipe &recipe)
{
    if (recipe.width < 1 || recipe.height < 1 || recipe.width > MaxSide || recipe.height > MaxSide)
        return QByteArray();
    Recipe maker = recipe;
    // A recipe still at the default make gets a drone's make and model for its EXIF; a make set by
    // the caller is kept together with its model.
    if (maker.make == Recipe().make) {
        maker.make = QStringLiteral("DJI");
        maker.model = QStringLiteral("ZH20T");
    }
    const QVector<double> field = temperatureField(maker);
    try {
        const QByteArray jpeg = withExif(encode(thermalPicture(maker, field), "JPG", 90), maker);
        return jpeg.isEmpty() ? QByteArray() : withSegments(jpeg, closedSegments(maker, field));
    } catch (const std::exception &) {
        return QByteArray();
    }
}

QByteArray fileBytes(const Recipe &recipe)
{
    if (recipe.closed)
        return closedFileBytes(recipe);
    // Checked before the field is made, since its size and the divisions in it depend on both
    // sides.
    if (recipe.width < 1 || recipe.height < 1 || recipe.width > MaxSide || recipe.height > MaxSide)
        return QByteArray();
    const QVector<double> field = temperatureField(recipe);
    const QVector<quint16> raw = rawValues(recipe, field);
    if (raw.isEmpty())
        return QByteArray();
    return fileAround(recipe, field, fffBlock(recipe, field, raw));
}

// Puts the block in as given, without looking into it. The field must have the recipe's width *
// height values, and the size is not checked here. A standard exception while encoding or adding
// EXIF becomes an empty result.
QByteArray fileAround(const Recipe &recipe, const QVector<double> &field, const QByteArray &fff)
{
    try {
        const QByteArray jpeg = withExif(encode(thermalPicture(recipe, field), "JPG", 90), recipe);
        return jpeg.isEmpty() ? QByteArray() : withFlirSegments(jpeg, fff, recipe.split);
    } catch (const std::exception &) {
        return QByteArray();
    }
}

QStringList writeSeries(const QString &output, const Recipe &recipe, int count, const QDateTime &first,
                        int spreadSeconds, QString *why)
{
    // One photo with a JPEG file name is written to exactly that path; in all other cases output
    // is taken as a folder for IR_00001.jpg and so on.
    const bool single = count == 1 && (output.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
                                       || output.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive));
    QStringList paths;
    Recipe each = recipe;
    for (int i = 0; i < count; ++i) {
        // Each photo gets its own scene and time: with a spread of 60 the third one, IR_00003.jpg,
        // has seed + 2 and is taken 120 seconds after the first. The file time advances by the
        // same step from first, if that is valid.
        each.seed = recipe.seed + quint32(i);
        each.taken = recipe.taken.addSecs(qint64(i) * spreadSeconds);
        const QByteArray bytes = fileBytes(each);
        if (bytes.isEmpty()) {
            if (why)
                *why = QStringLiteral("the size or the temperature range cannot be written");
            // A failure part way returns an empty list, but the files written before it stay on
            // disk.
            return QStringList();
        }
        const QString path = single ? output
            : output + QStringLiteral("/IR_%1.jpg").arg(i + 1, 5, 10, QLatin1Char('0'));
        const QDateTime time = first.isValid() ? first.addSecs(qint64(i) * spreadSeconds) : QDateTime();
        if (!PhotoGen::writeBytes(path, bytes, time)) {
            if (why)
                *why = QStringLiteral("cannot write ") + path;
            return QStringList();
        }
        paths.append(path);
    }
    return paths;
}

} // namespace RadiometricJpeg
