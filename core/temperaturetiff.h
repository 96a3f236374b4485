#ifndef TEMPERATURETIFF_H
#define TEMPERATURETIFF_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "objectparameters.h"

struct ImageFileData;

// Writes a photo's temperatures as a single-band 32-bit float TIFF (libtiff)
// for photogrammetry engines that stitch thermal surveys: one value per
// pixel in the chosen unit under the object parameters in force (as the
// matrix CSV has them), NaN where a pixel has no temperature. The
// photo's EXIF date, time, camera and GPS position and its XMP go along
// (Exiv2), with the XMP tag Camera:BandName "LWIR" that marks the band as
// thermal. Written through the shared atomic writer.
namespace TemperatureTiff {

struct Facts
{
    QString sourcePath;   // the photo file, whose EXIF and XMP are copied when it has them
    QString make;         // used when the source has no EXIF record of its own
    QString model;
    QDateTime taken;
};

// The TIFF file's bytes; empty when the record has no temperatures. unit 0
// Celsius, else Fahrenheit.
QByteArray bytes(const ImageFileData *data, int unit, const ObjectParameters &parameters, const Facts &facts,
                 QString *error = nullptr);

// Writes bytes() to path atomically; false with error on failure.
bool write(const ImageFileData *data, int unit, const ObjectParameters &parameters, const Facts &facts,
           const QString &path, QString *error = nullptr);

} // namespace TemperatureTiff

#endif // TEMPERATURETIFF_H
