#include "exifreader.h"

#include "photometadata.h"
#include "radiometricdata.h"

#include <exiv2/exiv2.hpp>

#include <cmath>

namespace ExifReader {

namespace {

QString text(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return QString();
    return QString::fromStdString(it->toString()).trimmed();
}

// Degrees of a GPS position: three rationals (degrees, minutes, seconds)
// and a reference letter that makes it negative; NaN when absent.
double coordinate(const Exiv2::ExifData &exif, const char *key, const char *refKey, char negative)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() != 3)
        return std::nan("");
    double value = 0.0;
    double unit = 1.0;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational r = it->toRational(i);
        if (r.second == 0)
            return std::nan("");
        value += double(r.first) / r.second / unit;
        unit *= 60.0;
    }
    const QString ref = text(exif, refKey);
    return ref.startsWith(QLatin1Char(negative), Qt::CaseInsensitive) ? -value : value;
}

} // namespace

void read(const QByteArray &file, RadiometricData &out)
{
    // Muted (a broken file is our refusal to report, not the library's),
    // and its XMP toolkit set up once for photos read on several threads.
    PhotoMetadata::initializeLibrary();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(file.constData()),
                                               long(file.size()));
        if (!image.get())
            return;
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        if (exif.empty())
            return;
        QString when = text(exif, "Exif.Photo.DateTimeOriginal");
        if (when.isEmpty())
            when = text(exif, "Exif.Image.DateTime");
        const QDateTime taken = QDateTime::fromString(when, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (taken.isValid())
            out.taken = taken;
        out.cameraMake = text(exif, "Exif.Image.Make");
        const QString model = text(exif, "Exif.Image.Model");
        if (!model.isEmpty())
            out.cameraModel = model;

        const double lat = coordinate(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S');
        const double lon = coordinate(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W');
        if (std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90 && std::abs(lon) <= 180) {
            out.hasGps = true;
            out.latitude = lat;
            out.longitude = lon;
            const auto alt = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSAltitude"));
            if (alt != exif.end() && alt->count() == 1) {
                const Exiv2::Rational r = alt->toRational(0);
                if (r.second != 0) {
                    const bool below = text(exif, "Exif.GPSInfo.GPSAltitudeRef") == QLatin1String("1");
                    out.altitude = (below ? -1.0 : 1.0) * r.first / r.second;
                }
            }
        }
    } catch (const std::exception &) {
        // An unreadable EXIF record leaves the photo without date and place.
    }
}

} // namespace ExifReader
