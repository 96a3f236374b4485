/*
 * Builds synthetic thermal photos in memory and writes them to disk, singly, as a numbered series
 * or as a fixed set of samples. A PhotoSpec drives it: sceneGrid turns it into one byte per pixel,
 * and photoBytes uses that grid twice, coloured through the palette for the visible BMP and
 * reordered by camera model for the thermal block. A grid already stored in the spec is used as it
 * is, which lets callers work out markers and centre temperature from the same samples that reach
 * the file. Because samples and markers are laid out by model code, that code must be set before
 * markers are placed. Failures come back as false or an empty list.
 */
#include "photogen.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace PhotoGen {

namespace {

constexpr int SampleCount = Width * Height;
constexpr int ExtraSize = LongSize - ShortSize;

// Packs a colour into 5 bits of red, 6 of green and 5 of blue. Clamping comes first, since a value
// above 255 would spill into the neighbouring field. For (255, 160, 0) the parts are 31, 40 and 0,
// which gives 0xFD00.
quint16 rgb565(int r, int g, int b)
{
    r = qBound(0, r, 255);
    g = qBound(0, g, 255);
    b = qBound(0, b, 255);
    return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Linear interpolation through colour stops spread evenly over 0..255.
QVector<quint16> gradient(const QVector<QColor> &stops)
{
    QVector<quint16> entries(256);
    // At least two stops are needed, as the palettes below have; with one there would be no
    // segment to interpolate in.
    const int segments = stops.size() - 1;
    for (int i = 0; i < 256; ++i) {
        const double pos = i / 255.0 * segments;
        // The last entry needs the limit. With seven stops there are six segments, and i = 255
        // gives pos 6; k is held at 5, so t is 1 and the result is exactly the last stop, while k
        // = 6 would make k + 1 run past the end.
        const int k = qMin(int(pos), segments - 1);
        const double t = pos - k;
        const QColor &a = stops.at(k);
        const QColor &b = stops.at(k + 1);
        entries[i] = rgb565(qRound(a.red() + (b.red() - a.red()) * t),
                            qRound(a.green() + (b.green() - a.green()) * t),
                            qRound(a.blue() + (b.blue() - a.blue()) * t));
    }
    return entries;
}

// Fixes the byte order whatever the host uses, and accepts unaligned targets, which the odd
// offsets in the trailer require.
void putLe16(char *p, quint16 v) { qToLittleEndian<quint16>(v, p); }
void putLe32(char *p, quint32 v) { qToLittleEndian<quint32>(v, p); }

// The picture part: a 16-bit BMP with no bit-fields, which readers take as
// X1R5G5B5, padded with three zero bytes to the camera's fixed length.
void writePicture(char *out, const QByteArray &grid, const QVector<quint16> &entries, int fileSize)
{
    out[0] = 'B';
    out[1] = 'M';
    // The whole file, thermal block included, so that strict readers accept it.
    putLe32(out + 2, quint32(fileSize));
    // The pixels start after 54 bytes: 14 for the file header and 40 for the info header, whose
    // own size goes in next.
    putLe32(out + 10, 54);
    putLe32(out + 14, 40);
    putLe32(out + 18, Width);
    // A positive height tells readers that the bottom row comes first, which the loop below has to
    // match.
    putLe32(out + 22, Height);
    putLe16(out + 26, 1);
    putLe16(out + 28, 16);
    // Zero stands for uncompressed data without colour masks; at 16 bits per pixel that implies
    // five bits per channel, hence the conversion below.
    putLe32(out + 30, 0);
    // Rows must fill whole groups of four bytes in a BMP. At 320 pixels a row takes 640 bytes and
    // needs no padding; another width might.
    putLe32(out + 34, Width * Height * 2);
    putLe32(out + 38, 2835);
    putLe32(out + 42, 2835);

    quint16 x555[256];
    for (int i = 0; i < 256; ++i) {
        const quint16 v = entries.at(i);
        // Moves red down one place and drops the lowest green bit to get from 5-6-5 to 5-5-5:
        // 0xFD00 has red 31, green 40 and blue 0 and becomes 0x7E80 with green 20.
        x555[i] = quint16((((v >> 11) & 31) << 10) | ((((v >> 5) & 63) >> 1) << 5) | (v & 31));
    }
    const uchar *g = reinterpret_cast<const uchar *>(grid.constData());
    char *pixels = out + 54;
    for (int row = 0; row < Height; ++row) {
        // Rows are stored bottom-up.
        const uchar *src = g + (Height - 1 - row) * Width;
        char *dst = pixels + row * Width * 2;
        for (int x = 0; x < Width; ++x)
            putLe16(dst + 2 * x, x555[src[x]]);
    }
}

} // namespace

QVector<quint16> paletteEntries(Palette palette)
{
    switch (palette) {
    case Palette::Rainbow:
        return gradient({QColor(0, 0, 96), QColor(0, 0, 255), QColor(0, 255, 255),
                         QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0),
                         QColor(255, 255, 255)});
    case Palette::Grey:
        return gradient({QColor(0, 0, 0), QColor(255, 255, 255)});
    // Iron leaves the switch and uses the return below, which also covers a value outside the
    // enumeration.
    case Palette::Iron:
        break;
    }
    return gradient({QColor(0, 0, 0), QColor(32, 0, 128), QColor(160, 0, 160),
                     QColor(224, 64, 32), QColor(255, 160, 0), QColor(255, 224, 64),
                     QColor(255, 255, 255)});
}

PhotoSpec wallScene()
{
    PhotoSpec recipe;
    // With 0 to 25.5 degrees spread over samples 0 to 255, a sample is its own temperature in
    // tenths: 185 is 18.5 degrees.
    recipe.lowTemp = 0;
    recipe.highTemp = 255;
    recipe.lowSample = 0;
    recipe.highSample = 255;
    recipe.grid.resize(SampleCount);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double r = std::hypot(double(x), double(y));
            // r is the distance from the top left corner in pixels. At r = 0 the sample is 185 -
            // 62 = 123, at r = 70 it is 162, and far away it settles at 185, so the values fit a
            // byte without clamping.
            recipe.grid[y * Width + x] = char(qRound(185.0 - 62.0 * std::exp(-r / 70.0)));
        }
    }
    // No conversion is needed, because samples equal tenths here. The centre is 200 pixels from
    // the corner, which gives 181, or 18.1 degrees.
    recipe.centerTemp = qint16(uchar(recipe.grid.at(Height / 2 * Width + Width / 2)));
    return recipe;
}

QByteArray sceneGrid(const PhotoSpec &recipe)
{
    // A full-size grid wins over seed and spots. One of another size, the empty default included,
    // is ignored and a scene is generated.
    if (recipe.grid.size() == SampleCount)
        return recipe.grid;

    // The random draws depend on the seed and on their order, so adding or moving a draw changes
    // the scenes that existing seeds give.
    QRandomGenerator rng(recipe.seed);
    auto uniform = [&rng](double lo, double hi) { return lo + rng.generateDouble() * (hi - lo); };

    // Smooth background: a tilt plus two slow waves, kept in the lower middle
    // of the range so that spots stand out both ways.
    const double base = uniform(70, 120);
    // The tilt adds at most 15 either way at the edges along each axis, and each wave at most 20.
    // With a base of 70 to 120, the background therefore stays between 0 and 190.
    const double tiltX = uniform(-30, 30) / Width;
    const double tiltY = uniform(-30, 30) / Height;
    const double f1 = uniform(0.01, 0.03), p1 = uniform(0, 6.28), a1 = uniform(8, 20);
    const double f2 = uniform(0.01, 0.03), p2 = uniform(0, 6.28), a2 = uniform(8, 20);

    QVector<Spot> spots;
    // The upper bounds are exclusive, which gives two to four warm spots and one or two cold ones.
    const int warm = rng.bounded(2, 5);
    const int cold = rng.bounded(1, 3);
    for (int i = 0; i < warm + cold; ++i) {
        Spot s;
        s.center = QPoint(rng.bounded(Width), rng.bounded(Height));
        s.radius = rng.bounded(12, 50);
        // Warm spots come first in the list, with samples from 190 to 255; cold ones take 0 to 39.
        s.sample = i < warm ? rng.bounded(190, 256) : rng.bounded(0, 40);
        spots.append(s);
    }
    // The recipe's spots go last, so where they overlap random ones they have the final say.
    spots += recipe.spots;

    QVector<double> field(SampleCount);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            field[y * Width + x] = base + tiltX * (x - Width / 2) + tiltY * (y - Height / 2)
                    + a1 * std::sin(f1 * x + p1) + a2 * std::cos(f2 * y + p2);
    }
    for (const Spot &s : spots) {
        // A radius of zero would divide by zero in the falloff, so the smallest one used is 1.
        const int r = qMax(1, s.radius);
        const double r2 = double(r) * r;
        // Beyond three radii the Gaussian falloff no longer shows in 8 bits.
        const int x0 = qMax(0, s.center.x() - 3 * r), x1 = qMin(Width - 1, s.center.x() + 3 * r);
        // Clipping keeps the loops inside the grid. For a spot wholly off the picture the lower
        // limit exceeds the upper one and the loops do not run.
        const int y0 = qMax(0, s.center.y() - 3 * r), y1 = qMin(Height - 1, s.center.y() + 3 * r);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double dx = x - s.center.x(), dy = y - s.center.y();
                double &v = field[y * Width + x];
                // Blends towards the spot's sample instead of adding to the field, so overlapping
                // spots do not pile up. At the centre the weight is 1 and the value becomes the
                // sample itself; one radius away it is 0.37, which takes a background of 100 with
                // a sample of 220 to about 144.
                v += (s.sample - v) * std::exp(-(dx * dx + dy * dy) / r2);
            }
        }
    }

    QByteArray grid(SampleCount, Qt::Uninitialized);
    // Clamping must come before the narrowing to char, which would turn 260 into 4.
    for (int i = 0; i < SampleCount; ++i)
        grid[i] = char(qBound(0, int(std::lround(field.at(i))), 255));
    return grid;
}

// Puts samples into the order the given model stores them in; decodedGrid undoes it for the same
// code, so the two switches must change together. A grid of the wrong size gives an empty array.
QByteArray storedSamples(const QByteArray &grid, int modelCode)
{
    if (grid.size() != SampleCount)
        return QByteArray();
    QByteArray stored(SampleCount, Qt::Uninitialized);
    const char *g = grid.constData();
    char *s = stored.data();
    switch (modelCode) {
    case 1:
    case 6:
        // The picture is stored a quarter turn anticlockwise, as 320 rows of 240 samples. The top
        // right pixel (319, 0) goes to index 0 and the top left one (0, 0) to 319 * 240 = 76560.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                s[(Width - 1 - x) * Height + y] = g[y * Width + x];
        break;
    case 5:
    case 9:
        // Reversing the whole array turns the picture by 180 degrees: index i moves to 76799 - i.
        std::reverse_copy(g, g + SampleCount, s);
        break;
    default:
        std::copy(g, g + SampleCount, s);
        break;
    }
    return stored;
}

QByteArray decodedGrid(const QByteArray &stored, int modelCode)
{
    if (stored.size() != SampleCount)
        return QByteArray();
    QByteArray grid(SampleCount, Qt::Uninitialized);
    const char *s = stored.constData();
    char *g = grid.data();
    switch (modelCode) {
    case 1:
    case 6:
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                g[y * Width + x] = s[(Width - 1 - x) * Height + y];
        break;
    case 5:
    case 9:
        std::reverse_copy(s, s + SampleCount, g);
        break;
    default:
        std::copy(s, s + SampleCount, g);
        break;
    }
    return grid;
}

// Gives the coordinate pair a model stores for a picture position. Markers are numbered from 1.
// The position must lie inside the picture, because a negative result would wrap in the unsigned
// type.
QPair<quint16, quint16> storedMarker(int modelCode, int marker, const QPoint &pos)
{
    switch (modelCode) {
    case 1:
    case 6:
        // For these models the pair starts with y, and the third marker's x is not mirrored. At
        // (160, 120) marker 3 becomes (121, 161), but markers 1 and 2 become (121, 159).
        if (marker == 3)
            return {quint16(pos.y() + 1), quint16(pos.x() + 1)};
        return {quint16(pos.y() + 1), quint16(Width - 1 - pos.x())};
    case 5:
    case 9:
        return {quint16(Width - 1 - pos.x()), quint16(Height - 1 - pos.y())};
    default:
        return {quint16(pos.x()), quint16(pos.y())};
    }
}

// Draws a straight line through the low and the high point and extends it beyond them. With
// temperatures -50 and 380 at samples 0 and 255, sample 51 is a fifth of the way: -50 + 86 = 36
// tenths, or 3.6 degrees. Equal samples would divide by zero, so they give the high temperature.
double celsiusOf(const PhotoSpec &recipe, int sample)
{
    if (recipe.highSample == recipe.lowSample)
        return recipe.highTemp / 10.0;
    const double t = double(sample - recipe.lowSample) / (recipe.highSample - recipe.lowSample);
    return (recipe.lowTemp + (recipe.highTemp - recipe.lowTemp) * t) / 10.0;
}

// The order of the blocks is the file format: picture, samples in the model's order, palette,
// trailer and, for the long size, zero bytes at the end. Picture and samples come from the same
// grid, so colours and temperatures agree.
QByteArray photoBytes(const PhotoSpec &recipe)
{
    const QByteArray grid = sceneGrid(recipe);
    const QVector<quint16> entries = paletteEntries(recipe.palette);
    const int size = recipe.longSize ? LongSize : ShortSize;

    QByteArray picture(PictureSize, '\0');
    writePicture(picture.data(), grid, entries, size);

    char palette[512];
    for (int i = 0; i < 256; ++i)
        putLe16(palette + 2 * i, entries.at(i));

    // Zero filling gives a defined value to the bytes that are not set below, 11 to 13.
    char trailer[26] = {};
    trailer[0] = char(recipe.unitFlag);
    // The cast keeps the bit pattern of a negative temperature: -50 is written as CE FF.
    putLe16(trailer + 1, quint16(recipe.highTemp));
    putLe16(trailer + 3, quint16(recipe.lowTemp));
    trailer[5] = char(recipe.highSample);
    trailer[6] = char(recipe.lowSample);
    putLe16(trailer + 7, quint16(recipe.centerTemp));
    trailer[9] = char(recipe.emissivity);
    trailer[10] = char(recipe.modelCode & 0xff);
    // Six 16-bit values from offset 14 end exactly at byte 26, the end of the trailer.
    for (int i = 0; i < 6; ++i)
        putLe16(trailer + 14 + 2 * i, recipe.markers[i]);

    QByteArray bytes;
    bytes.reserve(size);
    bytes.append(picture);
    bytes.append(storedSamples(grid, recipe.modelCode));
    bytes.append(palette, sizeof(palette));
    bytes.append(trailer, sizeof(trailer));
    if (recipe.longSize)
        bytes.append(ExtraSize, '\0');
    Q_ASSERT(bytes.size() == size);
    return bytes;
}

bool writeBytes(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    // Buffered data must reach the file before the time is set; written later, on closing, it
    // would move the modification time to the present again.
    file.flush();
    // Linux offers no way to set the birth time; writing files in the order
    // they should be listed makes it agree with the modification time.
    if (time.isValid())
        file.setFileTime(time, QFileDevice::FileModificationTime);
    return true;
}

bool writePhoto(const QString &path, const PhotoSpec &recipe, const QDateTime &time)
{
    return writeBytes(path, photoBytes(recipe), time);
}

// Folders form a binary tree in which k sits below (k - 1) / 2 and 0 is the top folder itself,
// with an empty name. So 1 gives f01, 2 gives f02, 3 gives f01/f03 and 7 gives f01/f03/f07; the
// depth grows slowly even for thousands of folders.
QString nestedFolder(int k)
{
    if (k <= 0)
        return QString();
    const QString parent = nestedFolder((k - 1) / 2);
    const QString name = QStringLiteral("f%1").arg(k, 2, 10, QLatin1Char('0'));
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

QStringList writeSeries(const QString &dir, const PhotoSpec &base, int count, int folders,
                        const QDateTime &first, int spreadSeconds, bool varyScene)
{
    // Guards the remainder below against a division by zero.
    folders = qMax(1, folders);
    QStringList paths;
    paths.reserve(count);
    PhotoSpec recipe = base;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        // Without varyScene the bytes are built once, for the first photo, and reused, which saves
        // generating a scene per file.
        if (varyScene || bytes.isEmpty()) {
            recipe.seed = base.seed + quint32(i);
            bytes = photoBytes(recipe);
        }
        // Photos are dealt out in turn: with three folders, photos 0, 3 and 6 land in the top one.
        // The number in the name runs through the whole series, so names do not repeat between
        // folders.
        const QString folder = nestedFolder(i % folders);
        const QString name = QStringLiteral("IMG_%1.bmp").arg(i + 1, 5, 10, QLatin1Char('0'));
        const QString path = folder.isEmpty() ? dir + QLatin1Char('/') + name
                                              : dir + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        const QDateTime time = first.isValid() ? first.addSecs(qint64(i) * spreadSeconds) : QDateTime();
        // A failure gives up the series and returns an empty list, though photos written before it
        // stay on disk.
        if (!writeBytes(path, bytes, time))
            return QStringList();
        paths.append(path);
    }
    return paths;
}

namespace {

struct Sample
{
    const char *folder;
    int modelCode;
    quint8 unitFlag;
    Palette palette;
    bool longSize;
    qint16 high;
    qint16 low;
};

// Markers on the hottest and the coldest sample and on the centre, which is
// where a camera user would expect them.
void placeMarkers(PhotoSpec &recipe, const QByteArray &grid)
{
    // Both searches start at index 0 and use strict comparisons, so the first of several equal
    // samples gets the marker.
    int hot = 0, cold = 0;
    for (int i = 1; i < grid.size(); ++i) {
        if (uchar(grid.at(i)) > uchar(grid.at(hot)))
            hot = i;
        if (uchar(grid.at(i)) < uchar(grid.at(cold)))
            cold = i;
    }
    const QPoint points[3] = {QPoint(hot % Width, hot / Width), QPoint(cold % Width, cold / Width),
                              QPoint(Width / 2, Height / 2)};
    // The recipe's model code must be set by now, since storedMarker depends on it. It counts
    // markers from 1, hence m + 1, and the pairs fill the six slots in order.
    for (int m = 0; m < 3; ++m) {
        const QPair<quint16, quint16> pair = storedMarker(recipe.modelCode, m + 1, points[m]);
        recipe.markers[2 * m] = pair.first;
        recipe.markers[2 * m + 1] = pair.second;
    }
    const int centre = uchar(grid.at(Height / 2 * Width + Width / 2));
    recipe.centerTemp = qint16(std::lround(celsiusOf(recipe, centre) * 10));
}

} // namespace

QStringList writeSampleFolder(const QString &dir)
{
    // Kitchen, roof and switchboard scenes as a camera user would collect
    // them; the last two come from a camera model we cannot decode.
    static const Sample samples[] = {
        {"", 1, 0, Palette::Iron, false, 650, 180},
        {"", 5, 0, Palette::Rainbow, false, 420, 150},
        {"", 6, 1, Palette::Iron, true, 900, 210},
        {"", 9, 0, Palette::Grey, false, 380, -50},
        {"", 1, 1, Palette::Rainbow, true, 1200, 200},
        {"", 6, 0, Palette::Iron, false, 480, 190},
        {"", 5, 1, Palette::Iron, false, 300, -150},
        {"", 9, 0, Palette::Rainbow, true, 560, 220},
        {"Roof", 1, 0, Palette::Iron, false, 250, -80},
        {"Roof", 5, 0, Palette::Iron, false, 220, -120},
        {"Roof", 6, 1, Palette::Grey, false, 180, -200},
        {"Roof", 9, 0, Palette::Rainbow, false, 260, -60},
        {"Roof/North side", 1, 0, Palette::Iron, true, 200, -100},
        {"Roof/North side", 9, 1, Palette::Iron, false, 210, -90},
        {"Roof/North side", 6, 0, Palette::Rainbow, false, 190, -140},
        {"Switchboard", 1, 0, Palette::Iron, false, 950, 240},
        {"Switchboard", 5, 1, Palette::Rainbow, false, 1100, 230},
        {"Switchboard", 6, 0, Palette::Iron, true, 780, 250},
        {"Switchboard", 9, 0, Palette::Iron, false, 860, 210},
        {"Switchboard/Cabinet 2", 1, 1, Palette::Grey, false, 720, 260},
        {"Switchboard/Cabinet 2", 5, 0, Palette::Iron, false, 690, 250},
        {"Switchboard/Cabinet 2", 9, 0, Palette::Rainbow, true, 1500, 270},
        {"Heating", 6, 0, Palette::Iron, false, 700, 180},
        {"Heating", 1, 1, Palette::Rainbow, false, 650, 170},
        {"Heating", 5, 0, Palette::Iron, false, 620, 160},
        {"Heating", 9, 1, Palette::Iron, false, 580, 150},
        {"", 1, 0, Palette::Iron, false, 400, 210},
        {"", 6, 1, Palette::Rainbow, false, 520, 200},
        {"Other camera", 3, 0, Palette::Iron, false, 500, 200},
        {"Other camera", 42, 1, Palette::Rainbow, true, 450, 190},
    };
    const int count = int(sizeof(samples) / sizeof(samples[0]));

    QStringList paths;
    // Oldest first, so that birth times come out in the same order as the
    // modification times; some hours and days apart.
    QDateTime time = QDateTime::currentDateTimeUtc().addDays(-count);
    for (int i = 0; i < count; ++i) {
        const Sample &s = samples[i];
        PhotoSpec recipe;
        recipe.modelCode = s.modelCode;
        recipe.unitFlag = s.unitFlag;
        recipe.palette = s.palette;
        recipe.longSize = s.longSize;
        recipe.highTemp = s.high;
        recipe.lowTemp = s.low;
        recipe.emissivity = quint8(90 + i % 9);
        recipe.seed = quint32(1000 + 7 * i);
        // Storing the grid makes writePhoto reuse it, so the markers point at the samples that end
        // up in the file.
        recipe.grid = sceneGrid(recipe);
        placeMarkers(recipe, recipe.grid);

        const QString folder = QString::fromUtf8(s.folder);
        const QString name = QStringLiteral("IR_%1.bmp").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString path = dir + QLatin1Char('/') + (folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
        if (!writePhoto(path, recipe, time))
            return QStringList();
        paths.append(path);
        // The gaps run from 5 to 34 hours: 5 after the first photo, 12 after the second. Over the
        // 30 rows they add up to 585 hours, under 25 days, so a start 30 days back keeps the times
        // in the past.
        time = time.addSecs(3600 * (5 + (i * 7) % 30));
    }
    return paths;
}

bool writeOptionsFile(const QString &path, const QString &preDir)
{
    QFile file(path);
    // The folder has to exist before the file can be opened, so mkpath comes first; if it fails,
    // the file is not touched.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("options"));
    xml.writeTextElement(QStringLiteral("Geometry"), QString());
    xml.writeTextElement(QStringLiteral("State"), QString());
    xml.writeTextElement(QStringLiteral("Language"), QString());
    xml.writeTextElement(QStringLiteral("ShapeColor"), QStringLiteral("#ff0000"));
    xml.writeTextElement(QStringLiteral("PreDir"), preDir);
    xml.writeTextElement(QStringLiteral("PreExportDir"), QString());
    xml.writeEndElement();
    xml.writeEndDocument();
    // hasError reports writes the stream writer saw fail, and flush pushes out what the file still
    // buffers, so a full disk can show up at either step.
    return !xml.hasError() && file.flush();
}

} // namespace PhotoGen
