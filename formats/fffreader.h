#ifndef FFFREADER_H
#define FFFREADER_H

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QVector>

#include <cmath>

#include "cameraconstants.h"
#include "radiometricdata.h"

// What the FFF block of a radiometric JPEG holds that the program uses.
struct FffContent
{
    int width = 0;                 // of the raw image
    int height = 0;
    QVector<quint16> raw;          // row-major, width x height
    CameraConstants camera;
    QString model;
    QString lens;
    QString serial;
    QVector<QRgb> palette;         // the file's colours, coldest first; empty without a palette record
    QString paletteName;
    QByteArray visual;             // the embedded visual picture as stored; empty without
    PictureInPicture pip;          // present false without a usable record
    QVector<CameraTool> tools;     // the usable entries of the measurement record
    bool hasGps = false;           // the GPS record holds a usable position
    double latitude = 0.0;         // degrees, north positive
    double longitude = 0.0;        // degrees, east positive
    double altitude = std::nan("");
    double direction = std::nan("");
};

// Reads the camera's FFF block: it travels in numbered APP1 segments
// ("FLIR\0") of a JPEG, and holds a header, a directory of records and the
// records themselves (raw image, camera info, palette, embedded picture,
// measurement tools, picture-in-picture, GPS), each big- or little-endian
// as it says. Every offset and size is checked against the data before it
// is used; a refusal says why. Only the raw image and the camera info are
// needed: a damaged record of the others is left out, the photo still read.
namespace FffReader {

// The largest raw image side accepted; larger ones are refused unread.
constexpr int MaxSide = 4096;
// The most measurement tools taken from a record; cameras set a handful.
constexpr int MaxTools = 64;

// True when the start of a file (its first bytes, possibly cut short) is a
// JPEG whose leading segments include the first FLIR segment with an FFF
// header: enough to tell a radiometric photo from an ordinary JPEG.
bool looksRadiometric(const char *data, qint64 size);

// The FFF block of a whole JPEG file, joined from its FLIR segments in
// their numbered order; false when there is none, a segment is cut short
// or the numbering has gaps.
bool collect(const QByteArray &jpeg, QByteArray &fff, QString *why = nullptr);

// The content of an FFF block; false, with why, when it is malformed or
// lacks the raw image or the camera info.
bool parse(const QByteArray &fff, FffContent &out, QString *why = nullptr);

} // namespace FffReader

#endif // FFFREADER_H
