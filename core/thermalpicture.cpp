/*
 * Turns 8-bit samples into colours and degrees. The picture path runs from render through
 * renderInto, which either copies the file's own pixel colours or looks samples up in a table that
 * colourTable fills through paletteEntry, so the range mapping is worked out per sample value and
 * not per pixel. Nothing is kept between calls; hasSamples checks the record before the pixel
 * loops index its buffers.
 */
#include "thermalpicture.h"

#include "imagefiledata.h"

#include <QColor>

namespace ThermalPicture {

namespace {

qint64 pixelCount(const ImageFileData *data)
{
    // A null or empty record gives -1, which no buffer size can equal.
    if (!data || data->width <= 0 || data->height <= 0)
        return -1;
    return qint64(data->width) * data->height;
}

} // namespace

bool hasSamples(const ImageFileData *data)
{
    const qint64 n = pixelCount(data);
    return n > 0 && data->samples.size() == n;
}

bool hasTemperatures(const ImageFileData *data)
{
    const qint64 n = pixelCount(data);
    return hasSamples(data) && data->celsius.size() == n && data->fahrenheit.size() == n;
}

double inUnit(double celsius, bool fahrenheit)
{
    return fahrenheit ? celsius * 1.8 + 32 : celsius;
}

double toCelsius(double value, bool fahrenheit)
{
    return fahrenheit ? (value - 32) / 1.8 : value;
}

double celsiusOfSample(const ImageFileData *data, int sample)
{
    // Radiometric photos spread their raw range, not a straight line in degrees.
    if (data->radiometric.sampleCelsius.size() == 256)
        return data->radiometric.sampleCelsius.at(qBound(0, sample, 255));
    const double hi = data->highTemp, lo = data->lowTemp;
    const double hs = data->highSample, ls = data->lowSample;
    if (hs == ls)
        return hi / 10;
    // The stored temperatures are tenths of a degree, hence the division. With low 200 at sample 0
    // and high 1000 at sample 255, the intercept is 200, and sample 255 adds 800: 100 degrees.
    return ((hi * ls - lo * hs) / (ls - hs) + (lo - hi) / (ls - hs) * sample) / 10;
}

int paletteEntry(int sample, int minV, int maxV)
{
    // Clamping and swapping accept the handles in either order and ensure low <= high below.
    minV = qBound(0, minV, 255);
    maxV = qBound(0, maxV, 255);
    if (maxV > minV)
        qSwap(minV, maxV);
    // The handles in sample values: the cold handle's lowest sample and the
    // hot handle's highest.
    const int low = 255 - minV;
    const int high = 255 - maxV;
    if (sample < low)
        return 0;
    if (sample > high)
        return 255;
    if (high == low)   // both handles on one band: mark that band in mid-palette
        return 128;
    // Adding half the divisor rounds to nearest: with low 100 and high 200, sample 150 gives 25600
    // / 200 = 128. Equal handles must have returned already, or this divides by zero.
    return (2 * 255 * (sample - low) + (high - low)) / (2 * (high - low));   // rounded
}

QVector<QRgb> colourTable(const ImageFileData *data, int minV, int maxV)
{
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    if (!data || data->paletteColors.size() != 256)
        return table;
    for (int s = 0; s < 256; ++s)
        table[s] = data->paletteColors.at(255 - paletteEntry(s, minV, maxV)).rgb();
    return table;
}

QImage render(const ImageFileData *data, int minV, int maxV)
{
    QImage image;
    renderInto(image, data, minV, maxV);
    return image;
}

void renderInto(QImage &image, const ImageFileData *data, int minV, int maxV)
{
    if (!hasSamples(data)) {
        image = QImage();
        return;
    }
    const int w = data->width;
    const int h = data->height;
    const bool full = qBound(0, minV, 255) == FullMin && qBound(0, maxV, 255) == FullMax;
    if (image.size() != QSize(w, h) || image.format() != QImage::Format_RGB32)
        image = QImage(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return;
    // Without a full palette colourTable is all black, so the file's own colours then serve for
    // every range.
    const bool ownColours = data->pixelColors.size() == qint64(w) * h
        && (full || data->paletteColors.size() != 256);
    const QVector<QRgb> table = ownColours ? QVector<QRgb>() : colourTable(data, minV, maxV);
    // Read as unsigned, since a signed char would make samples above 127 negative table indices.
    const uchar *samples = reinterpret_cast<const uchar *>(data->samples.constData());
    const QColor *colours = data->pixelColors.constData();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const qint64 row = qint64(y) * w;
        if (ownColours) {
            for (int x = 0; x < w; ++x)
                line[x] = colours[row + x].rgb();
        } else {
            for (int x = 0; x < w; ++x)
                line[x] = table.at(samples[row + x]);
        }
    }
}

} // namespace ThermalPicture
