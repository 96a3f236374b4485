/*
 * Checks the dew point, mould temperature, surface risk and temperature factor of BuildingPhysics
 * against fixed numbers. Each test runs once per row of the _data method that shares its name;
 * publishedFigures has no rows and runs once. NaN plays two parts: as input it means a value was
 * not given, as a result it means the calculation was refused. Where a function has two forms,
 * loose numbers and a Conditions record, the tests feed both the same values, so the forms cannot
 * drift apart.
 */
#include <QtTest>

#include "buildingphysics.h"

#include <cmath>

// A test column stores its values in QVariant, which needs the enum known to the meta type system.
// This has to stand before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(BuildingPhysics::Risk)

// The reference values were worked out apart from the code, in Python from
// the Magnus formula over water (a = 17.62, b = 243.12 °C):
//   γ = ln(φ/100) + aθ/(b+θ), θ_d = bγ/(a−γ); θ_m the same with φ/0.8.
class tst_BuildingPhysics : public QObject
{
    Q_OBJECT

private slots:
    void dewPointAndMould_data();
    void dewPointAndMould();
    void publishedFigures();
    void refusals_data();
    void refusals();
    void temperatureFactor_data();
    void temperatureFactor();
    void noFactorSaysWhy_data();
    void noFactorSaysWhy();
    void risk_data();
    void risk();
};

// Worked for 20 °C and 50 %: γ = ln 0.5 + 17.62 · 20 / 263.12 = 0.6462, so θ_d = 243.12 · 0.6462 /
// (17.62 − 0.6462) = 9.2552. For θ_m the humidity becomes 50 / 0.8 = 62.5 %, which gives 12.6172.
void tst_BuildingPhysics::dewPointAndMould_data()
{
    QTest::addColumn<double>("indoor");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<double>("dew");
    QTest::addColumn<double>("mould");
    QTest::newRow("living room 20 °C 50 %") << 20.0 << 50.0 << 9.2552 << 12.6172;
    QTest::newRow("bathroom 20 °C 65 %") << 20.0 << 65.0 << 13.2174 << 16.6865;
    QTest::newRow("dry office 22 °C 40 %") << 22.0 << 40.0 << 7.7722 << 11.0946;
    // Here φ/0.8 is exactly 100 %, the logarithm vanishes and the formula returns the air
    // temperature itself.
    QTest::newRow("humidity 80 %: mould at the air's own temperature") << 18.0 << 80.0 << 14.4959 << 18.0;
    // Saturated air turns φ/0.8 into 125 %, so the mould temperature lies above the air. The
    // result is not capped at the indoor temperature.
    QTest::newRow("saturated: dew point is the air") << 25.0 << 100.0 << 25.0 << 28.7977;
    QTest::newRow("above 80 %: mould above the air") << 20.0 << 85.0 << 17.3994 << 20.9834;
    // At 0 °C the term aθ/(b+θ) is zero and only ln 0.6 is left, so the sign of the result comes
    // from the humidity alone.
    QTest::newRow("unheated at 0 °C") << 0.0 << 60.0 << -6.8498 << -3.9057;
    QTest::newRow("below freezing") << -10.0 << 90.0 << -11.3290 << -8.4961;
}

void tst_BuildingPhysics::dewPointAndMould()
{
    QFETCH(double, indoor);
    QFETCH(double, humidity);
    QFETCH(double, dew);
    QFETCH(double, mould);
    // The table holds four decimals, hence the tolerance of a thousandth. A NaN fails here too,
    // because a comparison with NaN is false.
    QVERIFY2(std::abs(BuildingPhysics::dewPointC(indoor, humidity) - dew) < 1e-3,
             qPrintable(QString::number(BuildingPhysics::dewPointC(indoor, humidity), 'f', 5)));
    QVERIFY2(std::abs(BuildingPhysics::mouldC(indoor, humidity) - mould) < 1e-3,
             qPrintable(QString::number(BuildingPhysics::mouldC(indoor, humidity), 'f', 5)));
    Conditions c;
    c.indoorC = indoor;
    c.indoorHumidity = humidity;
    QCOMPARE(BuildingPhysics::dewPointC(c), BuildingPhysics::dewPointC(indoor, humidity));
    QCOMPARE(BuildingPhysics::mouldC(c), BuildingPhysics::mouldC(indoor, humidity));
}

// Rounding to one decimal takes 9.2552 to 9.3 and 12.6172 to 12.6. It ties the formula to figures
// from outside the reference calculation.
void tst_BuildingPhysics::publishedFigures()
{
    // The figures building physics tables give for a room at 20 °C and 50 %.
    QCOMPARE(std::round(BuildingPhysics::dewPointC(20.0, 50.0) * 10) / 10, 9.3);
    QCOMPARE(std::round(BuildingPhysics::mouldC(20.0, 50.0) * 10) / 10, 12.6);
}

// Each row breaks one input and keeps the other one good, so a refusal can only come from the
// input named in the tag.
void tst_BuildingPhysics::refusals_data()
{
    QTest::addColumn<double>("indoor");
    QTest::addColumn<double>("humidity");
    const double nan = std::nan("");
    // Zero is refused as well as negative values, since the logarithm of 0 has no finite value.
    // The upper end differs: 100 % is accepted, 100.5 % is not.
    QTest::newRow("humidity 0 %: dry air has no dew point") << 20.0 << 0.0;
    QTest::newRow("humidity below 0 %") << 20.0 << -5.0;
    QTest::newRow("humidity above 100 %") << 20.0 << 100.5;
    QTest::newRow("humidity not given") << 20.0 << nan;
    QTest::newRow("humidity infinite") << 20.0 << double(INFINITY);
    QTest::newRow("indoor below the formula's range") << -46.0 << 50.0;
    QTest::newRow("indoor above the formula's range") << 61.0 << 50.0;
    QTest::newRow("indoor not given") << nan << 50.0;
}

void tst_BuildingPhysics::refusals()
{
    QFETCH(double, indoor);
    QFETCH(double, humidity);
    QVERIFY(std::isnan(BuildingPhysics::dewPointC(indoor, humidity)));
    QVERIFY(std::isnan(BuildingPhysics::mouldC(indoor, humidity)));
    Conditions c;
    c.indoorC = indoor;
    c.indoorHumidity = humidity;
    // The surface of 5 °C is a usable number, so Unknown can only come from the conditions.
    QCOMPARE(BuildingPhysics::riskAt(5.0, c), BuildingPhysics::Risk::Unknown);
    // A value given but out of its limits makes the conditions refused;
    // one not given does not.
    const bool given = !std::isnan(indoor) && !std::isnan(humidity);
    // Infinity is not NaN, so an infinite humidity counts as given and makes the conditions
    // invalid. A NaN humidity leaves them valid, although no dew point can be worked out from
    // them.
    QCOMPARE(BuildingPhysics::valid(c), !given);
}

// The factor is (surface − outdoor) / (indoor − outdoor). For the sound wall that is (17 + 5) /
// (20 + 5) = 0.88.
void tst_BuildingPhysics::temperatureFactor_data()
{
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("indoor");
    QTest::addColumn<double>("outdoor");
    QTest::addColumn<double>("factor");
    QTest::newRow("at the mould temperature, 0 °C outside") << 12.6 << 20.0 << 0.0 << 0.63;
    QTest::newRow("sound wall, frost outside") << 17.0 << 20.0 << -5.0 << 0.88;
    QTest::newRow("surface at the indoor air") << 20.0 << 20.0 << 0.0 << 1.0;
    QTest::newRow("surface at the outdoor air") << -5.0 << 20.0 << -5.0 << 0.0;
    // The factor is not clamped to 0..1: (−10 + 5) / 25 = −0.2.
    QTest::newRow("surface colder than outside") << -10.0 << 20.0 << -5.0 << -0.2;
}

void tst_BuildingPhysics::temperatureFactor()
{
    QFETCH(double, surface);
    QFETCH(double, indoor);
    QFETCH(double, outdoor);
    QFETCH(double, factor);
    // The tolerance is absolute because one row expects 0, where a relative comparison would leave
    // no room for rounding.
    QVERIFY(std::abs(BuildingPhysics::temperatureFactor(surface, indoor, outdoor) - factor) < 1e-9);
    // A ratio of differences: the same read in °F.
    const auto f = [](double c) { return c * 1.8 + 32; };
    // The 32 cancels in both differences and the 1.8 in the ratio: 17, 20 and −5 °C are 62.6, 68
    // and 23 °F, and 39.6 / 45 is again 0.88.
    QVERIFY(std::abs((f(surface) - f(outdoor)) / (f(indoor) - f(outdoor)) - factor) < 1e-9);
    Conditions c;
    c.indoorC = indoor;
    c.outdoorC = outdoor;
    // Where a factor exists there must be no reason against it; noFactorSaysWhy checks the
    // opposite case.
    QVERIFY(BuildingPhysics::noFactorReason(c).isEmpty());
}

void tst_BuildingPhysics::noFactorSaysWhy_data()
{
    QTest::addColumn<double>("indoor");
    QTest::addColumn<double>("outdoor");
    QTest::addColumn<QString>("reason");
    const double nan = std::nan("");
    QTest::newRow("indoor equal to outdoor") << 20.0 << 20.0 << "warmer";
    // The division would work here, (15 − 25) / (20 − 25) = 2, so the refusal rests on the
    // direction of the heat flow and not on a zero divisor.
    QTest::newRow("warmer outside than in") << 20.0 << 25.0 << "warmer";
    QTest::newRow("no outdoor") << 20.0 << nan << "give";
    QTest::newRow("no indoor") << nan << 0.0 << "give";
    // Indoor is warmer than outdoor in this row, so only the limit on the outdoor value stands in
    // the way of a factor.
    QTest::newRow("outdoor out of limits") << 20.0 << -80.0 << "limits";
}

void tst_BuildingPhysics::noFactorSaysWhy()
{
    QFETCH(double, indoor);
    QFETCH(double, outdoor);
    QFETCH(QString, reason);
    QVERIFY(std::isnan(BuildingPhysics::temperatureFactor(15.0, indoor, outdoor)));
    Conditions c;
    c.indoorC = indoor;
    c.outdoorC = outdoor;
    QVERIFY(std::isnan(BuildingPhysics::temperatureFactor(15.0, c)));
    const QString said = BuildingPhysics::noFactorReason(c);
    // Only the opening words and one telling word are fixed; the rest of the sentence may be
    // reworded without breaking the test.
    QVERIFY2(said.startsWith(QLatin1String("No temperature factor")) && said.contains(reason), qPrintable(said));
}

void tst_BuildingPhysics::risk_data()
{
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<BuildingPhysics::Risk>("risk");
    // 20 °C, 50 %: θ_d 9.2552, θ_m 12.6172.
    QTest::newRow("well below the dew point") << 5.0 << 50.0 << BuildingPhysics::Risk::Condensation;
    // This row and the next enclose the dew point of 9.2552 within a hundredth of a degree, and
    // 12.61 and 12.62 do the same for the mould temperature.
    QTest::newRow("just below the dew point") << 9.25 << 50.0 << BuildingPhysics::Risk::Condensation;
    QTest::newRow("just above the dew point") << 9.26 << 50.0 << BuildingPhysics::Risk::Mould;
    QTest::newRow("just below the mould temperature") << 12.61 << 50.0 << BuildingPhysics::Risk::Mould;
    QTest::newRow("just above the mould temperature") << 12.62 << 50.0 << BuildingPhysics::Risk::None;
    QTest::newRow("warm surface") << 19.0 << 50.0 << BuildingPhysics::Risk::None;
    // NaN compares false with both thresholds, so without a check of its own a missing surface
    // temperature could pass for None.
    QTest::newRow("no surface temperature") << std::nan("") << 50.0 << BuildingPhysics::Risk::Unknown;
    QTest::newRow("no humidity") << 5.0 << std::nan("") << BuildingPhysics::Risk::Unknown;
}

void tst_BuildingPhysics::risk()
{
    QFETCH(double, surface);
    QFETCH(double, humidity);
    QFETCH(BuildingPhysics::Risk, risk);
    Conditions c;
    // The indoor temperature is fixed at 20 °C because the thresholds the rows are built around
    // hold for that value only.
    c.indoorC = 20.0;
    c.indoorHumidity = humidity;
    QCOMPARE(BuildingPhysics::riskAt(surface, c), risk);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_BuildingPhysics)
#include "tst_buildingphysics.moc"
