#ifndef RADIOMETRICDATA_H
#define RADIOMETRICDATA_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cmath>

#include "cameraconstants.h"

// Where the thermal picture lies in the visual photo, as the camera
// recorded it in its picture-in-picture record.
struct PictureInPicture
{
    bool present = false;
    double real2IR = 0.0;   // the visual photo's width over the width the thermal picture covers
    int offsetX = 0;        // the covered part's move from the visual photo's centre, visual pixels
    int offsetY = 0;
    // The crop of the thermal picture the camera showed inset, raw pixels, as stored.
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
};

// A measurement tool set on the camera, from its measurement record.
struct CameraTool
{
    enum Kind { Spot = 1, Box = 2, Ellipse = 3, Line = 4 };
    int kind = Spot;
    // Raw pixels: spot x, y; box x, y, width, height; ellipse centre x, y,
    // then the ends of its two half axes (x, y each); line x1, y1, x2, y2.
    QVector<int> params;
    QString label;          // as the camera stored it; empty when it stored none
};

// What a radiometric photo (a JPEG with the camera's raw sensor values)
// carries beyond the common record. Empty for the BMP photos.
struct RadiometricData
{
    QVector<quint16> rawValues;    // row-major, width x height of the record
    CameraConstants camera;        // calibration and conditions stored with the photo
    // Degrees Celsius that each sample value 0..255 stands for: samples
    // spread the raw range of the photo, which is not straight in degrees.
    QVector<double> sampleCelsius;
    quint16 rawLow = 0;            // raw values of samples 0 and 255
    quint16 rawHigh = 0;

    QString cameraMake;
    QString cameraModel;
    QString lens;
    QString cameraSerial;
    QDateTime taken;               // from the EXIF record; invalid when it has none
    bool hasGps = false;
    double latitude = 0.0;         // degrees, north positive
    double longitude = 0.0;        // degrees, east positive
    double altitude = std::nan("");   // metres above sea level, NaN when unknown
    double direction = std::nan("");  // degrees from true north the camera looked, NaN when unknown
    bool gpsFromCamera = false;       // the position came from the camera's own record, not the EXIF

    // The photo's own colours came from its palette record (else iron).
    bool cameraPalette = false;
    QString paletteName;              // as the record names it; may be empty
    PictureInPicture pip;
    QVector<CameraTool> cameraTools;  // in the order the camera stored them

    QByteArray visualPicture;      // the embedded visual picture as stored (JPEG or PNG); empty without

    bool isPresent() const { return !rawValues.isEmpty(); }
};

#endif // RADIOMETRICDATA_H
