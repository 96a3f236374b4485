#ifndef PHOTOGEN_H
#define PHOTOGEN_H

#include <QByteArray>
#include <QPair>
#include <QStringList>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QtGlobal>

// Writes thermal photo files in the camera's format: a 320 x 240 BMP picture
// (153657 bytes) followed by the thermal block. The picture is drawn from the
// same samples through the same palette, so what a person sees agrees with
// the temperatures.
namespace PhotoGen {

enum class Palette { Iron, Rainbow, Grey };

struct Spot
{
    QPoint center;        // in picture coordinates (column, row)
    int radius = 20;      // pixels
    int sample = 255;     // sample value at the centre (0..255)
};

struct PhotoSpec
{
    int modelCode = 1;            // 1, 6: rotated; 5, 9: reversed; others: no layout
    bool longSize = false;        // 231013 bytes instead of 230995
    quint8 unitFlag = 0;          // 0 Celsius, else Fahrenheit
    quint8 emissivity = 95;
    qint16 highTemp = 500;        // tenths of a degree Celsius
    qint16 lowTemp = 200;
    quint8 highSample = 255;
    quint8 lowSample = 0;
    qint16 centerTemp = 350;
    quint16 markers[6] = {0, 0, 0, 0, 0, 0};   // stored pairs (a1, b1, a2, b2, a3, b3)
    Palette palette = Palette::Iron;
    quint32 seed = 1;             // varies the scene
    // The decoded grid (row-major, 320 x 240, value at (x, y) is y * 320 + x).
    // Empty: a scene of warm and cold spots on a smooth background is made from seed.
    QByteArray grid;
    QVector<Spot> spots;          // extra spots drawn into the generated scene
};

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int PictureSize = 153657;
constexpr int ShortSize = 230995;
constexpr int LongSize = 231013;

// The 256 stored RGB565 palette entries (entry i colours sample value i).
QVector<quint16> paletteEntries(Palette palette);

// The decoded grid of a recipe: recipe.grid, or the generated scene.
QByteArray sceneGrid(const PhotoSpec &recipe);

// An inside wall with a cold corner, for building inspections: 18.5 °C
// falling to 12.3 °C in the top left corner (f_Rsi 0.69 at 20 °C inside and
// −5 °C outside, above the dew point of 60 %), the temperature of a pixel at
// distance r from the corner 18.5 − 6.2·e^(−r/70) °C to the sample step of
// 0.1 °C (sample s stands for s / 10 °C).
PhotoSpec wallScene();

// The file bytes of a recipe.
QByteArray photoBytes(const PhotoSpec &recipe);

// Writes the photo; sets its modification (and where possible birth) time when valid.
bool writePhoto(const QString &path, const PhotoSpec &recipe, const QDateTime &time = QDateTime());

// --- Helpers for tests, benchmarks and the command-line program ---

// The stored sample order of a decoded grid for a model code, and back.
QByteArray storedSamples(const QByteArray &grid, int modelCode);
QByteArray decodedGrid(const QByteArray &stored, int modelCode);

// The stored pair (a, b) of marker 1, 2 or 3 that decodes to pos (column, row).
QPair<quint16, quint16> storedMarker(int modelCode, int marker, const QPoint &pos);

// Degrees Celsius that a sample stands for under the recipe's calibration line;
// the high temperature for every sample when the line is degenerate.
double celsiusOf(const PhotoSpec &recipe, int sample);

// Writes bytes to path, making its folders; sets the modification time when valid.
bool writeBytes(const QString &path, const QByteArray &bytes, const QDateTime &time = QDateTime());

// Relative path of folder k of a nested layout: "" for 0, else a child of folder (k - 1) / 2.
QString nestedFolder(int k);

// Writes count photos named IMG_00001.bmp... spread over `folders` nested
// folders of dir, oldest first so that birth times agree with the
// modification times first, first + spreadSeconds, ... With varyScene the seed
// is advanced per photo; without, every photo has the same bytes (fast).
// Returns the paths written, or an empty list on failure.
QStringList writeSeries(const QString &dir, const PhotoSpec &base, int count, int folders,
                        const QDateTime &first, int spreadSeconds, bool varyScene = true);

// A folder of about thirty varied photos for a first look: all four layouts,
// both units, both sizes, nested sub-folders and two unknown model codes.
QStringList writeSampleFolder(const QString &dir);

// An options file whose PreDir is preDir, other values at their defaults.
bool writeOptionsFile(const QString &path, const QString &preDir);

} // namespace PhotoGen

#endif // PHOTOGEN_H
