#include "temperaturetiff.h"

#include "atomicwrite.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

#include <QFile>

#include <exiv2/exiv2.hpp>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace TemperatureTiff {

namespace {

// libtiff writes into memory through these, so that the whole file can pass
// through Exiv2 and the atomic writer afterwards.
struct Memory
{
    QByteArray data;
    qint64 pos = 0;
};

tmsize_t memRead(thandle_t h, void *buf, tmsize_t size)
{
    auto *m = static_cast<Memory *>(h);
    const qint64 n = qBound<qint64>(0, m->data.size() - m->pos, size);
    std::memcpy(buf, m->data.constData() + m->pos, size_t(n));
    m->pos += n;
    return tmsize_t(n);
}

tmsize_t memWrite(thandle_t h, void *buf, tmsize_t size)
{
    auto *m = static_cast<Memory *>(h);
    if (m->pos + size > m->data.size())
        m->data.resize(int(m->pos + size));
    std::memcpy(m->data.data() + m->pos, buf, size_t(size));
    m->pos += size;
    return size;
}

toff_t memSeek(thandle_t h, toff_t offset, int whence)
{
    auto *m = static_cast<Memory *>(h);
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += m->pos;
    else if (whence == SEEK_END)
        to += m->data.size();
    if (to < 0)
        return toff_t(-1);
    m->pos = to;
    return toff_t(to);
}

int memClose(thandle_t)
{
    return 0;
}

toff_t memSize(thandle_t h)
{
    return toff_t(static_cast<Memory *>(h)->data.size());
}

int noMap(thandle_t, void **, toff_t *)
{
    return 0;
}

void noUnmap(thandle_t, void *, toff_t)
{
}

// The float picture, uncompressed, one strip per 16 rows.
bool encode(const ImageFileData *d, int unit, QByteArray &out)
{
    Memory m;
    TIFF *tif = TIFFClientOpen("temperatures", "w", &m, memRead, memWrite, memSeek, memClose, memSize, noMap,
                               noUnmap);
    if (!tif)
        return false;
    const int w = d->width;
    const int h = d->height;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    const QVector<double> &values = unit == 0 ? d->celsius : d->fahrenheit;
    QVector<float> row(w);
    bool ok = true;
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = values.at(y * w + x);
            row[x] = std::isfinite(v) ? float(v) : std::numeric_limits<float>::quiet_NaN();
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    if (ok)
        out = m.data;
    return ok;
}

void registerCameraNamespace()
{
    static const bool done = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        try {
            Exiv2::XmpProperties::registerNs("http://pix4d.com/camera/1.0/", "Camera");
        } catch (const std::exception &) {
        }
        return true;
    }();
    Q_UNUSED(done);
}

// The source's EXIF record and XMP, when it is a file Exiv2 can read.
bool sourceMetadata(const QString &path, Exiv2::ExifData &exif, Exiv2::XmpData &xmp)
{
    if (path.isEmpty())
        return false;
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return false;
        image->readMetadata();
        exif = image->exifData();
        xmp = image->xmpData();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

QByteArray bytes(const ImageFileData *data, int unit, const Facts &facts, QString *error)
{
    if (!ThermalPicture::hasTemperatures(data)) {
        if (error)
            *error = QStringLiteral("the photo has no temperatures");
        return QByteArray();
    }
    QByteArray tiff;
    if (!encode(data, unit, tiff)) {
        if (error)
            *error = QStringLiteral("the TIFF picture could not be encoded");
        return QByteArray();
    }
    registerCameraNamespace();
    try {
        Exiv2::ExifData source;
        Exiv2::XmpData xmp;
        sourceMetadata(facts.sourcePath, source, xmp);
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(tiff.constData()),
                                               long(tiff.size()));
        image->readMetadata();
        // The picture's own structure stays as libtiff wrote it; what the
        // photo says about itself is added.
        Exiv2::ExifData exif = image->exifData();
        for (const Exiv2::Exifdatum &datum : source) {
            const std::string group = datum.groupName();
            const std::string tag = datum.tagName();
            const bool keep = group == "GPSInfo"
                || (group == "Image" && (tag == "Make" || tag == "Model" || tag == "DateTime"))
                || (group == "Photo" && (tag == "DateTimeOriginal" || tag == "DateTimeDigitized"
                                         || tag == "SubSecTimeOriginal"));
            if (keep)
                exif.add(datum);
        }
        const auto absent = [&exif](const char *key) { return exif.findKey(Exiv2::ExifKey(key)) == exif.end(); };
        if (absent("Exif.Image.Make") && !facts.make.isEmpty())
            exif["Exif.Image.Make"] = facts.make.toStdString();
        if (absent("Exif.Image.Model") && !facts.model.isEmpty())
            exif["Exif.Image.Model"] = facts.model.toStdString();
        if (absent("Exif.Photo.DateTimeOriginal") && facts.taken.isValid()) {
            const std::string when = facts.taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
            exif["Exif.Photo.DateTimeOriginal"] = when;
            exif["Exif.Image.DateTime"] = when;
        }
        xmp["Xmp.Camera.BandName"] = "LWIR";
        image->setExifData(exif);
        image->setXmpData(xmp);
        image->writeMetadata();
        Exiv2::BasicIo &io = image->io();
        io.open();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buf = io.read(long(io.size()));
        io.close();
        return QByteArray(reinterpret_cast<const char *>(buf.pData_), int(buf.size_));
    } catch (const std::exception &e) {
        if (error)
            *error = QStringLiteral("the metadata could not be written: %1").arg(QString::fromLocal8Bit(e.what()));
        return QByteArray();
    }
}

bool write(const ImageFileData *data, int unit, const Facts &facts, const QString &path, QString *error)
{
    const QByteArray out = bytes(data, unit, facts, error);
    if (out.isEmpty())
        return false;
    return AtomicWrite::writeFile(path, out, error);
}

} // namespace TemperatureTiff
