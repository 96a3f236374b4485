#ifndef PLANCKCALIBRATION_H
#define PLANCKCALIBRATION_H

#include <QVector>

#include "cameraconstants.h"
#include "objectparameters.h"

// Turns a radiometric camera's raw sensor values into temperatures, and
// back: Planck's curve fitted by the camera's R1, R2, B, F and O, seen
// through a two-band model of the air (transmission from distance,
// humidity and air temperature), an optional window, and the reflection
// of the surroundings off an object of the given emissivity.
class PlanckCalibration
{
public:
    // camera: the file's constants; object: what the user reads the photo
    // under (its NaN atmosphere fields take the file's values).
    PlanckCalibration(const CameraConstants &camera, const ObjectParameters &object);

    // The object parameters a photo opens with: its own emissivity and
    // reflected temperature, the atmosphere left to the file.
    static ObjectParameters fileParameters(const CameraConstants &camera);
    // False when a constant is NaN or infinite, or out of what the formula
    // can take (R1, R2 or B not above zero, emissivity or transmission not
    // in (0, 1], negative distance or humidity).
    static bool usable(const CameraConstants &camera);

    // False when the constants or the object parameters are not usable:
    // then no raw value has a temperature.
    bool isValid() const { return m_valid; }
    // The air's transmission over the object distance, 0..1.
    double transmission() const { return m_tau; }

    // Degrees Celsius of a raw value; NaN when it has none (the object's
    // share of the signal is not above -O, or the result is not finite).
    double celsius(double raw) const;
    // The raw value an object at this temperature gives; NaN when none.
    double rawOf(double celsius) const;
    // Degrees Celsius of every raw value of a photo (NaN for none), each
    // distinct value worked out once: what a change of object parameters
    // recomputes, exactly, from the photo's raw values.
    QVector<double> celsius(const QVector<quint16> &raw) const;

private:
    // The camera's raw signal of a black body at this temperature (Kelvin).
    double radiance(double kelvin) const;

    CameraConstants m_c;
    bool m_valid = false;
    double m_tau = 0.0;
    double m_gain = 0.0;     // raw -> object's signal: 1 / (e tau^2 w)
    double m_offset = 0.0;   // what the air, the window and the reflection add
};

#endif // PLANCKCALIBRATION_H
