/*
 * Checks the conversion between a radiometric camera's raw values and object temperatures, in both
 * directions. A calibration is built from the camera's stored constants plus the object
 * parameters, where a NaN parameter falls back to the stored one. Fixed hand-worked numbers pin
 * down the air's transmission and the absolute temperatures, and round trips then show that the
 * two directions undo each other. The remaining tests cover input that has no temperature,
 * constants that cannot be used, the choice between the file's and the user's values, and the
 * conversion of a whole photo at once.
 */
#include <QtTest>

#include "planckcalibration.h"
#include "radiometricjpeg.h"

#include <cmath>

namespace {

// Constants of the kind a long-wave camera stores: the test photos' own.
CameraConstants camera()
{
    // Handed out by value, so a test can alter its copy without affecting the others. Several
    // tests count on these defaults: emissivity 0.95, reflected 20 C and a window transmission of
    // 1.
    return RadiometricJpeg::Recipe::defaultCamera();
}

// Distance, air temperature and humidity left out stay NaN, which makes the calibration use the
// camera's stored values. The window fields are not touched here and keep their defaults.
ObjectParameters object(double e, double reflected, double distance = std::nan(""),
                        double air = std::nan(""), double humidity = std::nan(""))
{
    ObjectParameters p;
    p.emissivity = e;
    p.reflectedC = reflected;
    p.distanceM = distance;
    p.atmosphericC = air;
    p.humidity = humidity;
    return p;
}

} // namespace

class TestPlanckCalibration : public QObject
{
    Q_OBJECT

private slots:
    void transmission_data();
    void transmission();
    void handWorkedValues_data();
    void handWorkedValues();
    void roundTrip_data();
    void roundTrip();
    void noTemperature();
    void unusableConstants_data();
    void unusableConstants();
    void fileParametersTakeTheFilesAtmosphere();
    void windowOfTheUsersOwn();
    void wholePhotoAlikeValueByValue();
};

void TestPlanckCalibration::transmission_data()
{
    // Units are metres, percent relative humidity and degrees Celsius; tau is the share of
    // radiation that gets through the air, 1 meaning all of it.
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<double>("air");
    QTest::addColumn<double>("tau");

    // Worked out by hand from the two-band model.
    QTest::newRow("no distance") << 0.0 << 50.0 << 20.0 << 1.0;
    QTest::newRow("10 m, 50 %, 20 C") << 10.0 << 50.0 << 20.0 << 0.9863968172150649;
    QTest::newRow("100 m, 80 %, 30 C") << 100.0 << 80.0 << 30.0 << 0.9251111534001935;
}

void TestPlanckCalibration::transmission()
{
    QFETCH(double, distance);
    QFETCH(double, humidity);
    QFETCH(double, air);
    QFETCH(double, tau);
    const PlanckCalibration p(camera(), object(0.95, 20, distance, air, humidity));
    QVERIFY(p.isValid());
    QVERIFY2(std::abs(p.transmission() - tau) < 1e-12, qPrintable(QString::number(p.transmission(), 'g', 17)));
}

void TestPlanckCalibration::handWorkedValues_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflected");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("windowC");
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("celsius");

    // A black body seen through nothing: T = B / ln(R1 / (R2 (raw + O)) + F).
    QTest::newRow("black body, no air") << 1.0 << 20.0 << 0.0 << 1.0 << 20.0 << 15000.0 << 4.991336919654259;
    // Every term at once: 0.9 emissivity, 25 C surroundings, 10 m of air, a
    // window of 0.8 at 30 C; the raw value computed forward for 40 C.
    QTest::newRow("air, window, reflection") << 0.9 << 25.0 << 10.0 << 0.8 << 30.0 << 20656.23382065753 << 40.0;
}

void TestPlanckCalibration::handWorkedValues()
{
    QFETCH(double, emissivity);
    QFETCH(double, reflected);
    QFETCH(double, distance);
    QFETCH(double, window);
    QFETCH(double, windowC);
    QFETCH(double, raw);
    QFETCH(double, celsius);
    // The window enters through the file's constants here; windowOfTheUsersOwn() repeats the
    // second row with the window among the object parameters.
    CameraConstants c = camera();
    c.windowTransmission = window;
    c.windowC = windowC;
    // Air at 20 C and 50 % is the same as in the 10 m transmission row, so the second row works
    // with a tau of 0.98640. In the first row distance 0, emissivity 1 and window 1 remove the
    // other terms, leaving the bare formula.
    const PlanckCalibration p(c, object(emissivity, reflected, distance, 20.0, 50.0));
    QVERIFY(p.isValid());
    QVERIFY2(std::abs(p.celsius(raw) - celsius) < 1e-9, qPrintable(QString::number(p.celsius(raw), 'g', 17)));
}

void TestPlanckCalibration::roundTrip_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("celsius");

    QTest::newRow("freezer") << 0.95 << 1.0 << -30.0;
    QTest::newRow("room") << 0.95 << 1.0 << 21.5;
    QTest::newRow("shiny, far") << 0.3 << 50.0 << 80.0;
    QTest::newRow("hot, drone height") << 0.98 << 120.0 << 250.0;
}

// Shows only that celsius() undoes rawOf(). An error made alike in both would pass, which is why
// the hand-worked values are needed as well.
void TestPlanckCalibration::roundTrip()
{
    QFETCH(double, emissivity);
    QFETCH(double, distance);
    QFETCH(double, celsius);
    const PlanckCalibration p(camera(), object(emissivity, 15.0, distance));
    const double raw = p.rawOf(celsius);
    // Tells a failed forward step apart from an inaccurate way back.
    QVERIFY(std::isfinite(raw));
    QVERIFY2(std::abs(p.celsius(raw) - celsius) < 1e-9, qPrintable(QString::number(p.celsius(raw), 'g', 17)));
}

void TestPlanckCalibration::noTemperature()
{
    const PlanckCalibration p(camera(), PlanckCalibration::fileParameters(camera()));
    QVERIFY(p.isValid());
    // O is -7340: raw values whose object signal does not reach 7340 have no temperature.
    QVERIFY(std::isnan(p.celsius(0)));
    // Values far outside the sensor's range, and NaN itself, must also end as NaN.
    QVERIFY(std::isnan(p.celsius(-1e9)));
    QVERIFY(std::isnan(p.celsius(std::nan(""))));
    // 15000 - 7340 leaves 7660, a positive signal, so this one has a temperature.
    QVERIFY(std::isfinite(p.celsius(15000)));
}

void TestPlanckCalibration::unusableConstants_data()
{
    // An index into the pointer array in unusableConstants(): 0 is R1, 1 R2, 2 B, 3 F, 4 alpha1, 5
    // emissivity, 6 window transmission. Rows and array have to be changed together.
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("R2 zero") << 1 << 0.0;
    QTest::newRow("R2 negative") << 1 << -0.01;
    QTest::newRow("R1 NaN") << 0 << std::nan("");
    QTest::newRow("B infinite") << 2 << inf;
    QTest::newRow("F NaN") << 3 << std::nan("");
    QTest::newRow("alpha1 infinite") << 4 << -inf;
    QTest::newRow("emissivity zero") << 5 << 0.0;
    QTest::newRow("window zero") << 6 << 0.0;
}

void TestPlanckCalibration::unusableConstants()
{
    QFETCH(int, field);
    QFETCH(double, value);
    CameraConstants c = camera();
    // The pointers lead into the local copy c, so the write below spoils exactly one constant and
    // leaves the rest usable.
    double *fields[] = {&c.planckR1, &c.planckR2, &c.planckB, &c.planckF, &c.alpha1, &c.emissivity,
                        &c.windowTransmission};
    *fields[field] = value;
    // The static check and a constructed calibration must agree. Building one from bad constants
    // is allowed: it reports itself invalid and answers NaN in both directions.
    QVERIFY(!PlanckCalibration::usable(c));
    const PlanckCalibration p(c, PlanckCalibration::fileParameters(c));
    QVERIFY(!p.isValid());
    QVERIFY(std::isnan(p.celsius(15000)));
    QVERIFY(std::isnan(p.rawOf(20)));
}

void TestPlanckCalibration::fileParametersTakeTheFilesAtmosphere()
{
    CameraConstants c = camera();
    c.distanceM = 10.0;
    // Emissivity and reflected temperature are copied from the file, but the distance stays NaN.
    // The calibration must therefore fetch the 10 m from the constants itself, which the
    // transmission below confirms.
    const ObjectParameters file = PlanckCalibration::fileParameters(c);
    QCOMPARE(file.emissivity, 0.95);
    QCOMPARE(file.reflectedC, 20.0);
    QVERIFY(std::isnan(file.distanceM));
    const PlanckCalibration fromFile(c, file);
    QVERIFY(std::abs(fromFile.transmission() - 0.9863968172150649) < 1e-12);
    // A distance of the user's own replaces the file's.
    ObjectParameters near = file;
    // Zero is a real distance and not the same as NaN: it means no air in between, hence a
    // transmission of 1.
    near.distanceM = 0.0;
    QCOMPARE(PlanckCalibration(c, near).transmission(), 1.0);
}

void TestPlanckCalibration::windowOfTheUsersOwn()
{
    // The hand-worked row "air, window, reflection", its window given by the
    // user over a file that has none.
    CameraConstants c = camera();
    QCOMPARE(c.windowTransmission, 1.0);
    ObjectParameters p = object(0.9, 25.0, 10.0, 20.0, 50.0);
    const double raw = 20656.23382065753;
    // Without the window the same raw value misses 40 C by more than a degree, so the match below
    // can only come from the window.
    QVERIFY(std::abs(PlanckCalibration(c, p).celsius(raw) - 40.0) > 1.0);
    p.windowC = 30.0;
    p.windowTransmission = 0.8;
    const double celsius = PlanckCalibration(c, p).celsius(raw);
    QVERIFY2(std::abs(celsius - 40.0) < 1e-9, qPrintable(QString::number(celsius, 'g', 17)));
    // Left NaN, the file's window stays.
    c.windowC = 30.0;
    // Now the file carries the window and a fresh object() names none; the result must be the same
    // 40 C.
    c.windowTransmission = 0.8;
    QVERIFY(std::abs(PlanckCalibration(c, object(0.9, 25.0, 10.0, 20.0, 50.0)).celsius(raw) - 40.0) < 1e-9);
}

void TestPlanckCalibration::wholePhotoAlikeValueByValue()
{
    // Object parameters of the user's own: ten metres of humid warm air.
    const PlanckCalibration p(camera(), object(0.8, 30.0, 10.0, 28.0, 85.0));
    // Covers a repeated value, one without a temperature, the largest 16-bit value and an unsorted
    // order.
    const QVector<quint16> raw = {17000, 0, 23000, 17000, 65535, 18234};
    const QVector<double> all = p.celsius(raw);
    QCOMPARE(all.size(), raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const double one = p.celsius(double(raw.at(i)));
        // NaN never equals NaN, so that case is tested separately; other results must be exactly
        // equal, with no tolerance.
        QVERIFY((std::isnan(one) && std::isnan(all.at(i))) || one == all.at(i));
    }
    QVERIFY(std::isnan(all.at(1)));
    QVERIFY(p.celsius(QVector<quint16>()).isEmpty());
}

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestPlanckCalibration)
#include "tst_planckcalibration.moc"
