#ifndef RADIOMETRICJPEG_H
#define RADIOMETRICJPEG_H

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <cmath>

#include "cameraconstants.h"
#include "radiometricdata.h"

// Writes radiometric JPEGs from a known temperature field: the raw values
// are the field run backwards through the camera's formula, stored in an
// FFF block (PNG or plain, big- or little-endian, over one or more APP1
// segments) beside the calibration, a palette and optionally a visual
// picture; the JPEG's own picture shows the field in the palette, and its
// EXIF record (written with Exiv2) the date, the camera and the place.
namespace RadiometricJpeg {

// The palettes the generator stores: its own glow, the BMP photos' three, or none.
enum class Palette { Glow, Iron, Rainbow, Grey, None };

// The palette for a name ("glow", "iron", "rainbow", "grey", "none"); false for another.
bool paletteOf(const QString &name, Palette *palette);

// The parts of a "--meas" option, "spot:X,Y", "box:X1,Y1,X2,Y2",
// "ellipse:XC,YC,RX,RY" or "line:X1,Y1,X2,Y2", each optionally followed by
// "=LABEL"; false, with why, for anything else.
bool parseTools(const QStringList &parts, QVector<CameraTool> *tools, QString *why);

struct Recipe
{
    int width = 640;
    int height = 480;
    bool pngRaw = true;          // else plain 16-bit values
    bool bigEndian = false;      // the FFF block's byte order
    int split = 1;               // at least this many FLIR segments
    bool visual = false;         // embed a visual picture
    bool visualPng = false;      // the visual picture as PNG, else JPEG
    int visualWidth = 0;         // the visual picture's size; 0: the raw image's
    int visualHeight = 0;
    // The picture-in-picture record: how the thermal picture lies in the
    // visual one. Without it the thermal picture covers the visual's centre
    // part in its own aspect.
    bool pip = false;
    double real2IR = 1.0;        // visual width over the covered part's width
    int offsetX = 0;             // covered part moved from the centre, visual pixels
    int offsetY = 0;
    int pipX1 = 0, pipX2 = 0, pipY1 = 0, pipY2 = 0;   // stored as given
    QVector<CameraTool> tools;   // the measurement record; none without tools
    Palette palette = Palette::Glow;
    bool gps = false;            // in the FFF GPS record, and in the EXIF unless gpsInExif is false
    bool gpsInExif = true;
    double latitude = 0.0;       // degrees, north positive
    double longitude = 0.0;      // degrees, east positive
    double altitude = std::nan("");
    double direction = std::nan("");   // degrees from true north; NaN: none
    quint32 seed = 1;            // varies the scene
    double lowC = 20.0;          // the field spans lowC .. highC
    double highC = 50.0;
    CameraConstants camera = defaultCamera();
    QString make = QStringLiteral("Pyrelle");
    QString model = QStringLiteral("Pyrelle PG-1");
    QString lens = QStringLiteral("FOL 13 mm");
    QString serial = QStringLiteral("PG1-00042");
    QDateTime taken = QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30));
    // A maker's own closed format instead of an FFF block, as a drone's
    // thermal camera writes it: make "DJI", its XMP, the raw thermal data in
    // APP3 segments and parameters in APP4 and APP5; nothing we can read.
    bool closed = false;

    static CameraConstants defaultCamera();
};

// The palette stored with the photos: 224 colours, coldest first.
QVector<unsigned int> paletteColours();
// The colours a recipe's palette record holds, coldest first; empty for None.
QVector<unsigned int> paletteColours(Palette palette);
// The name the palette record gives a palette.
QString paletteName(Palette palette);

// The part of the visual picture the thermal picture covers, in visual
// pixels, as the generator draws it.
QRect coveredPart(const Recipe &recipe);
// The size of the visual picture a recipe embeds.
QSize visualSize(const Recipe &recipe);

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

// The closed-format file of a recipe (its make and model, "DJI" and
// "ZH20T" unless the recipe names others): the field's picture with the
// maker's segments, no FFF block.
QByteArray closedFileBytes(const Recipe &recipe);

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
