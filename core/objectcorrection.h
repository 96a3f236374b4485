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
//
// A radiometric photo (raw values and the camera's calibration) needs no
// such approximation: its temperatures are worked out again from the raw
// values through the camera's formula (PlanckCalibration), which also
// takes the object distance, air temperature and humidity.
namespace ObjectCorrection {

// The reflected temperature the camera assumed; the file does not store it.
constexpr double CameraReflectedC = 20.0;
constexpr double MinEmissivity = 0.01;
constexpr double MaxEmissivity = 1.0;
constexpr double MinReflectedC = -100.0;
constexpr double MaxReflectedC = 1000.0;
// The atmosphere of a radiometric photo.
constexpr double MinDistanceM = 0.0;
constexpr double MaxDistanceM = 10000.0;
constexpr double MinAtmosphericC = -60.0;
constexpr double MaxAtmosphericC = 100.0;
constexpr double MinHumidity = 0.0;
constexpr double MaxHumidity = 100.0;
// The IR window or external optics: a window in switchgear runs warm. Its
// transmission is above 0 (nothing seen through it) and at most 1.
constexpr double MinWindowC = -60.0;
constexpr double MaxWindowC = 200.0;
constexpr double MaxWindowTransmission = 1.0;

// True when the photo carries the camera's calibration, so that its
// temperatures follow from its raw values through the camera's formula.
bool isRadiometric(const ImageFileData *data);

// The parameters the camera used for a photo: its stored emissivity, 20 °C;
// a radiometric photo's own emissivity and reflected temperature, its
// atmosphere left to the file.
ObjectParameters cameraParameters(const ImageFileData *data);

// True when emissivity and reflected temperature are within their limits,
// and so are the atmosphere fields that are set.
bool valid(const ObjectParameters &parameters);

// One camera temperature (°C), taken with cameraEmissivity, under parameters.
double correctedCelsius(double cameraC, double cameraEmissivity, const ObjectParameters &parameters);

// The corrected °C of each of the 256 sample values of a photo with samples
// (a radiometric photo's: of the raw value each sample stands for).
QVector<double> sampleTable(const ImageFileData *data, const ObjectParameters &parameters);

// The lowest and highest corrected °C the photo's sample values stand for;
// false when none has a temperature under parameters.
bool range(const ImageFileData *data, const ObjectParameters &parameters, double *lowC, double *highC);

// The corrected °C of every pixel, row-major like data->celsius; NaN where
// there is none. Empty when the photo has no temperatures.
QVector<double> celsius(const ImageFileData *data, const ObjectParameters &parameters);

} // namespace ObjectCorrection

#endif // OBJECTCORRECTION_H
