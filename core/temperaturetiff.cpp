/*
 * Encodes a photo's temperatures as a 32-bit float TIFF in memory, adds metadata to those bytes
 * and, for write, saves them atomically. The callbacks give libtiff a growing byte array with a
 * position in place of a file, and encode hands that array out once libtiff has closed it.
 */
#include "temperaturetiff.h"

#include "atomicwrite.h"
#include "findings.h"
#include "imagefiledata.h"
#include "photometadata.h"
#include "thermalpicture.h"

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
    // Cuts the request to what is left: with 100 bytes held and the position at 90, asking for 20
    // gives 10, and at the end 0.
    const qint64 n = qBound<qint64>(0, m->data.size() - m->pos, size);
    std::memcpy(buf, m->data.constData() + m->pos, size_t(n));
    m->pos += n;
    return tmsize_t(n);
}

tmsize_t memWrite(thandle_t h, void *buf, tmsize_t size)
{
    auto *m = static_cast<Memory *>(h);
    // Grows only when the write passes the end: 10 bytes at 96 of 100 make it 106, while 4 bytes
    // at 4 overwrite in place and keep the size.
    if (m->pos + size > m->data.size())
        m->data.resize(int(m->pos + size));
    std::memcpy(m->data.data() + m->pos, buf, size_t(size));
    m->pos += size;
    return size;
}

toff_t memSeek(thandle_t h, toff_t offset, int whence)
{
    auto *m = static_cast<Memory *>(h);
    // Signed, so that a backward offset, which arrives as a huge unsigned number, counts as
    // negative again.
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += m->pos;
    else if (whence == SEEK_END)
        to += m->data.size();
    // A target before the start fails and leaves the position as it was.
    if (to < 0)
        return toff_t(-1);
    m->pos = to;
    return toff_t(to);
}

// Nothing to release: the Memory belongs to encode, which still reads it after TIFFClose.
int memClose(thandle_t)
{
    return 0;
}

toff_t memSize(thandle_t h)
{
    return toff_t(static_cast<Memory *>(h)->data.size());
}

// Zero tells libtiff that mapping is not available, so it reads through memRead instead.
int noMap(thandle_t, void **, toff_t *)
{
    return 0;
}

void noUnmap(thandle_t, void *, toff_t)
{
}

// The float picture, uncompressed, one strip per 16 rows.
bool encode(const ImageFileData *d, const QVector<double> &values, QByteArray &out)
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
    QVector<float> row(w);
    bool ok = true;
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = values.at(y * w + x);
            // A pixel without a finite temperature is stored as NaN, infinities included, so it
            // can't pass for a reading.
            row[x] = std::isfinite(v) ? float(v) : std::numeric_limits<float>::quiet_NaN();
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    // Closing makes libtiff write out the directory and what it still buffers, so the data is
    // complete only after this. It also runs after a failed row, to free the handle.
    TIFFClose(tif);
    if (ok)
        out = m.data;
    return ok;
}

} // namespace

QByteArray bytes(const ImageFileData *data, int unit, const ObjectParameters &parameters, const Facts &facts,
                 QString *error)
{
    if (!ThermalPicture::hasTemperatures(data)) {
        if (error)
            *error = QStringLiteral("the photo has no temperatures");
        return QByteArray();
    }
    QByteArray tiff;
    if (!encode(data, Findings::values(data, parameters, unit), tiff)) {
        if (error)
            *error = QStringLiteral("the TIFF picture could not be encoded");
        return QByteArray();
    }
    PhotoMetadata metadata;
    metadata.copyFrom(facts.sourcePath);
    metadata.addCamera(facts.make, facts.model);
    metadata.addTaken(facts.taken);
    metadata.setXmp("Xmp.Camera.BandName", QStringLiteral("LWIR"));
    // The metadata goes into the already encoded bytes; error is passed along for a failure at
    // this step.
    return metadata.writeInto(tiff, error);
}

bool write(const ImageFileData *data, int unit, const ObjectParameters &parameters, const Facts &facts,
           const QString &path, QString *error)
{
    // An empty result means failure; it returns before path is touched.
    const QByteArray out = bytes(data, unit, parameters, facts, error);
    if (out.isEmpty())
        return false;
    return AtomicWrite::writeFile(path, out, error);
}

} // namespace TemperatureTiff
