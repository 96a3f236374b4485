#include "closedthermal.h"

#include "jpegsegments.h"
#include "photometadata.h"

#include <QByteArray>

#include <exiv2/exiv2.hpp>

#include <cstring>

namespace ClosedThermal {

namespace {

const char ExifHeader[] = "Exif\0\0";
const char XmpHeader[] = "http://ns.adobe.com/xap/1.0/";   // with its closing zero byte
const QByteArray DjiNamespace("http://www.dji.com/drone-dji/1.0/");
const QByteArray InfraredSource("InfraredCamera");
const char ParametersHeader[] = "\xaa\x55\x12\x06";   // the maker's measurement parameters in APP4

bool startsWith(const uchar *p, int n, const char *head, int length)
{
    return n >= length && std::memcmp(p, head, size_t(length)) == 0;
}

// The Make of an EXIF record (the TIFF structure after "Exif\0\0"), as
// Exiv2 reads it; empty when it has none or is unreadable.
QString exifMake(const uchar *tiff, int n)
{
    // Muted: a broken record is simply no maker's.
    PhotoMetadata::initializeLibrary();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, tiff, uint32_t(n));
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        return it == exif.end() ? QString() : QString::fromStdString(it->toString()).trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

QString maker(const char *data, qint64 size)
{
    const uchar *exif = nullptr;
    int exifSize = 0;
    bool thermalRecord = false;
    JpegSegments::walk(reinterpret_cast<const uchar *>(data), size, true,
                       [&](uchar marker, const uchar *p, int n) {
        if (marker == 0xE3 || (marker == 0xE4 && startsWith(p, n, ParametersHeader, 4))) {
            thermalRecord = true;   // the raw thermal data, or its parameters
        } else if (marker == 0xE1 && !exif && startsWith(p, n, ExifHeader, 6)) {
            exif = p + 6;
            exifSize = n - 6;
        } else if (marker == 0xE1 && startsWith(p, n, XmpHeader, int(sizeof XmpHeader))) {
            const QByteArray xmp = QByteArray::fromRawData(reinterpret_cast<const char *>(p), n);
            thermalRecord = thermalRecord || (xmp.contains(DjiNamespace) && xmp.contains(InfraredSource));
        }
        return true;
    });
    // The maker's name is read only where its records are: an ordinary
    // JPEG costs no more than the walk over bytes already read.
    if (!thermalRecord || !exif || exifSize <= 0)
        return QString();
    const QString make = exifMake(exif, exifSize);
    if (make.compare(QLatin1String("DJI"), Qt::CaseInsensitive) == 0
        || make.startsWith(QLatin1String("DJI "), Qt::CaseInsensitive))
        return QStringLiteral("DJI");
    return QString();
}

QString reason(const QString &maker)
{
    return QStringLiteral("a %1 thermal photo: its temperatures need the maker's own library").arg(maker);
}

} // namespace ClosedThermal
