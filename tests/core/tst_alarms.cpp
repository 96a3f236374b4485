/*
 * Holds the alarm code to flags worked out a second way: expectedBits applies the building
 * formulas to each temperature, and the tests compare that with the masks, shape shares and
 * own-parameter readings that Alarms produces. Legends, colours, code lists and the limits file
 * are checked against fixed expectations. initTestCase comes first, since it sends the
 * configuration folder into the temporary directory and loads the wall photo that later tests
 * share and read. keptLimits needs that folder still without a limits file, so no earlier test may
 * keep limits.
 */
#include <QtTest>

#include "alarms.h"
#include "findings.h"
#include "imagefile.h"
#include "imagefiledata.h"
#include "photogen.h"

#include <cmath>
#include <sys/stat.h>
#include <memory>

// Qt Test stores a column's values as QVariant, so a type used with addColumn and QFETCH must be
// declared here, at global scope and before its first use.
Q_DECLARE_METATYPE(Conditions)
Q_DECLARE_METATYPE(KeptShape)
Q_DECLARE_METATYPE(Alarms::Limits)

namespace {

// A figure that is not known is passed as NaN, as the rows for undecided conditions do.
Conditions conditions(double indoor, double humidity, double outdoor)
{
    Conditions c;
    c.indoorC = indoor;
    c.indoorHumidity = humidity;
    c.outdoorC = outdoor;
    return c;
}

// The inspection the wall photo stands for: 20 °C and 60 % inside, −5 °C outside.
Conditions winter()
{
    return conditions(20.0, 60.0, -5.0);
}

// The bits a pixel at surfaceC gets, straight from the building formulas.
int expectedBits(double surfaceC, const Conditions &c, int kinds, const Alarms::Limits &limits)
{
    // Dew point and mould include their limit, insulation excludes it. In winter() with the
    // default limits, 12.8 °C gets the dew point bit (≤ 13.0) and the mould bit (≤ 15.4) but not
    // the insulation bit, as (12.8 + 5) / 25 = 0.712 is not below 0.70.
    int bits = 0;
    if ((kinds & Alarms::DewPoint) && surfaceC <= BuildingPhysics::dewPointC(c) + limits.marginK)
        bits |= Alarms::DewPoint;
    if ((kinds & Alarms::Mould) && surfaceC <= BuildingPhysics::mouldC(c))
        bits |= Alarms::Mould;
    if ((kinds & Alarms::Insulation) && BuildingPhysics::temperatureFactor(surfaceC, c) < limits.factorLimit)
        bits |= Alarms::Insulation;
    return bits;
}

// a is the top left and b the bottom right corner, both part of the shape. The fields not set here
// keep KeptShape's defaults.
KeptShape rectangle(const QPoint &a, const QPoint &b, const QString &name)
{
    KeptShape s;
    s.kind = ShapeKind::Rectangle;
    s.start = a;
    s.end = b;
    s.name = name;
    return s;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data fills the
// table of rows for the slot it is named after.
class TestAlarms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void maskAgainstTheFormulas_data();
    void maskAgainstTheFormulas();
    void legendInTheUnit_data();
    void legendInTheUnit();
    void shapeWithItsOwnParameters();
    void undecidedConditionsFlagNothing_data();
    void undecidedConditionsFlagNothing();
    void shareOfShapes_data();
    void shareOfShapes();
    void mostSevereColourDrawn();
    void codes_data();
    void codes();
    void keptLimits();

private:
    // Writes the wall scene under name in dir and loads it; null when either step fails, so
    // callers have to check.
    std::unique_ptr<ImageFile> load(const QString &name, quint8 unitFlag);

    // Declared before wall, so that it is destroyed after it and the photo's file outlives the
    // ImageFile.
    QTemporaryDir dir;
    // The wall photo with unit flag 0, shared by the tests, which must not change it.
    std::unique_ptr<ImageFile> wall;
};

std::unique_ptr<ImageFile> TestAlarms::load(const QString &name, quint8 unitFlag)
{
    PhotoGen::PhotoSpec recipe = PhotoGen::wallScene();
    recipe.unitFlag = unitFlag;
    // The name has to differ from that of a photo still in use, or its file would be overwritten.
    const QString path = dir.filePath(name);
    std::unique_ptr<ImageFile> photo;
    if (PhotoGen::writePhoto(path, recipe)) {
        photo.reset(new ImageFile(QFileInfo(path)));
        if (!photo->load())
            photo.reset();
    }
    return photo;
}

void TestAlarms::initTestCase()
{
    QVERIFY(dir.isValid());
    // Keeps limits stored by whoever runs the tests from changing the results, and from being
    // overwritten by keptLimits. It must be set before the limits are first looked up.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    wall = load(QStringLiteral("IR_wall.bmp"), 0);
    QVERIFY(wall);
}

void TestAlarms::maskAgainstTheFormulas_data()
{
    QTest::addColumn<int>("unitFlag");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<Alarms::Limits>("limits");

    const Alarms::Limits defaults;
    // Both limits differ from the defaults, so that ignoring either shows: the margin moves the
    // dew point limit from 13.0 to 14.5 °C, the factor moves the insulation limit from 12.5 to −5
    // + 0.75 × 25 = 13.75 °C.
    Alarms::Limits wider;
    wider.marginK = 2.5;
    wider.factorLimit = 0.75;
    // A row's value must have exactly its column's type, so a single Kind is cast to int; kinds
    // joined with | are int already.
    QTest::newRow("dew point") << 0 << int(Alarms::DewPoint) << defaults;
    QTest::newRow("mould") << 0 << int(Alarms::Mould) << defaults;
    QTest::newRow("insulation") << 0 << int(Alarms::Insulation) << defaults;
    QTest::newRow("all three") << 0 << Alarms::AllKinds << defaults;
    QTest::newRow("all three, margin 2.5 K, limit 0.75") << 0 << Alarms::AllKinds << wider;
    // A photo shown in Fahrenheit flags the very same pixels.
    QTest::newRow("all three, Fahrenheit photo") << 1 << Alarms::AllKinds << defaults;
}

void TestAlarms::maskAgainstTheFormulas()
{
    QFETCH(int, unitFlag);
    QFETCH(int, kinds);
    QFETCH(Alarms::Limits, limits);

    // The Fahrenheit photo is held here for as long as data points at it; the other rows use the
    // shared wall.
    const std::unique_ptr<ImageFile> photo = unitFlag == 0 ? nullptr : load(QStringLiteral("IR_wall_f.bmp"), 1);
    QVERIFY(unitFlag == 0 || photo);
    const ImageFileData *data = unitFlag == 0 ? wall->data() : photo->data();
    QCOMPARE(data->celsius.size(), PhotoGen::Width * PhotoGen::Height);
    KeptPhoto kept;
    kept.conditions = winter();
    const QByteArray mask = Alarms::mask(data, kept, {kinds, limits});
    QCOMPARE(mask.size(), data->celsius.size());
    int flagged = 0;
    for (int i = 0; i < mask.size(); ++i) {
        // The expectation is taken from the Celsius values whatever unit the photo is shown in,
        // which is why the Fahrenheit row can expect the same flags.
        const int expected = expectedBits(data->celsius.at(i), kept.conditions, kinds, limits);
        if (int(mask.at(i)) != expected)
            QFAIL(qPrintable(QStringLiteral("pixel %1 at %2 °C: flags %3, expected %4")
                                 .arg(i).arg(data->celsius.at(i)).arg(int(mask.at(i))).arg(expected)));
        flagged += expected != 0;
    }
    // The cold corner is flagged, the warm far corner is not.
    QVERIFY(flagged > 0 && flagged < mask.size());
    // Equality, not just a set bit: the corner carries every kind asked for and none that was not.
    QCOMPARE(int(mask.at(0)), kinds);
    QCOMPARE(int(mask.at(mask.size() - 1)), 0);
}

void TestAlarms::legendInTheUnit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("expected");

    // θ_d of 20 °C at 60 % is 12.0 °C, θ_m 15.4 °C; f_Rsi 0.70 is 12.5 °C.
    QTest::newRow("dew point, Celsius") << int(Alarms::DewPoint) << false << QStringLiteral("Dew Point: ≤ 13.0 ℃");
    QTest::newRow("dew point, Fahrenheit") << int(Alarms::DewPoint) << true << QStringLiteral("Dew Point: ≤ 55.4 ℉");
    QTest::newRow("mould, Celsius") << int(Alarms::Mould) << false << QStringLiteral("Mould Risk: ≤ 15.4 ℃");
    // Converted before rounding: the rounded 15.4 °C would give 59.72, shown as 59.7, while the
    // unrounded limit gives 59.8.
    QTest::newRow("mould, Fahrenheit") << int(Alarms::Mould) << true << QStringLiteral("Mould Risk: ≤ 59.8 ℉");
    // The temperature in brackets is where the factor reaches its limit: −5 + 0.70 × (20 + 5) =
    // 12.5 °C.
    QTest::newRow("insulation, Celsius") << int(Alarms::Insulation) << false
                                         << QStringLiteral("Insulation: f_Rsi < 0.70 (< 12.5 ℃)");
    QTest::newRow("insulation, Fahrenheit") << int(Alarms::Insulation) << true
                                            << QStringLiteral("Insulation: f_Rsi < 0.70 (< 54.5 ℉)");
}

void TestAlarms::legendInTheUnit()
{
    QFETCH(int, kind);
    QFETCH(bool, fahrenheit);
    QFETCH(QString, expected);
    const QString sign = fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    // The C locale fixes the decimal point, so the texts match whatever the system's language is.
    QCOMPARE(Alarms::legend(Alarms::Kind(kind), winter(), Alarms::Limits(), fahrenheit, sign, QLocale::c()), expected);
}

void TestAlarms::shapeWithItsOwnParameters()
{
    const ImageFileData *data = wall->data();
    KeptPhoto kept;
    kept.conditions = winter();
    // A low emissivity below a warmer reflected temperature reads the corner colder.
    KeptShape own = rectangle(QPoint(40, 30), QPoint(120, 90), QStringLiteral("S1"));
    own.ownParameters = true;
    // Starts from the photo's parameters, so that the emissivity set next is the one difference
    // between the two readings.
    own.parameters = Findings::photoParameters(data, kept);
    own.parameters.emissivity = 0.6;
    // The plain S0 overlaps S1 from (40, 30) to (60, 60). There S1's own parameters are expected
    // to count, as a shape without any does not bring the photo's back.
    kept.shapes = {rectangle(QPoint(0, 0), QPoint(60, 60), QStringLiteral("S0")), own};

    const QVector<double> photoValues = Findings::values(data, Findings::photoParameters(data, kept), 0);
    const QVector<double> ownValues = Findings::values(data, own.parameters, 0);
    const QVector<double> surface = Alarms::surfaceCelsius(data, kept);
    QCOMPARE(surface.size(), photoValues.size());
    // A QRect made from two corners contains both, so this one is 81 × 61 pixels, from x 40 to 120
    // and y 30 to 90.
    const QRect inside = QRect(own.start, own.end);
    const Alarms::Choice choice{Alarms::AllKinds, Alarms::Limits()};
    const QByteArray mask = Alarms::mask(data, kept, choice);
    int differs = 0;
    for (int y = 0; y < data->height; ++y) {
        for (int x = 0; x < data->width; ++x) {
            const int i = y * data->width + x;
            const double expected = inside.contains(x, y) ? ownValues.at(i) : photoValues.at(i);
            QCOMPARE(surface.at(i), expected);
            QCOMPARE(int(mask.at(i)), expectedBits(expected, kept.conditions, choice.kinds, choice.limits));
            // Counts the pixels whose flags would be different under the photo's parameters. With
            // none, the comparisons above could not tell whether the mask used the shape's own.
            differs += expectedBits(photoValues.at(i), kept.conditions, choice.kinds, choice.limits)
                != int(mask.at(i));
        }
    }
    // The shape's own parameters flag pixels that the photo's leave alone.
    QVERIFY(differs > 0);
}

void TestAlarms::undecidedConditionsFlagNothing_data()
{
    QTest::addColumn<Conditions>("given");
    QTest::addColumn<int>("undecided");   // the kinds that flag nothing and say why

    QTest::newRow("no conditions") << Conditions() << Alarms::AllKinds;
    // One missing figure silences just the kinds that depend on it: dew point and mould need the
    // humidity, insulation needs the outdoor temperature instead.
    QTest::newRow("no humidity") << conditions(20, std::nan(""), -5) << (Alarms::DewPoint | Alarms::Mould);
    QTest::newRow("no outdoor temperature") << conditions(20, 60, std::nan("")) << int(Alarms::Insulation);
    // The temperature factor divides by indoor minus outdoor, which is 0 here.
    QTest::newRow("indoor as cold as outdoor") << conditions(20, 60, 20) << int(Alarms::Insulation);
    QTest::newRow("humidity 0 %") << conditions(20, 0, -5) << (Alarms::DewPoint | Alarms::Mould);
    QTest::newRow("humidity 120 %") << conditions(20, 120, -5) << (Alarms::DewPoint | Alarms::Mould);
    QTest::newRow("indoor out of its limits") << conditions(90, 60, -5) << Alarms::AllKinds;
}

void TestAlarms::undecidedConditionsFlagNothing()
{
    QFETCH(Conditions, given);
    QFETCH(int, undecided);
    KeptPhoto kept;
    kept.conditions = given;
    for (Alarms::Kind kind : Alarms::kinds()) {
        const QByteArray mask = Alarms::mask(wall->data(), kept, {kind, Alarms::Limits()});
        const bool decided = !(undecided & kind);
        // True when at least one pixel is flagged. A decided kind must therefore find something on
        // the wall, while a mask of zeros counts as undecided.
        QCOMPARE(mask.count('\0') < mask.size(), decided);
        QCOMPARE(Alarms::noAlarmReason(kind, given).isEmpty(), decided);
        // The mask, the reason, the threshold and the legend have to agree on whether a kind is
        // decided; an undecided one has NaN as its threshold and its reason as its legend.
        QCOMPARE(std::isnan(Alarms::thresholdC(kind, given, Alarms::Limits())), !decided);
        if (!decided)
            QCOMPARE(Alarms::legend(kind, given, Alarms::Limits(), false, QStringLiteral("℃")),
                     Alarms::noAlarmReason(kind, given));
    }
}

void TestAlarms::shareOfShapes_data()
{
    QTest::addColumn<KeptShape>("shape");
    QTest::addColumn<bool>("none");   // the shape covers no pixel

    QTest::newRow("corner, partly flagged") << rectangle(QPoint(0, 0), QPoint(99, 79), QStringLiteral("S1")) << false;
    // Both corners count, so this is 3 × 3 = 9 pixels.
    QTest::newRow("cold corner pixel") << rectangle(QPoint(0, 0), QPoint(2, 2), QStringLiteral("S2")) << false;
    QTest::newRow("warm wall") << rectangle(QPoint(250, 180), QPoint(319, 239), QStringLiteral("S3")) << false;
    QTest::newRow("off the picture") << rectangle(QPoint(400, 300), QPoint(420, 320), QStringLiteral("S4")) << true;
}

void TestAlarms::shareOfShapes()
{
    QFETCH(KeptShape, shape);
    QFETCH(bool, none);
    const ImageFileData *data = wall->data();
    KeptPhoto kept;
    kept.conditions = winter();
    kept.shapes = {shape};
    const Alarms::Choice choice{Alarms::DewPoint, Alarms::Limits()};
    const QSize size(data->width, data->height);
    // The mask, the shapes and the size must belong to the same picture, since a mask byte is
    // found by y × width + x.
    const QVector<double> shares = Alarms::shapeShares(Alarms::mask(data, kept, choice), kept, size);
    QCOMPARE(shares.size(), 1);
    if (none) {
        // NaN tells a shape that covers nothing from one that covers pixels of which none is
        // flagged, whose share is 0.
        QVERIFY(std::isnan(shares.at(0)));
        return;
    }
    int count = 0;
    int flagged = 0;
    // Spans include x1, hence the <= below: x0 = 0 and x1 = 2 are three pixels. The share is a
    // fraction, so 2 flagged pixels of 8 give 0.25.
    for (const ShapeGeometry::Span &span : ShapeGeometry::spans(shape.kind, shape.start, shape.end, size)) {
        for (int x = span.x0; x <= span.x1; ++x) {
            ++count;
            flagged += expectedBits(data->celsius.at(span.y * data->width + x), kept.conditions, choice.kinds,
                                    choice.limits) != 0;
        }
    }
    QVERIFY(count > 0);
    QCOMPARE(shares.at(0), double(flagged) / count);
}

void TestAlarms::mostSevereColourDrawn()
{
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The length is given because the first byte is zero and would otherwise end the string at
    // once. 7 has all three bits and takes the dew point colour, 6 is mould with insulation and
    // takes mould's, 4 is insulation alone.
    const QByteArray mask("\x00\x07\x06\x04", 4);
    const QImage out = Alarms::painted(picture, mask);
    QCOMPARE(out.pixel(0, 0), QColor(Qt::black).rgb());
    QCOMPARE(out.pixel(1, 0), Alarms::colour(Alarms::DewPoint).rgb());
    QCOMPARE(out.pixel(2, 0), Alarms::colour(Alarms::Mould).rgb());
    QCOMPARE(out.pixel(3, 0), Alarms::colour(Alarms::Insulation).rgb());
    // A mask of another picture leaves it as it is.
    QCOMPARE(Alarms::painted(picture, QByteArray(3, '\x07')), picture);
}

void TestAlarms::codes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("kinds");   // -1: refused
    QTest::addColumn<QString>("bad");

    QTest::newRow("one") << QStringLiteral("mould") << int(Alarms::Mould) << QString();
    // The blank after the comma is accepted.
    QTest::newRow("comma list") << QStringLiteral("dewpoint, insulation") << (Alarms::DewPoint | Alarms::Insulation)
                                << QString();
    QTest::newRow("unknown word") << QStringLiteral("dewpoint,frost") << -1 << QStringLiteral("frost");
    QTest::newRow("wrong case") << QStringLiteral("Mould") << -1 << QStringLiteral("Mould");
    // The comma at the end leaves an empty item, which is refused with an empty word rather than
    // passed over.
    QTest::newRow("empty item") << QStringLiteral("mould,") << -1 << QString();
}

void TestAlarms::codes()
{
    QFETCH(QString, list);
    QFETCH(int, kinds);
    QFETCH(QString, bad);
    int parsed = 0;
    // A text that no row expects, so that the empty word of the last row proves parseCodes has set
    // it.
    QString refused = QStringLiteral("unset");
    const bool ok = Alarms::parseCodes(list, &parsed, &refused);
    QCOMPARE(ok, kinds >= 0);
    if (ok)
        QCOMPARE(parsed, kinds);
    else
        QCOMPARE(refused, bad);
}

void TestAlarms::keptLimits()
{
    QString problem;
    // With no file kept yet the defaults come back, and that is not reported as a problem.
    QCOMPARE(Alarms::keptLimits(&problem), Alarms::Limits());
    QVERIFY(problem.isEmpty());

    Alarms::Limits chosen;
    chosen.marginK = 2.0;
    chosen.factorLimit = 0.75;
    QString error;
    QVERIFY2(Alarms::keepLimits(chosen, &error), qPrintable(error));
    QCOMPARE(Alarms::keptLimits(&problem), chosen);
    QVERIFY(problem.isEmpty());

    // A limit out of range is refused on keeping too, not just on reading.
    chosen.factorLimit = 1.5;
    QVERIFY(!Alarms::keepLimits(chosen, &error));

    // A file spoilt by hand gives the defaults and says why.
    QFile file(Alarms::limitsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"marginK\": -3}");
    file.close();
    // One bad value is enough for the defaults to be returned as a whole.
    QCOMPARE(Alarms::keptLimits(&problem), Alarms::Limits());
    QVERIFY(problem.contains(QStringLiteral("alarms.json")));

    // A pipe in its place is refused at once rather than waited on.
    QVERIFY(QFile::remove(Alarms::limitsPath()));
    // Opening a pipe to read blocks until something opens it to write, which nothing does here, so
    // a plain open would hang the test. The old file had to go first, as mkfifo fails on a name
    // that exists.
    QCOMPARE(::mkfifo(QFile::encodeName(Alarms::limitsPath()).constData(), 0600), 0);
    // The text from the spoilt file already names alarms.json and would let the check below pass
    // by itself.
    problem.clear();
    QCOMPARE(Alarms::keptLimits(&problem), Alarms::Limits());
    QVERIFY2(problem.contains(QStringLiteral("alarms.json")), qPrintable(problem));
    QVERIFY(QFile::remove(Alarms::limitsPath()));
}

// Runs without a display: the QImage and QColor used here need no GUI application.
QTEST_GUILESS_MAIN(TestAlarms)
#include "tst_alarms.moc"
