#include "imagefile.h"

#include "regularfile.h"
#include "thermalpicture.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// File layout: a fixed-length picture part, then w x h samples, the palette
// and the trailer; the longer size carries 18 more bytes that mean nothing.
constexpr int PictureSize = 153657;
constexpr int SampleCount = 76800;
constexpr int PaletteSize = 512;
constexpr int TrailerSize = 26;
constexpr qint64 ShortSize = PictureSize + SampleCount + PaletteSize + TrailerSize;   // 230995
constexpr qint64 LongSize = ShortSize + 18;

bool hasPhotoSuffix(const QFileInfo &info)
{
    return info.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

QColor rgb565(quint16 v)
{
    return QColor((v >> 11) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8);
}

// The per-sample loops have no branch of their own, so the fuzzing build
// leaves them without coverage (tools/fuzz/coverage-ignore.txt).

// The rotated layout: the file stores w runs of h samples.
void rotateSamples(const uchar *stored, uchar *out, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        uchar *row = out + y * w;
        for (int x = 0; x < w; ++x)
            row[x] = stored[(w - 1 - x) * h + y];
    }
}

// The reversed layout: the grid turned by half a turn.
void reverseSamples(const uchar *stored, uchar *out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = stored[n - 1 - i];
}

void lookUpSamples(const uchar *samples, int n, const double *celsiusOf, const double *fahrenheitOf,
                   const QColor *colorOf, double *celsius, double *fahrenheit, QColor *colors)
{
    for (int i = 0; i < n; ++i) {
        const uchar v = samples[i];
        celsius[i] = celsiusOf[v];
        fahrenheit[i] = fahrenheitOf[v];
        colors[i] = colorOf[v];
    }
}

} // namespace

ImageFile::ImageFile(const QFileInfo &info, QObject *parent)
    : PhotoFile(info, hasPhotoSuffix(info) && QFileInfo(info.absoluteFilePath()).exists(), parent)
{
}

ImageFile::ImageFile(const QFileInfo &info, bool exists, QObject *parent)
    : PhotoFile(info, exists && hasPhotoSuffix(info), parent)
{
}

bool ImageFile::hasOwnSuffix(const QFileInfo &info) const
{
    return hasPhotoSuffix(info);
}

bool ImageFile::decodeFile(const QFileInfo &fresh)
{
    // Opening a pipe or a device would block or never end; only plain files are photos.
    QFile file;
    if (!RegularFile::open(file, fresh.absoluteFilePath()))
        return false;
    // One byte more than the longest photo is enough to refuse any other
    // size, and a huge file named .bmp is never read whole. resize() keeps
    // the capacity of a spare buffer.
    PixelArrays arrays = RecordKeeper::instance().takeSpare();
    arrays.raw.resize(int(LongSize + 1));
    const qint64 got = file.read(arrays.raw.data(), arrays.raw.size());
    file.close();
    arrays.raw.resize(int(qMax<qint64>(got, 0)));
    return decodeInto(arrays);
}

bool ImageFile::loadBytes(const QByteArray &bytes)
{
    if (m_decoded)
        return true;
    // Copied into the spare buffer rather than shared, so that the caller's
    // buffer stays its own and the record's goes back to the keeper unshared.
    PixelArrays arrays = RecordKeeper::instance().takeSpare();
    arrays.raw.resize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(arrays.raw.data(), bytes.constData(), size_t(bytes.size()));
    return decodeInto(arrays);
}

// arrays.raw holds the whole file as read; the other arrays of the set are
// spare memory that the decode may use. What it leaves goes back to the keeper.
bool ImageFile::decodeInto(PixelArrays &arrays)
{
    m_data.raw.swap(arrays.raw);
    const qint64 size = m_data.raw.size();
    const bool ok = (size == ShortSize || size == LongSize) && decode(arrays);
    RecordKeeper::instance().giveSpare(std::move(arrays));
    if (!ok)
        return false;
    decoded();
    return true;
}

bool ImageFile::decode(PixelArrays &arrays)
{
    const uchar *bytes = reinterpret_cast<const uchar *>(m_data.raw.constData());
    const qint32 w = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 h = qFromLittleEndian<qint32>(bytes + 22);
    // Any other w x h would put the thermal block outside the file.
    if (w <= 0 || h <= 0 || qint64(w) * h != SampleCount)
        return false;

    const int p = PictureSize + SampleCount;
    const uchar *trailer = bytes + p + PaletteSize;
    m_data.width = w;
    m_data.height = h;
    // An undecoded record holds no per-pixel arrays, so taking the spare
    // ones loses nothing.
    m_data.rawSamples.swap(arrays.rawSamples);
    m_data.rawSamples.resize(SampleCount);
    std::memcpy(m_data.rawSamples.data(), bytes + PictureSize, SampleCount);
    m_data.rawPalette = m_data.raw.mid(p, PaletteSize);
    m_data.unitFlag = trailer[0];
    m_data.highTemp = qFromLittleEndian<qint16>(trailer + 1);
    m_data.lowTemp = qFromLittleEndian<qint16>(trailer + 3);
    m_data.highSample = trailer[5];
    m_data.lowSample = trailer[6];
    m_data.centerTemp = qFromLittleEndian<qint16>(trailer + 7);
    m_data.emissivity = trailer[9];
    m_data.modelCode = trailer[10];

    decodeMarkers(trailer);
    decodeSamples(m_data.modelCode, arrays);

    m_data.palette.reserve(PaletteSize);
    m_data.palette.resize(PaletteSize);
    m_data.paletteColors.reserve(256);
    m_data.paletteColors.resize(256);
    const uchar *stored = bytes + p;
    for (int k = 0; k < 256; ++k) {
        const int from = 2 * (255 - k);
        m_data.palette[2 * k] = char(stored[from]);
        m_data.palette[2 * k + 1] = char(stored[from + 1]);
        m_data.paletteColors[k] = rgb565(qFromLittleEndian<quint16>(stored + from));
    }

    if (m_unit == -1)
        m_unit = m_data.unitFlag;
    setUnitText();
    return true;
}

void ImageFile::decodeMarkers(const uchar *trailer)
{
    const qint32 w = m_data.width;
    const qint32 h = m_data.height;
    qint32 a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = qFromLittleEndian<quint16>(trailer + 14 + 4 * i);
        b[i] = qFromLittleEndian<quint16>(trailer + 16 + 4 * i);
    }
    switch (m_data.modelCode) {
    case 1:
    case 6:
        // The rotated cameras count marker 3 from the other side.
        m_data.spot1X = w - b[0] - 1;
        m_data.spot1Y = a[0] - 1;
        m_data.spot2X = w - b[1] - 1;
        m_data.spot2Y = a[1] - 1;
        m_data.spot3X = b[2] - 1;
        m_data.spot3Y = a[2] - 1;
        break;
    case 5:
    case 9:
        m_data.spot1X = w - a[0] - 1;
        m_data.spot1Y = h - b[0] - 1;
        m_data.spot2X = w - a[1] - 1;
        m_data.spot2Y = h - b[1] - 1;
        m_data.spot3X = w - a[2] - 1;
        m_data.spot3Y = h - b[2] - 1;
        break;
    default:
        break;
    }
}

// Every per-sample value depends only on the sample byte, so it is worked
// out once per byte value and the arrays are filled by lookup.
void ImageFile::decodeSamples(int modelCode, PixelArrays &arrays)
{
    const bool rotated = modelCode == 1 || modelCode == 6;
    const bool reversed = modelCode == 5 || modelCode == 9;
    if (!rotated && !reversed)
        return;
    m_data.samples.swap(arrays.samples);
    m_data.celsius.swap(arrays.celsius);
    m_data.fahrenheit.swap(arrays.fahrenheit);
    m_data.pixelColors.swap(arrays.pixelColors);

    const int w = m_data.width;
    const int h = m_data.height;
    const int n = w * h;
    const uchar *s = reinterpret_cast<const uchar *>(m_data.rawSamples.constData());

    // reserve() first: resize() alone rounds a growing vector up to the next
    // power of two, which costs half again in memory and page faults.
    m_data.samples.reserve(n);
    m_data.samples.resize(n);
    uchar *out = reinterpret_cast<uchar *>(m_data.samples.data());
    if (rotated)
        rotateSamples(s, out, w, h);
    else
        reverseSamples(s, out, n);

    double celsius[256];
    double fahrenheit[256];
    QColor colors[256];
    const uchar *palette = reinterpret_cast<const uchar *>(m_data.rawPalette.constData());
    for (int v = 0; v < 256; ++v) {
        const double c = ThermalPicture::celsiusOfSample(&m_data, v);
        celsius[v] = c;
        fahrenheit[v] = c * 1.8 + 32;
        colors[v] = rgb565(qFromLittleEndian<quint16>(palette + 2 * v));
    }

    m_data.celsius.reserve(n);
    m_data.celsius.resize(n);
    m_data.fahrenheit.reserve(n);
    m_data.fahrenheit.resize(n);
    m_data.pixelColors.reserve(n);
    m_data.pixelColors.resize(n);
    lookUpSamples(out, n, celsius, fahrenheit, colors, m_data.celsius.data(), m_data.fahrenheit.data(),
                  m_data.pixelColors.data());
}
