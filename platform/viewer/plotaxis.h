#ifndef PLOTAXIS_H
#define PLOTAXIS_H

#include <QVector>

// The tick values of a plot's axis: round numbers, steps of 1, 2 or 5
// times a power of ten.
namespace PlotAxis {

// The ticks from low to high, both included when round, at most about
// maxTicks of them; none for an empty or reversed range.
QVector<double> ticks(double low, double high, int maxTicks);
// The step the ticks of that range are apart.
double step(double low, double high, int maxTicks);

} // namespace PlotAxis

#endif // PLOTAXIS_H
