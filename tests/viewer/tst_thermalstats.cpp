/*
 * Checks the ThermalStats functions against plain recomputation on a small made-up photo. photo()
 * builds the same 200 values on each call and valuesIn() picks out those a region covers, so the
 * tests work out the expected extremes, mean, median and shares on their own. The hot-and-cold
 * test and the histogram test share one set of regions, in which an empty region stands for the
 * whole photo. The later tests pin the order of a profile and the results for empty, off-photo and
 * flat input.
 */
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "thermalstats.h"

using ThermalStats::Span;
using ThermalStats::Spans;

namespace {

// A 20 x 10 photo of known temperatures: a gentle slope with one hot and
// one cold pixel, and the values each test recomputes by brute force.
const QSize Size(20, 10);
// Lies at index 2 * 20 + 13 = 53 of the row-by-row list. Apart from this point and Cold, the
// formula in photo() stays between 17.3 and 33.5, so each of the two is the sole extreme.
const QPoint Hot(13, 2);
const QPoint Cold(4, 8);

QVector<double> photo()
{
    QVector<double> v;
    for (int y = 0; y < Size.height(); ++y)
        for (int x = 0; x < Size.width(); ++x)
            v.append(QPoint(x, y) == Hot ? 95.5 : QPoint(x, y) == Cold ? -12.25 : 20 + 0.7 * x - 0.3 * y + (x * y % 7) * 0.1);
    return v;
}

// Both ends of a span count: {1, 10, 15} gives six values. Columns are clipped to the photo and
// rows outside it give nothing.
QVector<double> valuesIn(const QVector<double> &all, const Spans &region)
{
    QVector<double> out;
    for (const Span &s : region)
        for (int x = qMax(0, s.x0); x <= qMin(Size.width() - 1, s.x1); ++x)
            if (s.y >= 0 && s.y < Size.height())
                out.append(all.at(s.y * Size.width() + x));
    return out;
}

} // namespace

// QtTest keeps row values as variants, so Spans must be a declared metatype before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(Spans)

class TestThermalStats : public QObject
{
    Q_OBJECT

private slots:
    void regions_data();
    void hotCold_data() { regions_data(); }
    void hotCold();
    void histogram_data() { regions_data(); }
    void histogram();
    void isothermShare_data();
    void isothermShare();
    void profileFollowsTheLine();
    void emptyInputs();
};

void TestThermalStats::regions_data()
{
    QTest::addColumn<Spans>("region");
    QTest::newRow("whole photo") << Spans();
    QTest::newRow("a rectangle round the hot pixel") << Spans{{1, 10, 15}, {2, 10, 15}, {3, 10, 15}};
    // Rows -1 and 12 add nothing and row 8 is cut to columns 0 to 6, which leaves seven values,
    // the cold pixel among them.
    QTest::newRow("spans reaching off the photo") << Spans{{-1, 0, 30}, {8, -5, 6}, {12, 0, 3}};
    QTest::newRow("one pixel") << Spans{{5, 7, 7}};
    // The values are 23.4 and 24.6, so the median has to be their average, 24.0, and neither of
    // the two.
    QTest::newRow("two pixels, even count") << Spans{{5, 7, 8}};
}

void TestThermalStats::hotCold()
{
    QFETCH(Spans, region);
    const QVector<double> all = photo();
    const ThermalStats::HotCold r = ThermalStats::hotCold(all.constData(), Size, region);
    const Spans used = region.isEmpty() ? ThermalStats::wholePicture(Size) : region;
    const QVector<double> in = valuesIn(all, used);
    QVERIFY(r.valid);
    QCOMPARE(r.high, *std::max_element(in.cbegin(), in.cend()));
    QCOMPARE(r.low, *std::min_element(in.cbegin(), in.cend()));
    // The value at the reported point is compared, not the point itself, so any of several equal
    // extremes would pass.
    QCOMPARE(all.at(r.hot.y() * Size.width() + r.hot.x()), r.high);
    QCOMPARE(all.at(r.cold.y() * Size.width() + r.cold.x()), r.low);
    if (region.isEmpty()) {
        QCOMPARE(r.hot, Hot);
        QCOMPARE(r.cold, Cold);
    }
}

void TestThermalStats::histogram()
{
    QFETCH(Spans, region);
    const QVector<double> all = photo();
    const Spans used = region.isEmpty() ? ThermalStats::wholePicture(Size) : region;
    QVector<double> in = valuesIn(all, used);
    const ThermalStats::Histogram h = ThermalStats::histogram(all.constData(), Size, region, 16);

    QCOMPARE(h.count, in.size());
    double sum = 0;
    for (double v : in)
        sum += v;
    const double mean = sum / in.size();
    double squares = 0;
    for (double v : in)
        squares += (v - mean) * (v - mean);
    std::sort(in.begin(), in.end());
    const double median = in.size() % 2 ? in.at(in.size() / 2) : (in.at(in.size() / 2 - 1) + in.at(in.size() / 2)) / 2;
    QVERIFY(qAbs(h.mean - mean) < 1e-9);
    QCOMPARE(h.median, median);
    // Squares are divided by the count, not the count less one, so a single pixel gives 0 instead
    // of 0 / 0.
    QVERIFY(qAbs(h.deviation - std::sqrt(squares / in.size())) < 1e-9);
    QCOMPARE(h.low, in.first());
    QCOMPARE(h.high, in.last());
    QCOMPARE(h.bins.size(), 16);
    int total = 0;
    for (int b : h.bins)
        total += b;
    QCOMPARE(total, in.size());
    // The extremes land in the first and last bins.
    QVERIFY(h.bins.first() > 0);
    if (h.high > h.low)
        QVERIFY(h.bins.last() > 0);
}

void TestThermalStats::isothermShare_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");

    QTest::newRow("above 30") << int(ThermalStats::Isotherm::Above) << 30.0 << 0.0;
    // Bounds are inclusive: 95.5 >= 95.5 holds for the hot pixel alone, a share of 1 / 200 =
    // 0.005.
    QTest::newRow("above the hottest: only it") << int(ThermalStats::Isotherm::Above) << 95.5 << 0.0;
    QTest::newRow("above everything") << int(ThermalStats::Isotherm::Above) << 100.0 << 0.0;
    QTest::newRow("below 22") << int(ThermalStats::Isotherm::Below) << 22.0 << 0.0;
    QTest::newRow("between 25 and 28") << int(ThermalStats::Isotherm::Between) << 25.0 << 28.0;
    QTest::newRow("between, bounds reversed") << int(ThermalStats::Isotherm::Between) << 28.0 << 25.0;
}

void TestThermalStats::isothermShare()
{
    QFETCH(int, mode);
    QFETCH(double, first);
    QFETCH(double, second);
    const QVector<double> all = photo();
    ThermalStats::Isotherm iso;
    iso.mode = ThermalStats::Isotherm::Mode(mode);
    iso.first = first;
    iso.second = second;
    int matching = 0;
    for (double v : all) {
        const bool hit = mode == ThermalStats::Isotherm::Above ? v >= first
                       : mode == ThermalStats::Isotherm::Below ? v <= first
                       : v >= qMin(first, second) && v <= qMax(first, second);
        matching += hit;
    }
    QCOMPARE(ThermalStats::isothermShare(all.constData(), all.size(), iso), double(matching) / all.size());
}

void TestThermalStats::profileFollowsTheLine()
{
    const QVector<double> all = photo();
    // A line's spans, one pixel each, from its start; the last one is off the photo.
    const Spans line{{2, 16, 16}, {2, 15, 15}, {2, 14, 14}, {2, 13, 13}, {3, 12, 12}, {-1, 11, 11}};
    // The dropped span is the last one, so p.at(i) and line.at(i) still belong together. The
    // columns run downwards from 16, which would expose a profile that sorted its spans.
    const QVector<double> p = ThermalStats::profile(all.constData(), Size, line);
    QCOMPARE(p.size(), 5);
    for (int i = 0; i < p.size(); ++i)
        QCOMPARE(p.at(i), all.at(line.at(i).y * Size.width() + line.at(i).x0));
    QCOMPARE(p.at(3), 95.5);
}

void TestThermalStats::emptyInputs()
{
    const QVector<double> all = photo();
    QVERIFY(!ThermalStats::hotCold(nullptr, Size, {}).valid);
    QVERIFY(!ThermalStats::hotCold(all.constData(), Size, Spans{{50, 0, 3}}).valid);
    QCOMPARE(ThermalStats::histogram(all.constData(), Size, Spans{{-3, 0, 3}}, 8).count, 0);
    QCOMPARE(ThermalStats::histogram(all.constData(), QSize(), {}, 8).count, 0);
    QVERIFY(ThermalStats::profile(all.constData(), Size, {}).isEmpty());
    QCOMPARE(ThermalStats::isothermShare(all.constData(), 0, {}), 0.0);
    // A flat region: one bin holds everything.
    const QVector<double> flat(12, 3.0);
    // Low equals high here, so the range to divide into eight bins is zero; the twelve values must
    // still be counted, in the first bin.
    const ThermalStats::Histogram h = ThermalStats::histogram(flat.constData(), QSize(4, 3), {}, 8);
    QCOMPARE(h.bins.first(), 12);
    QCOMPARE(h.deviation, 0.0);
}

QTEST_GUILESS_MAIN(TestThermalStats)
#include "tst_thermalstats.moc"
