/*
 * Checks the conversion of a camera's temperature readings to other object parameters, and the
 * band signal beneath it, against values computed here by slower, independent means. The reference
 * integral feeds both the band signal test and a bisection that solves the correction formula. The
 * other correction tests build a synthetic photo in memory, ask for its per-sample table and its
 * per-pixel temperatures, and compare these with each other or with the camera's own reading. A
 * last group probes which parameter values are accepted. No state is shared between the tests, so
 * they can run in any order.
 */
#include <QtTest>

#include "bandsignal.h"
#include "imagefiledata.h"
#include "objectcorrection.h"
#include "shapegeometry.h"
#include "thermalpicture.h"

#include <cmath>
#include <cstring>

namespace {

// An independent band signal: Simpson's rule on 20,000 intervals in long
// double, far finer than the code under test needs.
long double referenceSignal(long double kelvin)
{
    // SI units throughout: the integrand is Planck's spectral radiance, taken over wavelengths
    // from 8 to 14 micrometres.
    const long double h = 6.62607015e-34L, c = 299792458.0L, k = 1.380649e-23L;
    const long double a = 8e-6L, b = 14e-6L;
    // Simpson's rule needs an even number of intervals. The weights below then run 1, 4, 2, 4, ...
    // 4, 1, and the sum is scaled by step / 3.
    const int n = 20000;
    const long double step = (b - a) / n;
    long double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const long double l = a + i * step;
        // expm1 keeps the digits that exp(x) - 1 would lose when the exponent is small, at long
        // wavelengths and high temperatures.
        const long double f = 2 * h * c * c / (std::pow(l, 5) * std::expm1(h * c / (l * k * kelvin)));
        sum += f * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * step / 3;
}

// The corrected temperature worked out apart from the code: the formula
// with the reference signal, solved by bisection.
double referenceCorrected(double cameraC, double cameraEps, double eps, double reflectedC)
{
    // Temperatures come in as Celsius, while the signal takes kelvin.
    const long double z = 273.15L;
    // Rebuilds what the detector saw from what the camera displayed: its own emissivity, and
    // surroundings taken to be at 20 C. That 20 must stay equal to the reflected temperature
    // cameraParameters() reports, or the two sides solve different problems.
    const long double measured = cameraEps * referenceSignal(cameraC + z)
        + (1 - cameraEps) * referenceSignal(20.0L + z);
    // Takes away the reflected share for the new parameters and scales up what the object itself
    // emits.
    const long double object = (measured - (1 - eps) * referenceSignal(reflectedC + z)) / eps;
    // The bracket is in kelvin. The signal rises with temperature, so a midpoint whose signal is
    // too low becomes the new lower end; about 29 halvings bring 2950 K under 1e-5 K. A signal at
    // or below zero would settle at 50 K instead of giving NaN, so rows using this need an object
    // with a positive signal.
    long double lo = 50, hi = 3000;
    while (hi - lo > 1e-5L) {
        const long double mid = (lo + hi) / 2;
        (referenceSignal(mid) < object ? lo : hi) = mid;
    }
    return double((lo + hi) / 2 - z);
}

// A 16 x 16 record whose pixels hold every sample value once, the straight
// calibration from lowC (sample 0) to highC (sample 255).
ImageFileData record(int emissivityPercent, double lowC, double highC)
{
    // The calibration fields are set before the loop because celsiusOfSample() is handed this same
    // record.
    ImageFileData d;
    d.width = 16;
    d.height = 16;
    d.emissivity = quint8(emissivityPercent);
    d.lowSample = 0;
    d.highSample = 255;
    // Temperatures are kept in tenths of a degree, so -20.3 becomes -203. The cast cuts off
    // anything finer than a tenth.
    d.lowTemp = qint16(lowC * 10);
    d.highTemp = qint16(highC * 10);
    for (int i = 0; i < 256; ++i) {
        // Pixel i holds sample i, so d.celsius.at(s) is also the reading for sample s, and row y
        // covers samples 16y to 16y + 15. The tests index by both meanings.
        d.samples.append(char(i));
        const double c = ThermalPicture::celsiusOfSample(&d, i);
        d.celsius.append(c);
        d.fahrenheit.append(c * 1.8 + 32);
    }
    return d;
}

} // namespace

class TestObjectCorrection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row of the _data slot that shares its name; the slots
    // without one run once.
    void bandSignal_data();
    void bandSignal();
    void cameraParametersChangeNothing_data();
    void cameraParametersChangeNothing();
    void correctedAsTheFormulaSays_data();
    void correctedAsTheFormulaSays();
    void noTemperatureIsLeftOut();
    void tableAndPixelsAgree();
    void limits_data();
    void limits();
};

void TestObjectCorrection::bandSignal_data()
{
    QTest::addColumn<double>("celsius");
    QTest::newRow("-100 C") << -100.0;
    QTest::newRow("-20 C") << -20.0;
    QTest::newRow("20 C") << 20.0;
    QTest::newRow("100 C") << 100.0;
    QTest::newRow("450 C") << 450.0;
    QTest::newRow("1000 C") << 1000.0;
}

void TestObjectCorrection::bandSignal()
{
    QFETCH(double, celsius);
    const double kelvin = celsius + 273.15;
    const double expected = double(referenceSignal(kelvin));
    const double s = BandSignal::signal(kelvin);
    // The tolerance is relative, since the signal differs greatly between -100 C and 1000 C.
    QVERIFY2(std::fabs(s - expected) <= 1e-6 * expected,
             qPrintable(QStringLiteral("S = %1, reference %2").arg(s, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    // And back: the temperature of the signal, to 0.001 K.
    QVERIFY(std::fabs(BandSignal::kelvinOf(s, 300.0) - kelvin) < 1e-3);
    // The second argument must not affect the answer: 300 and 3000 both have to lead back to the
    // same temperature.
    QVERIFY(std::fabs(BandSignal::kelvinOf(s, 3000.0) - kelvin) < 1e-3);
    // No temperature has a zero or negative signal, so the inverse answers NaN.
    QVERIFY(std::isnan(BandSignal::kelvinOf(0.0)));
    QVERIFY(std::isnan(BandSignal::kelvinOf(-1.0)));
}

void TestObjectCorrection::cameraParametersChangeNothing_data()
{
    QTest::addColumn<int>("emissivity");
    QTest::newRow("0.95") << 95;
    QTest::newRow("0.50") << 50;
    QTest::newRow("1.00") << 100;
    QTest::newRow("0.01") << 1;
}

void TestObjectCorrection::cameraParametersChangeNothing()
{
    QFETCH(int, emissivity);
    // Limits that are not whole degrees give samples with long binary fractions, where a needless
    // conversion to signal and back would show.
    const ImageFileData d = record(emissivity, -20.3, 311.7);
    const ObjectParameters camera = ObjectCorrection::cameraParameters(&d);
    QCOMPARE(camera.emissivity, emissivity / 100.0);
    QCOMPARE(camera.reflectedC, 20.0);
    // Bit for bit, not within a tolerance.
    const QVector<double> pixels = ObjectCorrection::celsius(&d, camera);
    QCOMPARE(pixels.size(), d.celsius.size());
    // The sizes are compared first, so memcmp stays inside both arrays.
    QVERIFY(std::memcmp(pixels.constData(), d.celsius.constData(), sizeof(double) * size_t(pixels.size())) == 0);
    const QVector<double> table = ObjectCorrection::sampleTable(&d, camera);
    for (int s = 0; s < 256; ++s) {
        QVERIFY(table.at(s) == ThermalPicture::celsiusOfSample(&d, s));
        QVERIFY(ObjectCorrection::correctedCelsius(d.celsius.at(s), camera.emissivity, camera) == d.celsius.at(s));
    }
}

void TestObjectCorrection::correctedAsTheFormulaSays_data()
{
    QTest::addColumn<double>("cameraC");
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflectedC");
    QTest::newRow("hot part, lower emissivity reads hotter") << 80.0 << 0.80 << 20.0;
    QTest::newRow("bare copper") << 45.0 << 0.10 << 20.0;
    QTest::newRow("warm surroundings") << 60.0 << 0.95 << 35.0;
    QTest::newRow("cold object, cold sky") << -10.0 << 0.70 << -40.0;
    QTest::newRow("furnace") << 700.0 << 0.60 << 150.0;
}

void TestObjectCorrection::correctedAsTheFormulaSays()
{
    QFETCH(double, cameraC);
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    ObjectParameters p;
    p.emissivity = emissivity;
    p.reflectedC = reflectedC;
    const double got = ObjectCorrection::correctedCelsius(cameraC, 0.95, p);
    const double expected = referenceCorrected(cameraC, 0.95, emissivity, reflectedC);
    QVERIFY2(std::fabs(got - expected) < 2e-3, qPrintable(QStringLiteral("%1 against %2").arg(got).arg(expected)));
    // With less emissivity than the camera assumed, and a reading above the surroundings, the
    // object has to be hotter than displayed. Only the "warm surroundings" row, at 0.95, skips
    // this.
    if (emissivity < 0.95 && cameraC > reflectedC)
        QVERIFY(got > cameraC);
}

void TestObjectCorrection::noTemperatureIsLeftOut()
{
    // A cold scene under a hot reflected temperature with little
    // emissivity: the object's signal comes out below zero.
    const ImageFileData d = record(95, -40.0, 150.0);
    ObjectParameters p;
    p.emissivity = 0.1;
    p.reflectedC = 100.0;
    const QVector<double> table = ObjectCorrection::sampleTable(&d, p);
    QVERIFY(std::isnan(table.at(0)));
    QVERIFY(!std::isnan(table.at(255)));
    int without = 0;
    for (double t : table)
        without += std::isnan(t) ? 1 : 0;
    // Both kinds of sample must occur, or the shape checks below would prove nothing.
    QVERIFY(without > 0 && without < 256);

    // A shape over both kinds of pixels measures only those with a temperature.
    const QVector<double> pixels = ObjectCorrection::celsius(&d, p);
    // A span is a row, then its first and last column, both included.
    const QVector<ShapeGeometry::Span> all = {{0, 0, 15}};   // samples 0..15
    const QVector<ShapeGeometry::Span> last = {{15, 0, 15}}; // samples 240..255
    const ShapeGeometry::Stats none = ShapeGeometry::measure(all, pixels.constData(), 16);
    const ShapeGeometry::Stats some = ShapeGeometry::measure(last, pixels.constData(), 16);
    QVERIFY(none.count < 16);
    QCOMPARE(some.count, 16);
    // Sample 255 is the hottest pixel of the last row, so its table entry must be the maximum.
    QCOMPARE(some.high, table.at(255));
    QVERIFY(!std::isnan(some.avg));
    // A shape without a single usable pixel reports 0 as its maximum, not NaN. Which branch runs
    // depends on how many of samples 0 to 15 keep a temperature.
    if (none.count == 0) {
        QCOMPARE(none.high, 0.0);
    } else {
        QVERIFY(!std::isnan(none.high) && !std::isnan(none.low) && !std::isnan(none.avg));
    }
}

void TestObjectCorrection::tableAndPixelsAgree()
{
    const ImageFileData d = record(90, 10.0, 95.0);
    ObjectParameters p;
    p.emissivity = 0.8;
    p.reflectedC = 25.0;
    const QVector<double> table = ObjectCorrection::sampleTable(&d, p);
    const QVector<double> pixels = ObjectCorrection::celsius(&d, p);
    // The sample goes through uchar because char may be signed: sample 200 would otherwise become
    // index -56.
    for (int i = 0; i < pixels.size(); ++i)
        QCOMPARE(pixels.at(i), table.at(uchar(d.samples.at(i))));
    // 0.9 is the record's 90 percent, handed over here as the camera's emissivity.
    QVERIFY(std::fabs(table.at(200) - ObjectCorrection::correctedCelsius(d.celsius.at(200), 0.9, p)) < 1e-9);
}

void TestObjectCorrection::limits_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflectedC");
    QTest::addColumn<double>("windowC");              // NaN: the file's
    QTest::addColumn<double>("windowTransmission");
    QTest::addColumn<bool>("valid");
    // NaN in a window field means "not given by the user" and is valid, whereas the NaN emissivity
    // row below must be refused.
    const double file = std::nan("");
    // The end values themselves are accepted: reflected -100 passes and -100.1 fails, 1000 passes
    // and 1000.5 fails.
    QTest::newRow("lowest") << 0.01 << -100.0 << file << file << true;
    QTest::newRow("highest") << 1.0 << 1000.0 << file << file << true;
    QTest::newRow("emissivity 0") << 0.0 << 20.0 << file << file << false;
    QTest::newRow("emissivity above 1") << 1.01 << 20.0 << file << file << false;
    QTest::newRow("reflected too cold") << 0.9 << -100.1 << file << file << false;
    QTest::newRow("reflected too hot") << 0.9 << 1000.5 << file << file << false;
    QTest::newRow("emissivity NaN") << std::nan("") << 20.0 << file << file << false;
    QTest::newRow("window at its limits") << 0.9 << 20.0 << -60.0 << 1.0 << true;
    QTest::newRow("window hot, barely clear") << 0.9 << 20.0 << 200.0 << 0.001 << true;
    QTest::newRow("window transmission 0") << 0.9 << 20.0 << file << 0.0 << false;
    QTest::newRow("window transmission above 1") << 0.9 << 20.0 << file << 1.01 << false;
    QTest::newRow("window too hot") << 0.9 << 20.0 << 200.5 << file << false;
    QTest::newRow("window too cold") << 0.9 << 20.0 << -60.5 << file << false;
}

void TestObjectCorrection::limits()
{
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    QFETCH(double, windowC);
    QFETCH(double, windowTransmission);
    QFETCH(bool, valid);
    ObjectParameters p;
    p.emissivity = emissivity;
    p.reflectedC = reflectedC;
    p.windowC = windowC;
    p.windowTransmission = windowTransmission;
    QCOMPARE(ObjectCorrection::valid(p), valid);
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestObjectCorrection)
#include "tst_objectcorrection.moc"
