#ifndef BUILDINGPHYSICS_H
#define BUILDINGPHYSICS_H

#include <QString>

#include "conditions.h"

// What the indoor air and the outdoor temperature say about an inside
// surface, all in degrees Celsius (a difference in kelvin):
// - the dew point θ_d of the indoor air, by the Magnus formula over water
//   with a = 17.62 and b = 243.12 °C (WMO guide No. 8, after Sonntag 1990):
//   γ = ln(φ/100) + a·θ/(b + θ), θ_d = b·γ / (a − γ);
// - the mould temperature θ_m, the surface temperature at which the air at
//   the surface reaches MouldHumidity: the same formula with φ/0.8, since
//   the surface holds the room's water vapour at a lower saturation pressure;
// - the temperature factor f_Rsi = (θ_si − θ_e) / (θ_i − θ_e) of a surface
//   at θ_si, which does not depend on the unit the three are read in.
// A value outside its limits, or a condition not given, has no result: NaN.
namespace BuildingPhysics {

constexpr double MagnusA = 17.62;
constexpr double MagnusB = 243.12;   // °C
// The range over water in which the Magnus constants above hold.
constexpr double MinIndoorC = -45.0;
constexpr double MaxIndoorC = 60.0;
// Outdoor air only enters f_Rsi; colder than this no building is inspected.
constexpr double MinOutdoorC = -60.0;
constexpr double MaxOutdoorC = 60.0;
// Relative humidity above 0 %: dry air has no dew point.
constexpr double MaxHumidity = 100.0;
// The surface humidity at which mould starts to grow (DIN 4108-2, EN ISO 13788).
constexpr double MouldHumidity = 80.0;
// How far above θ_d a surface is still flagged by the Dew Point alarm, by default.
constexpr double DefaultMarginK = 1.0;
// The lowest f_Rsi a sound building part shows (DIN 4108-2: f_Rsi >= 0.70).
constexpr double InsulationLimit = 0.70;

// A surface's risk: Condensation at or below θ_d, else Mould at or below
// θ_m, else None; Unknown without the indoor air or the surface temperature.
enum class Risk { Unknown, None, Mould, Condensation };

bool validIndoor(double celsius);
bool validHumidity(double percent);
bool validOutdoor(double celsius);
// True when every condition given is within its limits.
bool valid(const Conditions &conditions);

double dewPointC(double airC, double humidity);
double mouldC(double airC, double humidity);
// NaN unless the indoor air is warmer than the outdoor air.
double temperatureFactor(double surfaceC, double indoorC, double outdoorC);

double dewPointC(const Conditions &conditions);
double mouldC(const Conditions &conditions);
double temperatureFactor(double surfaceC, const Conditions &conditions);
Risk riskAt(double surfaceC, const Conditions &conditions);

// Why conditions give no f_Rsi, translated; empty when they give one.
QString noFactorReason(const Conditions &conditions);
// "condensation", "mould" or empty: the word of the measurements table.
QString riskCode(Risk risk);
// The risk as the user reads it, translated; empty for None, "-" for Unknown.
QString riskName(Risk risk);

} // namespace BuildingPhysics

#endif // BUILDINGPHYSICS_H
