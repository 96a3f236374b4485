#ifndef REFLECTEDTEMPERATURE_H
#define REFLECTEDTEMPERATURE_H

#include "keptshape.h"
#include "objectparameters.h"

struct ImageFileData;

// The reflected apparent temperature T_r measured on the photo itself: the
// user marks a shape over a reflector (crumpled aluminium foil, the usual
// way), and what it shows read as a black body close by, ε = 1 and
// distance 0, is what the surroundings send into the object's surface.
namespace ReflectedTemperature {

// The parameters a reflector is read under: photo's with ε = 1 and distance 0.
ObjectParameters readingParameters(const ObjectParameters &photo);

// The shape's average under readingParameters(photo), °C; NaN when it
// covers no pixel with a temperature.
double measuredC(const ImageFileData *data, const ObjectParameters &photo, const KeptShape &shape);

} // namespace ReflectedTemperature

#endif // REFLECTEDTEMPERATURE_H
