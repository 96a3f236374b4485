/*
 * Turns room air and outdoor temperature into dew point, mould temperature and temperature factor,
 * and grades a surface against the first two. Both temperatures go through gamma() and its inverse
 * saturationC(), and NaN from a failed limit check passes through the sums to the caller. The
 * overloads taking Conditions only unpack the fields.
 */
#include "buildingphysics.h"

#include <QCoreApplication>

#include <cmath>

namespace BuildingPhysics {

namespace {

// γ of the Magnus formula for air at airC holding the vapour of humidity
// percent; NaN outside the limits.
double gamma(double airC, double humidity)
{
    if (!validIndoor(airC) || !validHumidity(humidity))
        return std::nan("");
    // For 20 °C and 50 %: ln 0.5 + 17.62 · 20 / 263.12 = 0.646, which saturationC() turns into a
    // dew point of 9.3 °C.
    return std::log(humidity / 100.0) + MagnusA * airC / (MagnusB + airC);
}

double saturationC(double g)
{
    // Within the limits g stays below 4, so the divisor is well above zero.
    return std::isnan(g) ? g : MagnusB * g / (MagnusA - g);
}

} // namespace

bool validIndoor(double celsius)
{
    // NaN fails both comparisons and so counts as invalid.
    return celsius >= MinIndoorC && celsius <= MaxIndoorC;
}

bool validHumidity(double percent)
{
    // Zero is excluded because its logarithm is minus infinity.
    return percent > 0.0 && percent <= MaxHumidity;
}

bool validOutdoor(double celsius)
{
    return celsius >= MinOutdoorC && celsius <= MaxOutdoorC;
}

bool valid(const Conditions &c)
{
    return (!c.hasIndoor() || validIndoor(c.indoorC)) && (!c.hasIndoorHumidity() || validHumidity(c.indoorHumidity))
        && (!c.hasOutdoor() || validOutdoor(c.outdoorC));
}

double dewPointC(double airC, double humidity)
{
    return saturationC(gamma(airC, humidity));
}

double mouldC(double airC, double humidity)
{
    // At θ_m the surface's saturation pressure is the room's vapour
    // pressure / 0.8: the formula with φ raised by 100/80.
    if (!validHumidity(humidity))
        return std::nan("");
    // The raised humidity can pass 100 % (90 becomes 112.5), which gamma() would refuse, so it
    // gets 100 and the ratio is added as a logarithm. For 20 °C and 50 % this gives 12.6 °C.
    return saturationC(gamma(airC, 100.0) + std::log(humidity / MouldHumidity));
}

double temperatureFactor(double surfaceC, double indoorC, double outdoorC)
{
    // Demanding warmer indoor air also rules out a division by zero. The result is not clamped: 14
    // °C between 20 and 0 gives 0.7, 22 °C gives 1.1.
    if (!validIndoor(indoorC) || !validOutdoor(outdoorC) || !(indoorC > outdoorC) || !std::isfinite(surfaceC))
        return std::nan("");
    return (surfaceC - outdoorC) / (indoorC - outdoorC);
}

double dewPointC(const Conditions &c)
{
    return dewPointC(c.indoorC, c.indoorHumidity);
}

double mouldC(const Conditions &c)
{
    return mouldC(c.indoorC, c.indoorHumidity);
}

double temperatureFactor(double surfaceC, const Conditions &c)
{
    return temperatureFactor(surfaceC, c.indoorC, c.outdoorC);
}

Risk riskAt(double surfaceC, const Conditions &c)
{
    // A valid dew point means mouldC() is valid too, as both check the same limits. At 20 °C and
    // 50 %, a surface at 9 °C is Condensation, at 11 Mould, at 13 None.
    const double dew = dewPointC(c);
    if (std::isnan(dew) || !std::isfinite(surfaceC))
        return Risk::Unknown;
    if (surfaceC <= dew)
        return Risk::Condensation;
    if (surfaceC <= mouldC(c))
        return Risk::Mould;
    return Risk::None;
}

// Covers the air temperatures only: a surface temperature that is not finite still gives NaN while
// this text is empty.
QString noFactorReason(const Conditions &c)
{
    if (!c.hasIndoor() || !c.hasOutdoor())
        return QCoreApplication::translate("BuildingPhysics",
                                           "No temperature factor: give the indoor and the outdoor temperature.");
    if (!validIndoor(c.indoorC) || !validOutdoor(c.outdoorC))
        return QCoreApplication::translate("BuildingPhysics",
                                           "No temperature factor: a temperature is out of its limits.");
    if (!(c.indoorC > c.outdoorC))
        return QCoreApplication::translate("BuildingPhysics",
                                           "No temperature factor: the indoor air must be warmer than the outdoor air.");
    return QString();
}

QString riskCode(Risk risk)
{
    switch (risk) {
    case Risk::Condensation:
        return QStringLiteral("condensation");
    case Risk::Mould:
        return QStringLiteral("mould");
    // None and Unknown both give the empty word; riskName() tells them apart.
    default:
        return QString();
    }
}

QString riskName(Risk risk)
{
    switch (risk) {
    case Risk::Condensation:
        return QCoreApplication::translate("BuildingPhysics", "Condensation");
    case Risk::Mould:
        return QCoreApplication::translate("BuildingPhysics", "Mould");
    case Risk::Unknown:
        return QStringLiteral("-");
    default:
        return QString();
    }
}

} // namespace BuildingPhysics
