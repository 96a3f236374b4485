#ifndef RADIOMETRICJPEG_H
#define RADIOMETRICJPEG_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <cmath>

#include "cameraconstants.h"

// Writes radiometric JPEGs from a known temperature field: the raw values
// are the field run backwards through the camera's formula, stored in an
// FFF block (PNG or plain, big- or little-endian, over one or more APP1
// segments) beside the calibration, a palette and optionally a visual
// picture; the JPEG's own picture shows the field in the palette, and its
// EXIF record (written with Exiv2) the date, the camera and the place.
namespace RadiometricJpeg {

struct Recipe
{
    int width = 640;
    int height = 480;
    bool pngRaw = true;          // else plain 16-bit values
    bool bigEndian = false;      // the FFF block's byte order
    int split = 1;               // at least this many FLIR segments
    bool visual = false;         // embed a visual picture
    bool palette = true;         // store a palette record
    bool gps = false;
    double latitude = 0.0;       // degrees, north positive
    double longitude = 0.0;      // degrees, east positive
    double altitude = std::nan("");
    quint32 seed = 1;            // varies the scene
    double lowC = 20.0;          // the field spans lowC .. highC
    double highC = 50.0;
    CameraConstants camera = defaultCamera();
    QString make = QStringLiteral("Pyrelle");
    QString model = QStringLiteral("Pyrelle PG-1");
    QString lens = QStringLiteral("FOL 13 mm");
    QDateTime taken = QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30));

    static CameraConstants defaultCamera();
};

// The palette stored with the photos: 224 colours, coldest first.
QVector<unsigned int> paletteColours();

// The known temperature of every pixel, degrees Celsius, row-major.
QVector<double> temperatureField(const Recipe &recipe);

// The camera constants a recipe writes: its own, with R2 raised when the
// field's hot end would not fit 16-bit raw values.
CameraConstants fittedCamera(const Recipe &recipe);

// The raw value of every pixel of the field; empty when the field does not
// fit the camera's raw range.
QVector<quint16> rawValues(const Recipe &recipe, const QVector<double> &field);

// The FFF block of a recipe.
QByteArray fffBlock(const Recipe &recipe, const QVector<double> &field, const QVector<quint16> &raw);

// The JPEG file around an FFF block: the field's picture, the EXIF record
// and the block in FLIR segments. Empty when the block needs more than 256.
QByteArray fileAround(const Recipe &recipe, const QVector<double> &field, const QByteArray &fff);

// The whole file; empty when the recipe cannot be written (size out of
// 1..4096, a field outside the raw range).
QByteArray fileBytes(const Recipe &recipe);

// Writes count photos IR_00001.jpg... into dir (or, for count 1 and a
// path ending in .jpg, that file), the seed advanced per photo, their
// modification times first, first + spread, ... Returns the paths written;
// empty on failure, with why.
QStringList writeSeries(const QString &output, const Recipe &recipe, int count, const QDateTime &first,
                        int spreadSeconds, QString *why = nullptr);

} // namespace RadiometricJpeg

#endif // RADIOMETRICJPEG_H
