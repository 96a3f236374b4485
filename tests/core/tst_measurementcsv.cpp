/*
 * Checks the CSV table of measured shapes field by field against figures worked out from the
 * samples of a generated photo. initTestCase() writes and loads one photo whose samples follow a
 * known ramp; the tests then pass its data with their own shapes to MeasurementCsv::table() or
 * write() and take the rows apart. Expected temperatures come from PhotoGen::celsiusOf() with the
 * same recipe, so recipe and photo must stay as they were set up. Most tests run in Celsius (unit
 * 0) and Fahrenheit (unit 1), as temperatures and differences convert differently.
 */
#include <QtTest>

#include "csvwriter.h"
#include "imagefile.h"
#include "measurementcsv.h"
#include "objectcorrection.h"
#include "thermalpicture.h"
#include "photogen.h"

#include <cmath>

// Lets a KeptShape travel through QTest::addColumn and QFETCH, which store values as QVariant. It
// has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(KeptShape)

namespace {

// A grid whose sample at (x, y) is (x + 2 * y) % 256: every shape meets a
// known spread of samples.
QByteArray rampGrid()
{
    // One byte per pixel, row after row. Where char is signed, samples above 127 are stored as
    // negative values, so a reader casts to quint8 to get 200 back and not -56.
    QByteArray grid(PhotoGen::Width * PhotoGen::Height, '\0');
    for (int y = 0; y < PhotoGen::Height; ++y) {
        for (int x = 0; x < PhotoGen::Width; ++x)
            grid[y * PhotoGen::Width + x] = char((x + 2 * y) % 256);
    }
    return grid;
}

} // namespace

class TestMeasurementCsv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAgainstTheSamples_data();
    void rowsAgainstTheSamples();
    void namesAreQuoted();
    void shapeOffThePictureHasNoTemperatures();
    void headerOnlyWithoutShapes();
    void findingsColumns_data();
    void findingsColumns();
    void buildingColumns_data();
    void buildingColumns();
    void parametersAsUsed_data();
    void parametersAsUsed();

private:
    QTemporaryDir dir;
    // Kept after the photo is written, because the tests work out their expected values from its
    // grid and temperature range.
    PhotoGen::PhotoSpec recipe;
    // Owns the loaded photo. The tests hand out photo->data(), so it has to live as long as they
    // run.
    QScopedPointer<ImageFile> photo;
};

void TestMeasurementCsv::initTestCase()
{
    QVERIFY(dir.isValid());
    recipe.modelCode = 5;
    // Tenths of a degree: samples 0 to 255 span -25.0 to 80.0 °C, about 0.41 °C a step. Sample 200
    // thus stands for -25 + 200 * 105 / 255 = 57.35 °C. Changing either end shifts the samples
    // that buildingColumns_data() picks close to its limits.
    recipe.highTemp = 800;
    recipe.lowTemp = -250;
    recipe.grid = rampGrid();
    const QString path = dir.filePath(QStringLiteral("IR_0007.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    photo.reset(new ImageFile(QFileInfo(path)));
    QVERIFY(photo->load());
}

void TestMeasurementCsv::rowsAgainstTheSamples_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<KeptShape>("shape");
    QTest::addColumn<QVector<QPoint>>("pixels");   // the covered pixels, worked out by hand

    const KeptShape dot{ShapeKind::Dot, QPoint(10, 20), QPoint(10, 20), QStringLiteral("S1")};
    const KeptShape rect{ShapeKind::Rectangle, QPoint(100, 50), QPoint(102, 53), QStringLiteral("S2")};
    const KeptShape line{ShapeKind::Line, QPoint(0, 0), QPoint(4, 0), QStringLiteral("S3")};
    // Both corners belong to the rectangle: 3 columns by 4 rows give 12 pixels, with samples from
    // 100 + 2 * 50 = 200 to 102 + 2 * 53 = 208.
    QVector<QPoint> rectPixels;
    for (int y = 50; y <= 53; ++y)
        for (int x = 100; x <= 102; ++x)
            rectPixels.append(QPoint(x, y));
    const QVector<QPoint> linePixels = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (int unit : {0, 1}) {
        const char *u = unit ? "F" : "C";
        QTest::addRow("dot, %s", u) << unit << dot << QVector<QPoint>{QPoint(10, 20)};
        QTest::addRow("rectangle, %s", u) << unit << rect << rectPixels;
        QTest::addRow("line, %s", u) << unit << line << linePixels;
    }
}

void TestMeasurementCsv::rowsAgainstTheSamples()
{
    QFETCH(int, unit);
    QFETCH(KeptShape, shape);
    QFETCH(QVector<QPoint>, pixels);

    // Start values far outside the photo's range, so the first pixel replaces both.
    double high = -1e9, low = 1e9, sum = 0;
    for (const QPoint &p : pixels) {
        const double c = PhotoGen::celsiusOf(recipe, quint8(recipe.grid.at(p.y() * PhotoGen::Width + p.x())));
        const double v = unit ? c * 1.8 + 32 : c;
        high = qMax(high, v);
        low = qMin(low, v);
        sum += v;
    }
    const QByteArray table = MeasurementCsv::table({{QStringLiteral("IR_0007.bmp"), photo->data(), unit, {shape}}});
    // The table ends with a newline, so splitting gives the header, one row and an empty last
    // piece.
    const QList<QByteArray> lines = table.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("file,name,type,high,low,avg,pixels,unit,emissivity,reflected,delta,class,comment,frsi,risk"));
    QCOMPARE(lines.at(2), QByteArray());
    // Splitting at commas works here because no field of this row contains one; a quoted field
    // with a comma would shift those behind it.
    const QList<QByteArray> f = lines.at(1).split(',');
    QCOMPARE(f.size(), 15);
    QCOMPARE(f.at(0), QByteArray("IR_0007.bmp"));
    QCOMPARE(f.at(1), shape.name.toLatin1());
    QCOMPARE(f.at(2), ShapeGeometry::kindName(shape.kind).toLatin1());
    // Within a rounding step of the exact value, one decimal after a full stop.
    const double expected[] = {high, low, sum / pixels.size()};
    for (int i = 0; i < 3; ++i) {
        const QByteArray &field = f.at(3 + i);
        // Counts the characters behind the stop: "-4.4" has 4 characters with the stop at index 2,
        // and 4 - 2 - 1 = 1.
        QCOMPARE(field.size() - field.indexOf('.') - 1, 1);
        QVERIFY2(std::fabs(field.toDouble() - expected[i]) <= 0.05 + 1e-9,
                 qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(field)).arg(expected[i])));
    }
    QCOMPARE(f.at(6).toInt(), pixels.size());
    QCOMPARE(f.at(7), QByteArray(unit ? "F" : "C"));
    // The camera's parameters, no ΔT without reference or ambient, no
    // comment, no f_Rsi or risk without conditions.
    QCOMPARE(f.at(8), QByteArray("0.95"));
    QCOMPARE(f.at(9), QByteArray(unit ? "68.0" : "20.0"));
    // The last five columns are present but empty, so a row has 15 fields whatever is known about
    // the shape.
    QCOMPARE(f.mid(10), QList<QByteArray>({"", "", "", "", ""}));
}

// A field holding a comma or a quotation mark is put in quotation marks, and marks inside it are
// doubled. This goes through write() and reads the file back, so it covers the path to disk as
// well. The photo's name is repeated on the row of each shape.
void TestMeasurementCsv::namesAreQuoted()
{
    const QVector<KeptShape> shapes = {
        {ShapeKind::Dot, QPoint(1, 1), QPoint(1, 1), QStringLiteral("boiler, left")},
        {ShapeKind::Dot, QPoint(2, 2), QPoint(2, 2), QStringLiteral("the \"hot\" one")},
    };
    const QString path = dir.filePath(QStringLiteral("quoted.csv"));
    QString error;
    QVERIFY2(MeasurementCsv::write({{QStringLiteral("a,b.bmp"), photo->data(), 0, shapes}}, path, &error),
             qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.at(1).startsWith("\"a,b.bmp\",\"boiler, left\",Dot,"));
    QVERIFY(lines.at(2).startsWith("\"a,b.bmp\",\"the \"\"hot\"\" one\",Dot,"));
    // One pixel, the unit and the camera's parameters, then five commas for the five empty columns
    // from delta to risk.
    QVERIFY(lines.at(2).endsWith(",1,C,0.95,20.0,,,,,"));
}

void TestMeasurementCsv::shapeOffThePictureHasNoTemperatures()
{
    const KeptShape off{ShapeKind::Rectangle, QPoint(400, 300), QPoint(420, 310), QStringLiteral("S9")};
    const QByteArray table = MeasurementCsv::table({{QStringLiteral("p.bmp"), photo->data(), 1, {off}}});
    // The shape keeps its row: high, low and average are empty and not 0, which would read as a
    // temperature, while the pixel count is 0 and the parameters are still printed.
    QCOMPARE(table.split('\n').at(1), QByteArray("p.bmp,S9,Rectangle,,,,0,F,0.95,68.0,,,,,"));

    // A record without temperatures measures nothing either.
    ImageFileData empty;
    const KeptShape dot{ShapeKind::Dot, QPoint(1, 1), QPoint(1, 1), QStringLiteral("S1")};
    QCOMPARE(MeasurementCsv::table({{QStringLiteral("q.bmp"), &empty, 0, {dot}}}).split('\n').at(1),
             QByteArray("q.bmp,S1,Dot,,,,0,C,0.95,20.0,,,,,"));
}

// A photo without shapes adds no row, not even one with its name.
void TestMeasurementCsv::headerOnlyWithoutShapes()
{
    QCOMPARE(MeasurementCsv::table({{QStringLiteral("p.bmp"), photo->data(), 0, {}}}),
             QByteArray("file,name,type,high,low,avg,pixels,unit,emissivity,reflected,delta,class,comment,frsi,risk\n"));
}

void TestMeasurementCsv::findingsColumns_data()
{
    QTest::addColumn<int>("unit");
    // S1 over sample 40, S2 over sample 200 with ε 0.80 and T_r 25 °C;
    // S1 the reference. Expected figures from the correction of the camera's value.
    QTest::newRow("C") << 0;
    QTest::newRow("F") << 1;
}

// Two dots on row 0, where the sample equals x. S1 is the reference and uses the camera's
// parameters; S2 has its own, so its temperature is corrected first and the difference to S1 taken
// from the corrected value.
void TestMeasurementCsv::findingsColumns()
{
    QFETCH(int, unit);
    KeptShape cold{ShapeKind::Dot, QPoint(40, 0), QPoint(40, 0), QStringLiteral("S1")};
    cold.reference = true;
    KeptShape hot{ShapeKind::Dot, QPoint(200, 0), QPoint(200, 0), QStringLiteral("S2")};
    hot.ownParameters = true;
    hot.parameters.emissivity = 0.80;
    hot.parameters.reflectedC = 25.0;
    hot.comment = QStringLiteral("Klemme, heiß");
    MeasurementCsv::Photo entry{QStringLiteral("p.bmp"), photo->data(), unit, {cold, hot}};
    const QList<QByteArray> lines = MeasurementCsv::table({entry}).split('\n');
    QCOMPARE(lines.size(), 4);

    const double coldC = PhotoGen::celsiusOf(recipe, 40);
    // The camera computed its value with emissivity 0.95, so the correction needs that figure
    // along with the new parameters.
    const double hotC = ObjectCorrection::correctedCelsius(PhotoGen::celsiusOf(recipe, 200), 0.95, hot.parameters);
    // A difference is scaled by 1.8 without the 32: 10 °C apart is 18 °F apart. The temperature
    // itself goes through inUnit(), which takes the offset into account.
    const double scale = unit ? 1.8 : 1.0;
    // The comment of S2 contains a comma and splits in two, so fields are taken by index up to the
    // class at 11, and the rest is checked at the end of the whole line.
    const QList<QByteArray> r = lines.at(2).split(',');
    QCOMPARE(r.at(8), QByteArray("0.80"));
    QCOMPARE(r.at(9), QByteArray(unit ? "77.0" : "25.0"));
    QVERIFY(std::fabs(r.at(3).toDouble() - ThermalPicture::inUnit(hotC, unit)) <= 0.05 + 1e-9);
    QVERIFY(std::fabs(r.at(10).toDouble() - (hotC - coldC) * scale) <= 0.05 + 1e-9);
    QCOMPARE(r.at(11), QByteArray("Repair now"));
    QVERIFY(lines.at(2).endsWith(",Repair now,\"Klemme, heiß\",,"));
    // The reference has no ΔT of its own.
    QVERIFY(lines.at(1).endsWith(QByteArray(unit ? ",0.95,68.0,,,,," : ",0.95,20.0,,,,,")));
}

void TestMeasurementCsv::buildingColumns_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("firstSample");   // the line runs along row 0 over these samples
    QTest::addColumn<int>("lastSample");
    QTest::addColumn<double>("indoor");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<double>("outdoor");
    QTest::addColumn<bool>("factor");
    // Not a number stands for a condition that was not given.
    const double nan = std::nan("");
    for (int unit : {0, 1}) {
        const char *u = unit ? "F" : "C";
        // Sample 60 is -0.29 °C and the coldest of the line. With 20 °C inside and 0 °C outside
        // the factor is -0.29 / 20, about -0.01: it may fall below 0.
        QTest::addRow("a cold line: its coldest pixel counts, %s", u) << unit << 60 << 120 << 20.0 << 50.0 << 0.0 << true;
        // Samples 83, 84, 91, 92 stand for 9.18, 9.59, 12.47 and 12.88 °C.
        QTest::addRow("just below the dew point, %s", u) << unit << 83 << 83 << 20.0 << 50.0 << -5.0 << true;
        QTest::addRow("just above the dew point, %s", u) << unit << 84 << 84 << 20.0 << 50.0 << -5.0 << true;
        QTest::addRow("just below the mould temperature, %s", u) << unit << 91 << 91 << 20.0 << 50.0 << -5.0 << true;
        QTest::addRow("just above the mould temperature, %s", u) << unit << 92 << 92 << 20.0 << 50.0 << -5.0 << true;
        QTest::addRow("a warm spot, %s", u) << unit << 150 << 160 << 20.0 << 50.0 << -5.0 << true;
        QTest::addRow("damp bathroom, %s", u) << unit << 95 << 100 << 22.0 << 70.0 << 2.0 << true;
        QTest::addRow("no outdoor: risk without a factor, %s", u) << unit << 60 << 70 << 20.0 << 50.0 << nan << false;
        // The factor divides by indoor minus outdoor, here 0, so its column stays empty. The risk
        // needs no outdoor temperature and is still given.
        QTest::addRow("indoor as warm as outdoor: no factor, %s", u) << unit << 60 << 70 << 20.0 << 50.0 << 20.0 << false;
        QTest::addRow("no conditions, %s", u) << unit << 60 << 70 << nan << nan << nan << false;
    }
}

void TestMeasurementCsv::buildingColumns()
{
    QFETCH(int, unit);
    QFETCH(int, firstSample);
    QFETCH(int, lastSample);
    QFETCH(double, indoor);
    QFETCH(double, humidity);
    QFETCH(double, outdoor);
    QFETCH(bool, factor);
    // Dew point and mould temperature worked out apart (Python, Magnus over water).
    struct Air { double indoor, humidity, dew, mould; };
    // Expected limits for the two pairs of indoor temperature and humidity used in the rows. A row
    // with another pair needs an entry here, or its risk is expected to be empty.
    const Air airs[] = {{20.0, 50.0, 9.2552, 12.6172}, {22.0, 70.0, 16.2740, 19.8270}};
    const KeptShape line{ShapeKind::Line, QPoint(firstSample, 0), QPoint(lastSample, 0), QStringLiteral("S1")};
    MeasurementCsv::Photo entry{QStringLiteral("p.bmp"), photo->data(), unit, {line}};
    entry.conditions.indoorC = indoor;
    entry.conditions.indoorHumidity = humidity;
    entry.conditions.outdoorC = outdoor;
    const QList<QByteArray> f = MeasurementCsv::table({entry}).split('\n').at(1).split(',');
    QCOMPARE(f.size(), 15);

    // Samples rise along row 0, so the first one is the coldest of the line, and both factor and
    // risk are judged by it.
    const double surface = PhotoGen::celsiusOf(recipe, quint8(firstSample));
    if (factor) {
        // The surface's place between outdoor (0) and indoor (1). For sample 83 that is (9.18 + 5)
        // / (20 + 5) = 0.57.
        const double expected = (surface - outdoor) / (indoor - outdoor);
        QCOMPARE(f.at(13).size() - f.at(13).indexOf('.') - 1, 2);
        QVERIFY2(std::fabs(f.at(13).toDouble() - expected) <= 0.005 + 1e-9,
                 qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(f.at(13))).arg(expected)));
    } else {
        QCOMPARE(f.at(13), QByteArray());
    }
    QByteArray risk;
    for (const Air &a : airs) {
        // Comparing with not-a-number gives false, so the rows without conditions find no entry
        // and expect no risk. Otherwise the lower limit is tested first: 9.18 is below the dew
        // point 9.2552 and gives condensation, 9.59 lies under 12.6172 and gives mould, 12.88
        // gives nothing.
        if (a.indoor == indoor && a.humidity == humidity)
            risk = surface <= a.dew ? "condensation" : surface <= a.mould ? "mould" : "";
    }
    QVERIFY2(f.at(14) == risk, qPrintable(QStringLiteral("%1 at %2 °C").arg(QString::fromLatin1(f.at(14))).arg(surface)));
}

void TestMeasurementCsv::parametersAsUsed_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflectedC");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QByteArray>("printed");   // emissivity,reflected
    // A reader computing again from the printed figures uses what the program used.
    QTest::newRow("0.055") << 0.055 << 20.0 << 0 << QByteArray("0.055,20.0");
    QTest::newRow("0.805") << 0.805 << 20.0 << 0 << QByteArray("0.805,20.0");
    QTest::newRow("0.80 keeps two decimals") << 0.80 << 20.0 << 0 << QByteArray("0.80,20.0");
    QTest::newRow("1.00") << 1.0 << 20.0 << 0 << QByteArray("1.00,20.0");
    QTest::newRow("0.1 gets its second decimal") << 0.1 << 20.0 << 0 << QByteArray("0.10,20.0");
    QTest::newRow("T_r 20.25") << 0.95 << 20.25 << 0 << QByteArray("0.95,20.25");
    // 20.25 * 1.8 + 32 = 68.45, so the second decimal survives the change of unit.
    QTest::newRow("T_r 20.25 C in F") << 0.95 << 20.25 << 1 << QByteArray("0.95,68.45");
    // Stored as 21.1111... °C. In Fahrenheit the typed figure comes back; in Celsius, in the next
    // row, three decimals are the most that is printed.
    QTest::newRow("T_r typed 70 F, in F") << 0.95 << (70.0 - 32) / 1.8 << 1 << QByteArray("0.95,70.0");
    QTest::newRow("T_r typed 70 F, in C") << 0.95 << (70.0 - 32) / 1.8 << 0 << QByteArray("0.95,21.111");
    // A camera's single-precision values print as the round figures they stand for.
    QTest::newRow("single-precision 0.95 and 293.15 K")
        << double(0.95f) << double(293.15f) - 273.15 << 0 << QByteArray("0.95,20.0");
    QTest::newRow("single-precision 0.955") << double(0.955f) << 20.0 << 0 << QByteArray("0.955,20.0");
}

void TestMeasurementCsv::parametersAsUsed()
{
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    QFETCH(int, unit);
    QFETCH(QByteArray, printed);
    KeptShape shape{ShapeKind::Dot, QPoint(200, 0), QPoint(200, 0), QStringLiteral("S1")};
    MeasurementCsv::Photo entry{QStringLiteral("p.bmp"), photo->data(), unit, {shape}};
    // The parameters are set for the photo here, not for the shape. The shape has none of its own
    // and so takes these, where findingsColumns() sets them on the shape.
    entry.ownParameters = true;
    entry.parameters.emissivity = emissivity;
    entry.parameters.reflectedC = reflectedC;
    const QList<QByteArray> f = MeasurementCsv::table({entry}).split('\n').at(1).split(',');
    QCOMPARE(f.at(8) + ',' + f.at(9), printed);
    // The high is the one under the values as printed.
    ObjectParameters again = entry.parameters;
    again.emissivity = f.at(8).toDouble();
    // The printed temperature is in the row's unit, while the correction works in Celsius.
    again.reflectedC = ThermalPicture::toCelsius(f.at(9).toDouble(), unit != 0);
    const double high = ObjectCorrection::correctedCelsius(PhotoGen::celsiusOf(recipe, 200), 0.95, again);
    QVERIFY2(std::fabs(f.at(3).toDouble() - ThermalPicture::inUnit(high, unit != 0)) <= 0.05 + 1e-6,
             qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(f.at(3))).arg(high)));
}

QTEST_GUILESS_MAIN(TestMeasurementCsv)
#include "tst_measurementcsv.moc"
