#ifndef RADIOMETRICDATA_H
#define RADIOMETRICDATA_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cmath>

#include "cameraconstants.h"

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
    QDateTime taken;               // from the EXIF record; invalid when it has none
    bool hasGps = false;
    double latitude = 0.0;         // degrees, north positive
    double longitude = 0.0;        // degrees, east positive
    double altitude = std::nan("");   // metres above sea level, NaN when unknown

    QByteArray visualPicture;      // the embedded visual picture as stored (JPEG or PNG); empty without

    bool isPresent() const { return !rawValues.isEmpty(); }
};

#endif // RADIOMETRICDATA_H
