/*
 * Converts between raw values and temperatures through one linear relation: raw = (black body +
 * added radiation) * gain. raw() applies it forwards; objectSignal() undoes it and celsius() then
 * inverts the black body curve. Both directions share the same gain and added terms, which divide
 * by emissivity, transmission and window transmission, so none of these may be zero.
 */
#include "radiometricformula.h"

#include <cmath>

namespace RadiometricFormula {

namespace {

constexpr double Kelvin = 273.15;

double blackBody(const CameraConstants &c, double celsius)
{
    return c.planckR1 / (c.planckR2 * (std::exp(c.planckB / (celsius + Kelvin)) - c.planckF)) - c.planckO;
}

// What the air, the window and the reflection add, in raw units as seen
// behind both halves of the air and the window: the published terms.
double addedRadiation(const CameraConstants &c)
{
    const double e = c.emissivity;
    const double tau1 = transmission(c);
    const double tau2 = tau1;
    const double irt = c.windowTransmission;
    const double emissWind = 1 - irt;
    const double reflWind = 0;
    // Each term is divided by the losses the object's signal has yet to suffer from there, because
    // gain() later multiplies the whole sum by all of them. With emissivity 1, window 1 and
    // distance 0, every term is 0.
    const double rawRefl1Attn = (1 - e) / e * blackBody(c, c.reflectedC);
    const double rawAtm1Attn = (1 - tau1) / e / tau1 * blackBody(c, c.atmosphericC);
    const double rawWindAttn = emissWind / e / tau1 / irt * blackBody(c, c.windowC);
    const double rawRefl2Attn = reflWind / e / tau1 / irt * blackBody(c, c.reflectedC);
    const double rawAtm2Attn = (1 - tau2) / e / tau1 / irt / tau2 * blackBody(c, c.atmosphericC);
    return rawAtm1Attn + rawAtm2Attn + rawWindAttn + rawRefl1Attn + rawRefl2Attn;
}

double gain(const CameraConstants &c)
{
    const double tau = transmission(c);
    return c.emissivity * tau * c.windowTransmission * tau;
}

} // namespace

double transmission(const CameraConstants &c)
{
    const double t = c.atmosphericC;
    const double h2o = c.humidity / 100
        * std::exp(1.5587 + 0.06939 * t - 0.00027816 * t * t + 0.00000068455 * t * t * t);
    // Distance 0 makes both exponentials 1, so the weights add up to a transmission of 1.
    const double half = std::sqrt(c.distanceM / 2);
    return c.atmosphericX * std::exp(-half * (c.alpha1 + c.beta1 * std::sqrt(h2o)))
        + (1 - c.atmosphericX) * std::exp(-half * (c.alpha2 + c.beta2 * std::sqrt(h2o)));
}

double objectSignal(const CameraConstants &c, double raw)
{
    // blackBody() ends by subtracting planckO; adding it back leaves the bare fraction that
    // celsius() can invert.
    return raw / gain(c) - addedRadiation(c) + c.planckO;
}

double celsius(const CameraConstants &c, double raw)
{
    const double signal = objectSignal(c, raw);
    const double kelvin = c.planckB / std::log(c.planckR1 / (c.planckR2 * signal) + c.planckF);
    // The signal is tested as well as the result, since a negative one can still give a finite
    // logarithm.
    return signal > 0 && std::isfinite(kelvin) && kelvin > 0 ? kelvin - Kelvin : std::nan("");
}

double raw(const CameraConstants &c, double celsius)
{
    return (blackBody(c, celsius) + addedRadiation(c)) * gain(c);
}

} // namespace RadiometricFormula
