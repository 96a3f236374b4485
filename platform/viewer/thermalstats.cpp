/*
 * Computes figures from a row-major array of per-pixel temperatures: extremes, distribution, the
 * share an isotherm marks and the values along a line. The functions that take a region share one
 * walker, which clips the spans to the picture and visits the pixels span by span. NaN stands for
 * a pixel without a temperature: the extremes and the distribution leave it out, while a line
 * keeps it. Nothing is held between calls, and null values give an empty or zero result.
 */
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
        // Both ends of a span are inclusive, hence width - 1; a span wholly outside the picture
        // leaves x0 > x1 and the loop does not run.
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
        if (std::isnan(v))   // no temperature under the parameters in force
            return;
        // The first value that is not NaN seeds both extremes; the strict comparisons below then
        // keep the earliest pixel on a tie.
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

Histogram histogram(const double *values, const QSize &picture, const Spans &region, int binCount,
                    double levelStep)
{
    Histogram h;
    if (!values || binCount < 1)
        return h;
    const int width = picture.width();
    double sum = 0;
    forEachPixel(picture, region, [&](int x, int y) {
        const double v = values[qint64(y) * width + x];
        if (std::isnan(v))
            return;
        if (h.count == 0 || v < h.low)
            h.low = v;
        if (h.count == 0 || v > h.high)
            h.high = v;
        sum += v;
        ++h.count;
    });
    // Without a value there is no mean to divide for, but the caller still gets binCount bins, all
    // zero.
    if (h.count == 0) {
        h.bins.fill(0, binCount);
        return h;
    }
    h.mean = sum / h.count;

    // The shown bins: whole numbers of levels each, or equal parts of the span.
    const bool levelled = levelStep > 0 && (h.high - h.low) / levelStep < 1e6;
    // For example, 20.0 to 20.9 in steps of 0.1 with binCount 4: 10 levels, 3 per bin, so 4 bins,
    // the last holding a single level. The first bin starts half a step low, at 19.95, and each is
    // 0.3 wide.
    const int levels = levelled ? qRound((h.high - h.low) / levelStep) + 1 : 0;
    const int perShown = levelled ? (levels + binCount - 1) / binCount : 0;
    const int shown = levelled ? (levels + perShown - 1) / perShown : binCount;
    h.bins.fill(0, shown);
    if (levelled) {
        h.binLow = h.low - levelStep / 2;
        h.binWidth = perShown * levelStep;
    } else {
        h.binLow = h.low;
        h.binWidth = h.high > h.low ? (h.high - h.low) / binCount : 1.0;
    }
    const double toShown = levelled ? 1.0 / levelStep : (h.high > h.low ? binCount / (h.high - h.low) : 0.0);
    const auto shownOf = [=](double v) {
        const int bin = levelled ? qRound((v - h.low) * toShown) / perShown : int((v - h.low) * toShown);
        // In equal parts the highest value comes out at binCount, one past the end, and is put
        // into the last bin.
        return qBound(0, bin, shown - 1);
    };

    // The median without sorting everything: fine bins, 64 times as many as
    // asked for, find the bins that hold the middle values, and only their
    // values are selected from.
    const int perBin = 64;
    const int fineCount = binCount * perBin;
    QVector<int> fineBins(fineCount, 0);
    int *fine = fineBins.data();
    const double span = h.high - h.low;
    const double toFine = span > 0 ? fineCount / span : 0.0;
    const double low = h.low;
    const double mean = h.mean;
    // A higher value never gets a lower fine bin, so counting through the bins in order finds the
    // one that holds a given rank.
    const auto fineOf = [=](double v) { return qMin(int((v - low) * toFine), fineCount - 1); };
    double squares = 0;
    int *bins = h.bins.data();
    forEachPixel(picture, region, [&](int x, int y) {
        const double v = values[qint64(y) * width + x];
        if (std::isnan(v))
            return;
        squares += (v - mean) * (v - mean);
        ++fine[fineOf(v)];
        ++bins[shownOf(v)];
    });
    h.deviation = std::sqrt(squares / h.count);

    // The fine bin of the k-th value (from 0) and its rank inside that bin.
    const auto locate = [&](int k, int *rank) {
        int bin = 0;
        // With fine counts 2, 0, 3 and k = 3, the first bin takes 2 off and the empty one nothing,
        // giving bin 2 and rank 1. It ends inside the array because k is below h.count.
        while (k >= fine[bin]) {
            k -= fine[bin];
            ++bin;
        }
        *rank = k;
        return bin;
    };
    const int mid = h.count / 2;
    int rankHigh = 0, rankLow = 0;
    const int binHigh = locate(mid, &rankHigh);
    const int binLow = h.count % 2 ? binHigh : locate(mid - 1, &rankLow);
    QVector<double> inHigh, inLow;
    inHigh.reserve(fine[binHigh]);
    forEachPixel(picture, region, [&](int x, int y) {
        const double v = values[qint64(y) * width + x];
        if (std::isnan(v))
            return;
        const int f = fineOf(v);
        // When both middle values share a bin, inLow stays empty and inHigh serves for both.
        if (f == binHigh)
            inHigh.append(v);
        else if (f == binLow)
            inLow.append(v);
    });
    std::nth_element(inHigh.begin(), inHigh.begin() + rankHigh, inHigh.end());
    h.median = inHigh.at(rankHigh);
    if (h.count % 2 == 0) {
        QVector<double> &lower = binLow == binHigh ? inHigh : inLow;
        std::nth_element(lower.begin(), lower.begin() + rankLow, lower.end());
        h.median = (h.median + lower.at(rankLow)) / 2;
    }
    return h;
}

double isothermShare(const double *values, int count, const Isotherm &isotherm)
{
    // NaN fails each comparison in matches(), so such a value counts as unmarked but still stays
    // in the divisor.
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
    // An empty line has to end here, because forEachPixel() would take it for the whole picture.
    if (!values || lineSpans.isEmpty())
        return out;
    out.reserve(lineSpans.size());
    const int width = picture.width();
    forEachPixel(picture, lineSpans, [&](int x, int y) { out.append(values[qint64(y) * width + x]); });
    return out;
}

} // namespace ThermalStats
