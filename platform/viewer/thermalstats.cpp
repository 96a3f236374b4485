#include "thermalstats.h"

#include <algorithm>
#include <cmath>

namespace ThermalStats {

namespace {

// The spans clipped to the picture, so that a region handed in by anyone
// never reads outside the values.
template<typename F>
void forEachPixel(const QSize &picture, const Spans &region, F f)
{
    const Spans whole = region.isEmpty() ? wholePicture(picture) : Spans();
    const Spans &spans = region.isEmpty() ? whole : region;
    for (const ShapeGeometry::Span &s : spans) {
        if (s.y < 0 || s.y >= picture.height())
            continue;
        const int x0 = qMax(0, s.x0);
        const int x1 = qMin(picture.width() - 1, s.x1);
        for (int x = x0; x <= x1; ++x)
            f(x, s.y);
    }
}

} // namespace

Spans wholePicture(const QSize &picture)
{
    Spans spans;
    if (picture.isEmpty())
        return spans;
    spans.reserve(picture.height());
    for (int y = 0; y < picture.height(); ++y)
        spans.append({y, 0, picture.width() - 1});
    return spans;
}

HotCold hotCold(const double *values, const QSize &picture, const Spans &region)
{
    HotCold r;
    if (!values)
        return r;
    const int width = picture.width();
    forEachPixel(picture, region, [&](int x, int y) {
        const double v = values[qint64(y) * width + x];
        if (!r.valid) {
            r.valid = true;
            r.hot = r.cold = QPoint(x, y);
            r.high = r.low = v;
            return;
        }
        if (v > r.high) {
            r.high = v;
            r.hot = QPoint(x, y);
        }
        if (v < r.low) {
            r.low = v;
            r.cold = QPoint(x, y);
        }
    });
    return r;
}

Histogram histogram(const double *values, const QSize &picture, const Spans &region, int binCount)
{
    Histogram h;
    if (!values || binCount < 1)
        return h;
    const int width = picture.width();
    QVector<double> all;
    all.reserve(region.isEmpty() ? picture.width() * picture.height() : 256);
    forEachPixel(picture, region, [&](int x, int y) { all.append(values[qint64(y) * width + x]); });
    h.count = all.size();
    h.bins.fill(0, binCount);
    if (h.count == 0)
        return h;
    const auto range = std::minmax_element(all.cbegin(), all.cend());
    h.low = *range.first;
    h.high = *range.second;
    double sum = 0;
    for (double v : qAsConst(all))
        sum += v;
    h.mean = sum / h.count;
    double squares = 0;
    const double span = h.high - h.low;
    for (double v : qAsConst(all)) {
        squares += (v - h.mean) * (v - h.mean);
        const int bin = span > 0 ? int((v - h.low) / span * binCount) : 0;
        ++h.bins[qBound(0, bin, binCount - 1)];
    }
    h.deviation = std::sqrt(squares / h.count);
    // The middle by selection, not a full sort: linear on average.
    const int mid = h.count / 2;
    std::nth_element(all.begin(), all.begin() + mid, all.end());
    h.median = all.at(mid);
    if (h.count % 2 == 0)
        h.median = (h.median + *std::max_element(all.cbegin(), all.cbegin() + mid)) / 2;
    return h;
}

double isothermShare(const double *values, int count, const Isotherm &isotherm)
{
    if (!values || count <= 0)
        return 0.0;
    int matching = 0;
    for (int i = 0; i < count; ++i)
        matching += isotherm.matches(values[i]) ? 1 : 0;
    return double(matching) / count;
}

QVector<double> profile(const double *values, const QSize &picture, const Spans &lineSpans)
{
    QVector<double> out;
    if (!values || lineSpans.isEmpty())
        return out;
    out.reserve(lineSpans.size());
    const int width = picture.width();
    forEachPixel(picture, lineSpans, [&](int x, int y) { out.append(values[qint64(y) * width + x]); });
    return out;
}

} // namespace ThermalStats
