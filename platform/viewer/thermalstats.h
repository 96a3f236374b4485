#ifndef THERMALSTATS_H
#define THERMALSTATS_H

#include <QPoint>
#include <QSize>
#include <QVector>

#include "shapegeometry.h"

// What the viewer's analysis tools compute from a photo's temperatures: one
// value per picture pixel, row-major, in the unit shown. A region is a list
// of covered spans (a shape's); an empty region means the whole picture.
namespace ThermalStats {

using Span = ShapeGeometry::Span;
using Spans = QVector<Span>;

// The spans of the whole picture, one per row.
Spans wholePicture(const QSize &picture);

// The hottest and the coldest pixel of a region; the first one met, row by
// row, wins a tie. valid is false when the region covers no pixel.
struct HotCold
{
    QPoint hot;
    QPoint cold;
    double high = 0.0;
    double low = 0.0;
    bool valid = false;
};
HotCold hotCold(const double *values, const QSize &picture, const Spans &region);

// The distribution of a region's values over at most `binCount` bins, with
// its mean, median (the mean of the two middle values for an even count)
// and population standard deviation. The values of a photo come in levels
// levelStep apart (one per sample value): each bin then holds the same
// whole number of levels, centred on them, so that no bin is empty only
// because no level falls into it. Without a step (0) the bins split low to
// high equally. Bin i covers [binLow + i * binWidth, binLow + (i + 1) * binWidth).
struct Histogram
{
    QVector<int> bins;
    double binLow = 0.0;
    double binWidth = 0.0;
    double low = 0.0;
    double high = 0.0;
    double mean = 0.0;
    double median = 0.0;
    double deviation = 0.0;
    int count = 0;
};
Histogram histogram(const double *values, const QSize &picture, const Spans &region, int binCount,
                    double levelStep = 0.0);

// Which temperatures an isotherm marks; bounds in the unit of the values.
struct Isotherm
{
    enum Mode { Above, Below, Between };
    Mode mode = Above;
    double first = 0.0;    // the threshold; the lower bound for Between
    double second = 0.0;   // the upper bound for Between

    // Above and Below include the threshold itself; Between includes both
    // bounds, in whichever order they were given.
    bool matches(double value) const
    {
        switch (mode) {
        case Above:
            return value >= first;
        case Below:
            return value <= first;
        case Between:
            return value >= qMin(first, second) && value <= qMax(first, second);
        }
        return false;
    }
};
// The share (0 .. 1) of the count values that the isotherm marks; 0 for none.
double isothermShare(const double *values, int count, const Isotherm &isotherm);

// The values along a line's spans in their order (start to end).
QVector<double> profile(const double *values, const QSize &picture, const Spans &lineSpans);

} // namespace ThermalStats

#endif // THERMALSTATS_H
