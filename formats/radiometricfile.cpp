#include "radiometricfile.h"

#include "closedthermal.h"
#include "colourpalette.h"
#include "exifreader.h"
#include "fffreader.h"
#include "planckcalibration.h"
#include "recordkeeper.h"

#include <QFile>

#include "regularfile.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The 256 colours by sample value: the file's palette stretched over them, or iron.
QVector<QRgb> sampleColours(const QVector<QRgb> &filePalette)
{
    QVector<QRgb> colours(256);
    const int n = filePalette.size();
    for (int s = 0; s < 256; ++s)
        colours[s] = n >= 2 ? filePalette.at((s * (n - 1) + 127) / 255)
                             : ColourPalette::colour(ColourPalette::Iron, s);
    return colours;
}

quint16 rgb565(QRgb c)
{
    return quint16(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
}

qint16 tenths(double celsius)
{
    if (!std::isfinite(celsius))
        return 0;
    return qint16(qBound(-32768.0, std::round(celsius * 10), 32767.0));
}

// Fills the common record from the FFF content: temperatures through a
// lookup over the raw range (each distinct raw value is worked out once),
// samples spreading the raw values that have a temperature over 0..255.
void fillRecord(FffContent &fff, ImageFileData &d)
{
    const int w = fff.width;
    const int h = fff.height;
    const int n = w * h;
    RadiometricData &rd = d.radiometric;
    rd.rawValues.swap(fff.raw);
    rd.camera = fff.camera;
    rd.cameraModel = fff.model;
    rd.lens = fff.lens;
    rd.cameraSerial = fff.serial;
    rd.visualPicture = fff.visual;
    rd.cameraPalette = fff.palette.size() >= 2;
    rd.paletteName = fff.paletteName;
    rd.pip = fff.pip;
    rd.cameraTools = fff.tools;
    rd.direction = fff.direction;
    d.width = w;
    d.height = h;
    d.unitFlag = 0;
    d.modelCode = 0;
    d.emissivity = quint8(qBound(0L, std::lround(fff.camera.emissivity * 100), 255L));

    const quint16 *raw = rd.rawValues.constData();
    // Which raw values occur, in one pass over the pixels: the ends of the
    // raw range, and of the part with temperatures, are then found over the
    // 65,536 possible values rather than over the pixels again.
    std::vector<uchar> seen(65536, 0);
    for (int i = 0; i < n; ++i)
        seen[raw[i]] = 1;
    int rmin = 0, rmax = 0;
    if (n > 0) {
        while (!seen[size_t(rmin)])
            ++rmin;
        rmax = 65535;
        while (!seen[size_t(rmax)])
            --rmax;
    }
    const PlanckCalibration planck(fff.camera, PlanckCalibration::fileParameters(fff.camera));
    const int span = rmax - rmin + 1;
    QVector<double> lut(span);
    int lo = -1, hi = -1;
    for (int r = rmin; r <= rmax; ++r) {
        const double c = planck.celsius(r);
        lut[r - rmin] = c;
        if (seen[size_t(r)] && std::isfinite(c)) {
            if (lo < 0)
                lo = r;
            hi = r;
        }
    }
    rd.rawLow = quint16(qMax(lo, 0));
    rd.rawHigh = quint16(qMax(hi, 0));

    QVector<uchar> sampleOf(span, 0);
    for (int r = rmin; r <= rmax; ++r) {
        if (lo < 0 || !std::isfinite(lut[r - rmin]))
            continue;
        sampleOf[r - rmin] = hi == lo ? 128 : uchar(qBound(0, ((r - lo) * 255 + (hi - lo) / 2) / (hi - lo), 255));
    }
    rd.sampleCelsius.resize(256);
    for (int s = 0; s < 256; ++s)
        rd.sampleCelsius[s] = lo < 0 ? std::nan("") : planck.celsius(lo + (hi - lo) * s / 255.0);

    const QVector<QRgb> colours = sampleColours(fff.palette);
    d.rawPalette.resize(512);
    d.palette.resize(512);
    d.paletteColors.resize(256);
    for (int s = 0; s < 256; ++s) {
        const quint16 v = rgb565(colours[s]);
        d.rawPalette[2 * s] = char(v & 0xFF);
        d.rawPalette[2 * s + 1] = char(v >> 8);
        d.palette[2 * (255 - s)] = char(v & 0xFF);
        d.palette[2 * (255 - s) + 1] = char(v >> 8);
        d.paletteColors[255 - s] = QColor(colours[s]);
    }

    // No per-pixel colours: every pixel shows its sample's palette colour,
    // which the picture looks up itself (a 16-byte QColor a pixel cost more
    // than all the temperatures).
    d.pixelColors = QVector<QColor>();
    d.samples.resize(n);
    d.celsius.resize(n);
    d.fahrenheit.resize(n);
    uchar *samples = reinterpret_cast<uchar *>(d.samples.data());
    double *celsius = d.celsius.data();
    double *fahrenheit = d.fahrenheit.data();
    // Read-only pointers: a QVector's operator[] checks for sharing at every pixel.
    const double *celsiusOf = lut.constData();
    const uchar *sampleOfRaw = sampleOf.constData();
    for (int i = 0; i < n; ++i) {
        const int k = raw[i] - rmin;
        const double c = celsiusOf[k];
        celsius[i] = c;
        fahrenheit[i] = c * 1.8 + 32;
        samples[i] = sampleOfRaw[k];
    }

    d.highSample = 255;
    d.lowSample = 0;
    d.highTemp = lo < 0 ? 0 : tenths(lut[hi - rmin]);
    d.lowTemp = lo < 0 ? 0 : tenths(lut[lo - rmin]);
    d.centerTemp = tenths(celsius[(h / 2) * w + w / 2]);
}

} // namespace

RadiometricFile::RadiometricFile(const QFileInfo &info, QObject *parent)
    : PhotoFile(info, hasJpegSuffix(info) && QFileInfo(info.absoluteFilePath()).exists(), parent)
{
}

RadiometricFile::RadiometricFile(const QFileInfo &info, bool exists, QObject *parent)
    : PhotoFile(info, exists && hasJpegSuffix(info), parent)
{
}

bool RadiometricFile::hasJpegSuffix(const QFileInfo &info)
{
    const QString suffix = info.suffix();
    return suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

bool RadiometricFile::sniff(const QFileInfo &info)
{
    return classify(info) == Radiometric;
}

RadiometricFile::Kind RadiometricFile::classify(const QFileInfo &info, QString *maker)
{
    // A pipe or a device would block or never end; only plain files are photos.
    if (!info.isFile())
        return Other;
    QFile file;
    if (!RegularFile::open(file, info.filePath()))
        return Other;
    // Cameras put the FLIR segment right after a short EXIF record: the first
    // few kilobytes usually tell, and only a long EXIF record needs the rest.
    char head[SniffSize];
    qint64 got = file.read(head, FirstRead);
    if (got > 0 && FffReader::looksRadiometric(head, got))
        return Radiometric;
    if (got == FirstRead) {
        const qint64 more = file.read(head + got, SniffSize - got);
        if (more > 0) {
            got += more;
            if (FffReader::looksRadiometric(head, got))
                return Radiometric;
        }
    }
    // Not ours to read: a maker's closed thermal photo is told from the
    // bytes already here, anything else is no photo.
    const QString closedMaker = got > 0 ? ClosedThermal::maker(head, got) : QString();
    if (closedMaker.isEmpty())
        return Other;
    if (maker)
        *maker = closedMaker;
    return Closed;
}

bool RadiometricFile::decodeFile(const QFileInfo &fresh)
{
    if (!fresh.isFile() || fresh.size() > MaxFileSize)
        return false;
    QFile file;
    if (!RegularFile::open(file, fresh.absoluteFilePath()))
        return false;
    // A buffer of the size found, and one byte more to see a file that
    // grew meanwhile: reading with a limit alone would allocate the limit.
    QByteArray bytes(int(fresh.size()) + 1, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0 || got > fresh.size())
        return false;
    bytes.resize(int(got));
    return loadBytes(bytes);
}

bool RadiometricFile::loadBytes(const QByteArray &bytes)
{
    if (m_decoded)
        return true;
    QByteArray block;
    FffContent content;
    if (!FffReader::collect(bytes, block) || !FffReader::parse(block, content))
        return false;
    block.clear();
    // An undecoded record holds no per-pixel arrays: it takes the spare
    // ones, whose pages are already touched, instead of faulting in new ones.
    PixelArrays spare = RecordKeeper::instance().takeSpare();
    m_data.samples.swap(spare.samples);
    m_data.celsius.swap(spare.celsius);
    m_data.fahrenheit.swap(spare.fahrenheit);
    RecordKeeper::instance().giveSpare(std::move(spare));
    // The whole file, as for the BMP photos: kept shapes are filed under its hash.
    m_data.raw = bytes;
    fillRecord(content, m_data);
    RadiometricData &rd = m_data.radiometric;
    ExifReader::read(bytes, rd);
    // The camera's own record stands in where the EXIF has no position.
    if (!rd.hasGps && content.hasGps) {
        rd.hasGps = true;
        rd.gpsFromCamera = true;
        rd.latitude = content.latitude;
        rd.longitude = content.longitude;
        rd.altitude = content.altitude;
    }
    if (m_unit == -1)
        m_unit = 0;
    setUnitText();
    decoded();
    return true;
}
