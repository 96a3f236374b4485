#ifndef IMAGEFILEDATA_H
#define IMAGEFILEDATA_H

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "radiometricdata.h"

// The decoded record of one thermal photo. Owned by its image file object;
// everybody else only reads it. Temperatures in the file fields are tenths
// of a degree Celsius; the per-sample arrays are in whole degrees.
struct ImageFileData
{
    QByteArray raw;          // the whole file as last read
    QByteArray rawSamples;   // w x h sample bytes in stored order
    QByteArray rawPalette;   // 256 RGB565 entries as stored (512 bytes)

    quint8 unitFlag = 0;     // 0 Celsius, anything else Fahrenheit
    qint16 highTemp = 0;
    qint16 lowTemp = 0;
    quint8 highSample = 0;
    quint8 lowSample = 0;
    qint16 centerTemp = 0;
    quint8 emissivity = 0;   // hundredths: 95 means 0.95
    qint32 modelCode = 0;

    // Marker positions in decoded-grid coordinates (column, row).
    qint32 spot1X = 0;
    qint32 spot1Y = 0;
    qint32 spot2X = 0;
    qint32 spot2Y = 0;
    qint32 spot3X = 0;
    qint32 spot3Y = 0;

    qint32 width = 0;
    qint32 height = 0;

    QByteArray samples;              // decoded, row-major: (x, y) is y * width + x
    QByteArray palette;              // stored entries in reverse order
    // One per decoded sample, or empty when every pixel shows its sample's
    // colour, paletteColors[255 - sample] (radiometric photos): ask
    // ThermalPicture::render() for the picture rather than reading this.
    QVector<QColor> pixelColors;
    QVector<QColor> paletteColors;   // colour k is stored entry 255 - k
    QVector<double> celsius;         // one per decoded sample
    QVector<double> fahrenheit;      // one per decoded sample
    QString unitText;                // "℃" or "℉", follows the display unit

    // Radiometric photos only: raw values, calibration, camera and place.
    RadiometricData radiometric;
};

#endif // IMAGEFILEDATA_H
