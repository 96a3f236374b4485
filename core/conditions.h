#ifndef CONDITIONS_H
#define CONDITIONS_H

#include <cmath>

// The air around a building when a photo was taken, for judging its inside
// surfaces: the indoor air's temperature and relative humidity and the
// outdoor temperature. Degrees Celsius and percent; NaN: not given. Held
// once per photo, and for a whole export run.
struct Conditions
{
    double indoorC = std::nan("");
    double indoorHumidity = std::nan("");   // relative, percent
    double outdoorC = std::nan("");

    bool hasIndoor() const { return !std::isnan(indoorC); }
    bool hasIndoorHumidity() const { return !std::isnan(indoorHumidity); }
    bool hasOutdoor() const { return !std::isnan(outdoorC); }
    bool isEmpty() const { return !hasIndoor() && !hasIndoorHumidity() && !hasOutdoor(); }

    bool operator==(const Conditions &o) const
    {
        return same(indoorC, o.indoorC) && same(indoorHumidity, o.indoorHumidity) && same(outdoorC, o.outdoorC);
    }
    bool operator!=(const Conditions &o) const { return !(*this == o); }

private:
    static bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
};

#endif // CONDITIONS_H
