#ifndef OBJECTPARAMETERS_H
#define OBJECTPARAMETERS_H

#include <QtGlobal>
#include <cmath>

// The parameters under which temperatures are read from a photo: the
// object's emissivity and the reflected apparent temperature, and for
// photos that carry an atmosphere model (radiometric JPEGs) the object
// distance, the air temperature, the relative humidity and the IR window
// (or external optics) in front of the lens. Held once per photo, and by a
// shape that has parameters of its own.
struct ObjectParameters
{
    double emissivity = 0.95;   // 0.01 .. 1.00
    double reflectedC = 20.0;   // reflected apparent temperature, degrees Celsius

    // Atmosphere; NaN means the photo file's own value.
    double distanceM = std::nan("");     // object distance, metres
    double atmosphericC = std::nan("");  // air temperature, degrees Celsius
    double humidity = std::nan("");      // relative humidity, percent
    // IR window or external optics; NaN means the photo file's own value.
    double windowC = std::nan("");             // its temperature, degrees Celsius
    double windowTransmission = std::nan("");  // 0 < τ <= 1; 1 is no window

    bool operator==(const ObjectParameters &o) const
    {
        return emissivity == o.emissivity && reflectedC == o.reflectedC
            && same(distanceM, o.distanceM) && same(atmosphericC, o.atmosphericC)
            && same(humidity, o.humidity) && same(windowC, o.windowC)
            && same(windowTransmission, o.windowTransmission);
    }
    bool operator!=(const ObjectParameters &o) const { return !(*this == o); }

private:
    static bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
};

#endif // OBJECTPARAMETERS_H
