/*
 * Chooses round tick values for an axis; ticks() takes its spacing from step(), where 0 means that
 * the range has no ticks.
 */
#include "plotaxis.h"

#include <cmath>

namespace PlotAxis {

double step(double low, double high, int maxTicks)
{
    // Written as a negation so that a NaN limit is refused too.
    if (!(high > low) || maxTicks < 1)
        return 0.0;
    // From 0 to 23 with 5 ticks, rough is 4.6 and power 1, so the step is 5.
    const double rough = (high - low) / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough)
            return m * power;
    }
    return 10.0 * power;
}

QVector<double> ticks(double low, double high, int maxTicks)
{
    QVector<double> out;
    const double s = step(low, high, maxTicks);
    if (s <= 0.0)
        return out;
    // Counted in whole steps, so that no rounding error piles up.
    const qint64 first = qint64(std::ceil(low / s - 1e-9));
    // The small tolerance keeps an end tick that rounding in the division pushed just outside the
    // range.
    const qint64 last = qint64(std::floor(high / s + 1e-9));
    for (qint64 k = first; k <= last; ++k)
        out.append(k * s);
    return out;
}

} // namespace PlotAxis
