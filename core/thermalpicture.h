#ifndef THERMALPICTURE_H
#define THERMALPICTURE_H

#include <QImage>
#include <QRgb>
#include <QVector>

struct ImageFileData;

// Turns a photo's decoded record into the picture the viewer shows.
//
// Three numberings meet here: a sample value s (0..255) is shown in the
// stored palette entry s; the plate draws its band k in paletteColors[k],
// which is stored entry 255 - k. So plate index k stands for sample 255 - k,
// and index 0, the top of the plate, is the hot end.
namespace ThermalPicture {

constexpr int FullMin = 255;   // plate index of the cold end
constexpr int FullMax = 0;     // plate index of the hot end

// True when the record holds one decoded sample per picture pixel.
bool hasSamples(const ImageFileData *data);
// True when, in addition, every pixel has a Celsius and a Fahrenheit value.
bool hasTemperatures(const ImageFileData *data);

// Degrees Celsius of a sample value under the record's calibration: the
// straight line through the low and high points of the trailer. A camera
// that reports one sample value for both ends has no line to draw; every
// sample then reads as the high temperature. A radiometric photo gives the
// degrees of each sample value itself.
double celsiusOfSample(const ImageFileData *data, int sample);

// A Celsius temperature in the unit shown, and a temperature in the unit
// shown back in Celsius.
double inUnit(double celsius, bool fahrenheit);
double toCelsius(double value, bool fahrenheit);

// The stored palette entry that sample value `sample` shows when the plate
// selects indices maxV (hot handle) to minV (cold handle): samples inside
// the sub-range spread over all 256 entries, the others take the end entries.
int paletteEntry(int sample, int minV, int maxV);

// The 256 colours, by sample value, for a plate range.
QVector<QRgb> colourTable(const ImageFileData *data, int minV, int maxV);

// The picture of a record with samples, re-mapped to the plate range;
// the full range (255, 0) gives the file's own pixel colours. Null without samples.
QImage render(const ImageFileData *data, int minV, int maxV);
// The same into out, whose buffer is reused when it has the right size and
// is not shared; out becomes null without samples.
void renderInto(QImage &out, const ImageFileData *data, int minV, int maxV);

} // namespace ThermalPicture

#endif // THERMALPICTURE_H
