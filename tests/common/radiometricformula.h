#ifndef RADIOMETRICFORMULA_H
#define RADIOMETRICFORMULA_H

#include "cameraconstants.h"

// The published formula for the raw values of radiometric photos, written
// out step by step apart from the program's own (core/planckcalibration),
// so that tests hold the program's temperatures against a second
// computation instead of a round trip through one.
//
// A black body at T kelvin gives raw = R1 / (R2 (exp(B / T) - F)) - O. The
// camera sees the object (emissivity E) and the reflection of the
// surroundings (1 - E) through the air twice (transmission tau over half
// the object distance each, from the humidity and the air temperature)
// and a window (transmission IRT, emitting 1 - IRT, reflecting nothing),
// each of which adds its own radiation. Temperatures in degrees Celsius,
// the humidity in percent, as CameraConstants keeps them.
namespace RadiometricFormula {

// Transmission of the air over half the object distance.
double transmission(const CameraConstants &c);

// The object's own raw signal plus O: what a raw value leaves once the air,
// the window and the reflection are taken off. No temperature unless above 0.
double objectSignal(const CameraConstants &c, double raw);

// Degrees Celsius of a raw value; NaN where it has none.
double celsius(const CameraConstants &c, double raw);

// The raw value of an object at this temperature.
double raw(const CameraConstants &c, double celsius);

} // namespace RadiometricFormula

#endif // RADIOMETRICFORMULA_H
