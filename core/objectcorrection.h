#ifndef OBJECTCORRECTION_H
#define OBJECTCORRECTION_H

#include <QVector>

#include "objectparameters.h"

struct ImageFileData;

// Temperatures of a photo read under other object parameters than the
// camera's. The camera computed T_c with its stored emissivity ε_c and a
// reflected temperature of 20 °C; the band signal it measured,
// S_m = ε_c·S(T_c) + (1 − ε_c)·S(T_rc), is read back as the object's
// S_o = (S_m − (1 − ε)·S(T_r)) / ε, whose temperature is the corrected one.
// Where S_o <= 0 there is no temperature: NaN. Parameters equal to the
// camera's give the camera's values unchanged.
namespace ObjectCorrection {

// The reflected temperature the camera assumed; the file does not store it.
constexpr double CameraReflectedC = 20.0;
constexpr double MinEmissivity = 0.01;
constexpr double MaxEmissivity = 1.0;
constexpr double MinReflectedC = -100.0;
constexpr double MaxReflectedC = 1000.0;

// The parameters the camera used for a photo: its stored emissivity, 20 °C.
ObjectParameters cameraParameters(const ImageFileData *data);

// True when emissivity and reflected temperature are within their limits.
bool valid(const ObjectParameters &parameters);

// One camera temperature (°C), taken with cameraEmissivity, under parameters.
double correctedCelsius(double cameraC, double cameraEmissivity, const ObjectParameters &parameters);

// The corrected °C of each of the 256 sample values of a photo with samples.
QVector<double> sampleTable(const ImageFileData *data, const ObjectParameters &parameters);

// The lowest and highest corrected °C the photo's sample values stand for;
// false when none has a temperature under parameters.
bool range(const ImageFileData *data, const ObjectParameters &parameters, double *lowC, double *highC);

// The corrected °C of every pixel, row-major like data->celsius; NaN where
// there is none. Empty when the photo has no temperatures.
QVector<double> celsius(const ImageFileData *data, const ObjectParameters &parameters);

} // namespace ObjectCorrection

#endif // OBJECTCORRECTION_H
