/*
 * Generates radiometric JPEGs whose temperature of each pixel is known, reads them back and
 * compares the result with the known field and with a formula computed apart from the program's.
 * Valid files come from a recipe. Damaged ones come from Parts, which keeps the block open to
 * single changes before the JPEG is built around it. Further tests cover the camera's extra
 * records, the place of the thermal picture in the visual photo, telling photos apart by their
 * first bytes, listing folders, and the release of pixel arrays. Most photos are loaded from
 * memory, so their paths under /nowhere need not exist.
 */
#include <QtTest>

#include "camerashapes.h"
#include "photometadata.h"
#include "exiftool.h"
#include "fffreader.h"
#include "findings.h"
#include "imagefiledata.h"
#include "infogrid.h"
#include "objectcorrection.h"
#include "pictora.h"
#include "photogen.h"
#include "radiometricfile.h"
#include "radiometricformula.h"
#include "radiometricjpeg.h"
#include "thermalpicture.h"
#include "visualalignment.h"

#include <QImage>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <vector>
#include <cstring>

using RadiometricJpeg::Recipe;

namespace {

// Sets the size alone; the other fields keep the recipe's defaults. Several tests lean on those,
// such as the raw data stored as PNG and the reflected temperature of 20 degrees.
Recipe recipe(int w, int h)
{
    Recipe s;
    s.width = w;
    s.height = h;
    return s;
}

// The generator's pieces of one photo, for tests that break the block.
struct Parts
{
    // The recipe is kept beside the block because file() needs it again to build the JPEG around a
    // changed block.
    Recipe recipe;
    QVector<double> field;
    QVector<quint16> raw;
    QByteArray fff;

    explicit Parts(const Recipe &s) : recipe(s)
    {
        // The order matters: the raw values are computed from the field, and the block holds those
        // raw values.
        field = RadiometricJpeg::temperatureField(recipe);
        raw = RadiometricJpeg::rawValues(recipe, field);
        fff = RadiometricJpeg::fffBlock(recipe, field, raw);
    }
    // Fields of the little-endian block the generator writes.
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(fff.constData() + at); }
    // data() detaches the byte array, so writing into a copy made with "p = good" leaves good as
    // it was. The data functions rely on this to start each row from an undamaged block.
    void setU32(int at, quint32 v) { qToLittleEndian(v, fff.data() + at); }
    void setU16(int at, quint16 v) { qToLittleEndian(v, fff.data() + at); }
    void setF32(int at, float f)
    {
        // The float's bits are copied unchanged, so NaN and infinity reach the block exactly as
        // given.
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        setU32(at, bits);
    }
    // Directory entry i: raw data 0, camera info 1, palette 2.
    int entry(int i) const { return 0x40 + 32 * i; }
    // The directory entry of a record type; -1 when the block has none.
    int entryOfType(int type) const
    {
        // The entry count stands at 0x1c of the header and the type in the first two bytes of an
        // entry, so the search ends with the entries the block itself declares.
        for (quint32 i = 0; i < u32(0x1c); ++i) {
            if (qFromLittleEndian<quint16>(fff.constData() + entry(int(i))) == type)
                return entry(int(i));
        }
        return -1;
    }
    // An entry holds its record's offset at +12 and its length at +16. The type must be present:
    // with -1 from entryOfType() this would read at 11 and return a meaningless number.
    int recordOfType(int type) const { return int(u32(entryOfType(type) + 12)); }
    int record(int i) const { return int(u32(entry(i) + 12)); }
    // Builds the JPEG from the block as it stands at this moment, so changes to the block must
    // come before the call.
    QByteArray file() const { return RadiometricJpeg::fileAround(recipe, field, fff); }
};

// A JPEG with no FLIR segment, as a drone's visual camera writes.
QByteArray ordinaryJpeg()
{
    // The picture's content does not matter, only that it is a valid JPEG. The tests also use
    // these bytes as the base into which a camera maker's EXIF is written.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// Each test with a _data partner runs once per row of it, and each run builds its own photo, so
// the rows do not depend on each other.
class TestRadiometricFile : public QObject
{
    Q_OBJECT

private slots:
    void knownTemperatures_data();
    void knownTemperatures();
    void objectParametersThroughTheFormula_data();
    void objectParametersThroughTheFormula();
    void exifToolsRawValuesGiveTheField_data();
    void exifToolsRawValuesGiveTheField();
    void metadata();
    void paletteOfTheFileOrIron();
    void cameraRecords_data();
    void cameraRecords();
    void coveredPartToThePixel_data();
    void coveredPartToThePixel();
    void damagedRecordsAreLeftOut_data();
    void damagedRecordsAreLeftOut();
    void badInput_data();
    void badInput();
    void sniffTellsRadiometricJpegs();
    void collectionListsRadiometricJpegs();
    void closedThermalPhotosAreToldApart_data();
    void closedThermalPhotosAreToldApart();
    void collectionCountsClosedThermalPhotos();
    void arraysOfOldPhotosAreGivenBack();
};

// The rows cross the ways a file can store its raw values (PNG or plain, either byte order, one or
// more segments) with sizes, temperature ranges and emissivities.
void TestRadiometricFile::knownTemperatures_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("split");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<QString>("shownEmissivity");   // in the information panel

    QTest::newRow("640x480, swapped PNG") << 640 << 480 << true << false << 1 << 20.0 << 50.0 << 0.95 << "0.95";
    QTest::newRow("80x60, plain") << 80 << 60 << false << false << 1 << 20.0 << 50.0 << 0.95 << "0.95";
    QTest::newRow("320x240, plain, big-endian") << 320 << 240 << false << true << 1 << -20.0 << 35.0 << 0.95 << "0.95";
    QTest::newRow("160x120, PNG, big-endian, 5 segments") << 160 << 120 << true << true << 5 << 5.0 << 30.0 << 0.9
                                                          << "0.90";
    QTest::newRow("1280x1024, PNG, 40 segments") << 1280 << 1024 << true << false << 40 << 10.0 << 60.0 << 0.95
                                                 << "0.95";
    QTest::newRow("hot range, shiny") << 120 << 90 << true << false << 1 << 20.0 << 250.0 << 0.6 << "0.60";
    QTest::newRow("odd size") << 97 << 61 << false << false << 3 << 0.0 << 100.0 << 0.98 << "0.98";
    // The panel shows at least two decimals and a third where it is needed: 0.9 becomes "0.90"
    // while 0.875 stays "0.875".
    QTest::newRow("emissivity of three decimals") << 80 << 60 << false << false << 1 << 20.0 << 50.0 << 0.875
                                                  << "0.875";
}

// Compares four things for one photo: the decoded temperatures with the generator's field, the raw
// values with those written, both with the separate formula, and the derived summary values with
// the recipe's range.
void TestRadiometricFile::knownTemperatures()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, png);
    QFETCH(bool, bigEndian);
    QFETCH(int, split);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, emissivity);
    QFETCH(QString, shownEmissivity);
    Recipe s = recipe(width, height);
    s.pngRaw = png;
    s.bigEndian = bigEndian;
    s.split = split;
    s.lowC = low;
    s.highC = high;
    s.camera.emissivity = emissivity;
    const QByteArray bytes = RadiometricJpeg::fileBytes(s);
    // An empty result would mean that the generator could not make the file; without this check
    // the reader would be blamed for it.
    QVERIFY(!bytes.isEmpty());

    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0001.jpg")));
    QVERIFY(photo.loadBytes(bytes));
    const ImageFileData *d = photo.data();
    QCOMPARE(d->width, width);
    QCOMPARE(d->height, height);
    const int n = width * height;
    QCOMPARE(d->celsius.size(), n);
    QCOMPARE(d->fahrenheit.size(), n);
    QCOMPARE(d->samples.size(), n);
    // No colour per pixel: the picture shows each sample in its palette colour.
    QVERIFY(d->pixelColors.isEmpty());
    const QImage picture = ThermalPicture::render(d, ThermalPicture::FullMin, ThermalPicture::FullMax);
    QCOMPARE(picture.size(), QSize(width, height));
    // Four pixels stand for the picture. At 80x60 they are 0, 2400, 4799 and 1620, the last being
    // row 20, column 20. Samples grow with temperature while palette index 0 is the hot end, so
    // sample 200 shows colour 55. The cast is needed because a signed char would hold 200 as -56.
    for (const int i : {0, n / 2, n - 1, (height / 3) * width + width / 4})
        QCOMPARE(picture.pixel(i % width, i / width), d->paletteColors.at(255 - uchar(d->samples.at(i))).rgb());
    // The raw values are whole numbers, so they must come back unchanged whatever the storage. A
    // wrong byte order or a misplaced segment shows here before any formula is involved.
    QCOMPARE(d->radiometric.rawValues, RadiometricJpeg::rawValues(s, RadiometricJpeg::temperatureField(s)));

    const QVector<double> field = RadiometricJpeg::temperatureField(s);
    double worst = 0;
    int at = -1;
    for (int i = 0; i < n; ++i) {
        const double e = std::abs(d->celsius.at(i) - field.at(i));
        if (!(e <= worst)) {
            worst = e;
            at = i;
        }
    }
    QVERIFY2(worst < 0.01, qPrintable(QStringLiteral("pixel %1 off by %2").arg(at).arg(worst)));
    // The published formula, computed apart from the program's: it gives
    // each pixel's temperature from its raw value, and the generator's raw
    // value from the pixel's known temperature.
    const CameraConstants written = RadiometricJpeg::fittedCamera(s);
    // The loop tests both directions with different constants: the temperature from the constants
    // the reader found in the file, the raw value from those the generator wrote with. An error in
    // reading the constants therefore cannot cancel itself out.
    double worstCelsius = 0;
    double worstRaw = 0;
    for (int i = 0; i < n; ++i) {
        const double raw = d->radiometric.rawValues.at(i);
        const double formula = RadiometricFormula::celsius(d->radiometric.camera, raw);
        worstCelsius = std::max(worstCelsius, std::abs(formula - d->celsius.at(i)));
        worstRaw = std::max(worstRaw, std::abs(RadiometricFormula::raw(written, field.at(i)) - raw));
    }
    QVERIFY2(worstCelsius < 1e-6, qPrintable(QString::number(worstCelsius)));
    QVERIFY2(worstRaw <= 0.5 + 1e-6, qPrintable(QString::number(worstRaw)));   // the raw values are rounded
    // One pixel is enough here, as the Celsius values have been checked above and Fahrenheit
    // follows from them: 50 degrees give 50 * 1.8 + 32 = 122.
    QVERIFY(std::abs(d->fahrenheit.at(n / 3) - (d->celsius.at(n / 3) * 1.8 + 32)) < 1e-9);
    // The samples span the raw range: the plate's ends are the photo's extremes.
    QVERIFY(std::abs(d->radiometric.sampleCelsius.at(0) - low) < 0.01);
    // The table gives the temperature of each sample value, so its last entry is the hot end of
    // the range.
    QVERIFY(std::abs(d->radiometric.sampleCelsius.at(255) - high) < 0.01);
    // Samples are stored as char, which may be signed. Compared without the casts, 200 would count
    // as -56 and be taken for colder than 0.
    const auto extremes = std::minmax_element(d->samples.constBegin(), d->samples.constEnd(),
                                              [](char a, char b) { return uchar(a) < uchar(b); });
    QCOMPARE(uchar(*extremes.first), uchar(0));
    QCOMPARE(uchar(*extremes.second), uchar(255));
    // The summary temperatures are whole tenths of a degree: a high end of 50.0 is kept as 500, a
    // low end of -20.0 as -200.
    QCOMPARE(d->highTemp, qint16(qRound(high * 10)));
    QCOMPARE(d->lowTemp, qint16(qRound(low * 10)));
    // The centre is the pixel at half the height and half the width, both rounded down. For 97x61
    // that is row 30, column 48, index 30 * 97 + 48 = 2958.
    QCOMPARE(d->centerTemp, qint16(qRound(field.at(height / 2 * width + width / 2) * 10)));
    // This field holds whole hundredths, so 0.875 becomes 88 here. The panel's "0.875" therefore
    // cannot be made from it.
    QCOMPARE(int(d->emissivity), qRound(emissivity * 100));
    // The panel shows the emissivity the temperatures were computed with.
    QCOMPARE(InfoGrid::texts(QFileInfo(QStringLiteral("/nowhere/IR_0001.jpg")), d, 0, QLocale::c()).at(6),
             shownEmissivity);
    QCOMPARE(photo.unit(), 0);
}

// Gives the object's emissivity and reflected temperature in each row, but distance, air
// temperature and humidity only where the atmosphere is to change. That choice decides which of
// two expected formulas the test uses.
void TestRadiometricFile::objectParametersThroughTheFormula_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflected");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("air");
    QTest::addColumn<double>("humidity");

    // NaN stands for "keep the value of the file". It is not the same as 0, which would be a real
    // distance or temperature.
    const double file = std::nan("");
    QTest::newRow("emissivity 0.95 to 0.7") << 0.7 << 20.0 << file << file << file;
    QTest::newRow("emissivity 0.5, reflected 35") << 0.5 << 35.0 << file << file << file;
    QTest::newRow("reflected -10 only") << 0.95 << -10.0 << file << file << file;
    // All three atmosphere values are set, so the new temperature can no longer be worked out from
    // the camera's reading alone and the raw values are needed.
    QTest::newRow("30 m of warm humid air") << 0.95 << 20.0 << 30.0 << 32.0 << 85.0;
    QTest::newRow("everything at once") << 0.8 << 5.0 << 120.0 << -5.0 << 20.0;
}

// A radiometric photo read under other object parameters gives what the
// camera's formula gives for its raw values, not the band approximation
// that serves the BMP photos.
void TestRadiometricFile::objectParametersThroughTheFormula()
{
    QFETCH(double, emissivity);
    QFETCH(double, reflected);
    QFETCH(double, distance);
    QFETCH(double, air);
    QFETCH(double, humidity);
    Recipe s = recipe(160, 120);
    // A wide range, up to 120 degrees, makes the band approximation differ clearly from the
    // formula, which the check of band further down requires.
    s.lowC = 5.0;
    s.highC = 120.0;
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0004.jpg")));
    QVERIFY(photo.loadBytes(RadiometricJpeg::fileBytes(s)));
    const ImageFileData *d = photo.data();
    const CameraConstants &camera = d->radiometric.camera;
    // The parameters the photo was taken with are the starting point: under them the values must
    // be the ones the reader stored, with no second correction applied on top.
    const ObjectParameters fileParameters = ObjectCorrection::cameraParameters(d);
    QCOMPARE(fileParameters.emissivity, camera.emissivity);
    QCOMPARE(fileParameters.reflectedC, camera.reflectedC);
    QCOMPARE(Findings::values(d, fileParameters, 0), d->celsius);

    ObjectParameters p;
    p.emissivity = emissivity;
    p.reflectedC = reflected;
    p.distanceM = distance;
    p.atmosphericC = air;
    p.humidity = humidity;
    // Parameters with NaN for distance, air or humidity must count as valid, or the first three
    // rows would stop here.
    QVERIFY(ObjectCorrection::valid(p));
    // The last argument is the unit, 0 for Celsius and 1 for Fahrenheit. Both are asked for so
    // that their agreement can be checked pixel by pixel.
    const QVector<double> celsius = Findings::values(d, p, 0);
    const QVector<double> fahrenheit = Findings::values(d, p, 1);
    const int n = d->width * d->height;
    QCOMPARE(celsius.size(), n);
    QCOMPARE(fahrenheit.size(), n);

    // Without a change of atmosphere the air and window terms stay as they
    // are, so ε·R(T) + (1 − ε)·R(T_r) is the same under either parameters:
    // the new temperature follows from the camera's reading alone.
    const auto radiance = [&camera](double c) {
        // The camera's Planck curve with its own constants: it turns a temperature in Celsius into
        // the signal a black body would give. The exponent needs kelvin, hence the 273.15.
        return camera.planckR1 / (camera.planckR2 * (std::exp(camera.planckB / (c + 273.15)) - camera.planckF))
            - camera.planckO;
    };
    // The inverse of radiance. Solving signal + O = R1 / (R2 * (e - F)) for e = exp(B / T) gives e
    // = R1 / (R2 * (signal + O)) + F, and T is B divided by its logarithm.
    const auto celsiusOf = [&camera](double signal) {
        return camera.planckB / std::log(camera.planckR1 / (camera.planckR2 * (signal + camera.planckO)) + camera.planckF)
            - 273.15;
    };
    // True only when all three are NaN. A single new value changes the air's share of the signal
    // and rules out the shortcut.
    const bool sameAir = std::isnan(distance) && std::isnan(air) && std::isnan(humidity);
    // Under new air, the published formula with the new conditions.
    CameraConstants under = camera;
    // Starts from the camera's set so that the Planck and window constants stay those of the file.
    // Only the conditions are replaced, and a NaN among them falls back to the file's value
    // instead of spreading through the formula.
    under.emissivity = emissivity;
    under.reflectedC = reflected;
    under.distanceM = std::isnan(distance) ? camera.distanceM : distance;
    under.atmosphericC = std::isnan(air) ? camera.atmosphericC : air;
    under.humidity = std::isnan(humidity) ? camera.humidity : humidity;
    double worst = 0.0;
    double band = 0.0;
    for (int i = 0; i < n; ++i) {
        const double cameraC = d->celsius.at(i);
        double expected;
        if (sameAir) {
            // The first two terms are the total signal the camera saw. Taking off the new
            // reflected share and dividing by the new emissivity leaves the object's own. From
            // 0.95 to 0.7 with 20 degrees reflected this is (0.95 * R(T) - 0.25 * R(20)) / 0.7. A
            // body at 20 degrees thus stays at 20, as it must when it is as warm as what it
            // reflects.
            const double signal = (camera.emissivity * radiance(cameraC) + (1 - camera.emissivity) * radiance(camera.reflectedC)
                                   - (1 - emissivity) * radiance(reflected)) / emissivity;
            expected = celsiusOf(signal);
        } else {
            // The raw value is what the sensor measured before any correction, so it holds good
            // under whatever conditions are assumed later.
            const double raw = d->radiometric.rawValues.at(i);
            expected = RadiometricFormula::celsius(under, raw);
            // A body at the new temperature gives the stored raw value under the new air.
            QVERIFY(std::abs(RadiometricFormula::raw(under, celsius.at(i)) - raw) < 1e-6 * raw);
        }
        worst = std::max(worst, std::abs(celsius.at(i) - expected));
        QVERIFY(std::abs(fahrenheit.at(i) - (celsius.at(i) * 1.8 + 32)) < 1e-9);
        // Measures how far the approximation used for other photos lies from the right value, with
        // the same input.
        band = std::max(band, std::abs(ObjectCorrection::correctedCelsius(cameraC, camera.emissivity, p) - expected));
    }
    // The limit is a hundredth of a degree, five times tighter than the error demanded of the
    // approximation below, so a fall back to that approximation cannot pass.
    QVERIFY2(worst < 0.01, qPrintable(QString::number(worst)));
    // Where the approximation would be as good, this would prove nothing.
    QVERIFY2(band > 0.05, qPrintable(QString::number(band)));

    // A shape measures the same values.
    KeptPhoto kept;
    // Without this flag the photo's own parameters would not be asked for and the shape would be
    // measured under those of the file.
    kept.ownParameters = true;
    kept.parameters = p;
    KeptShape box;
    box.kind = ShapeKind::Rectangle;
    box.start = QPoint(0, 0);
    // The end corner is part of the rectangle, so at 160x120 it is (159, 119) and the box covers
    // the whole picture. Its highest value can then be compared with the highest of all pixels.
    box.end = QPoint(d->width - 1, d->height - 1);
    kept.shapes.append(box);
    const QVector<Findings::Row> rows = Findings::evaluate(d, 0, kept, FindingCriteria());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).stats.high, *std::max_element(celsius.constBegin(), celsius.constEnd()));
}

// The three rows cover both storages of the raw values, both byte orders and a block spread over
// several segments, the points where two readers could disagree.
void TestRadiometricFile::exifToolsRawValuesGiveTheField_data()
{
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("split");
    QTest::newRow("swapped PNG") << true << false << 1;
    QTest::newRow("plain, big-endian") << false << true << 1;
    QTest::newRow("PNG, big-endian, 4 segments") << true << true << 4;
}

// ExifTool's reading of a generated file, through the published formula,
// gives the generator's known field; the program's reader reads the same
// raw values and the same temperatures.
void TestRadiometricFile::exifToolsRawValuesGiveTheField()
{
    QFETCH(bool, png);
    QFETCH(bool, bigEndian);
    QFETCH(int, split);
    // The tool is an outside program. Where it is absent the test is skipped with a hint and not
    // failed, since the reader itself is not at fault.
    if (ExifTool::program().isEmpty())
        QSKIP("ExifTool (libimage-exiftool-perl) is not installed; tools/deps.sh installs it");
    Recipe s = recipe(160, 120);
    s.pngRaw = png;
    s.bigEndian = bigEndian;
    s.split = split;
    // The range goes below zero so that negative temperatures are compared as well.
    s.lowC = -10.0;
    s.highC = 90.0;
    // The outside tool needs a real file, so this test writes one and the program's reader loads
    // the same file from disk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IR_0005.jpg"));
    QVERIFY(PhotoGen::writeBytes(path, RadiometricJpeg::fileBytes(s)));
    // The byte order is passed on because the raw values have to be put together from the tool's
    // bytes in the order in which the file stores them.
    const QVector<quint16> raw = ExifTool::rawThermalImage(path, s.width, s.height, bigEndian);
    QCOMPARE(raw.size(), s.width * s.height);
    // The constants also come from the tool's output. Neither they nor the raw values have passed
    // through the program's reader, which makes the comparison independent of it.
    const CameraConstants camera = ExifTool::constants(ExifTool::tags(path));

    RadiometricFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();
    QVERIFY(d->radiometric.rawValues == raw);
    const QVector<double> field = RadiometricJpeg::temperatureField(s);
    // Two separate errors: offField tells whether the file and the formula describe the
    // generator's field, offReader whether the program agrees with the outside reading. If only
    // the second is large, the reader is the place to look.
    double offField = 0;
    double offReader = 0;
    for (int i = 0; i < raw.size(); ++i) {
        const double c = RadiometricFormula::celsius(camera, raw.at(i));
        offField = std::max(offField, std::abs(c - field.at(i)));
        offReader = std::max(offReader, std::abs(c - d->celsius.at(i)));
    }
    QVERIFY2(offField < 0.01, qPrintable(QString::number(offField)));
    // ExifTool gives the file's single-precision constants to 7 digits.
    QVERIFY2(offReader < 1e-3, qPrintable(QString::number(offReader)));
}

// Checks what is read besides the temperatures, first with the optional parts switched on and then
// for a plain file, where they must be reported as absent and not as zeros or leftovers.
void TestRadiometricFile::metadata()
{
    Recipe s = recipe(80, 60);
    s.gps = true;
    // A southern latitude is negative and an eastern longitude positive, so a lost sign or an
    // exchange of the two shows at once.
    s.latitude = -33.856784;
    s.longitude = 151.215297;
    s.altitude = 58.5;
    s.visual = true;
    s.model = QStringLiteral("Test Camera 7");
    s.taken = QDateTime(QDate(2025, 12, 24), QTime(16, 5, 9));
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0002.jpeg")));
    QVERIFY(photo.loadBytes(RadiometricJpeg::fileBytes(s)));
    const RadiometricData &r = photo.data()->radiometric;
    QCOMPARE(r.cameraModel, s.model);
    QCOMPARE(r.cameraMake, s.make);
    QCOMPARE(r.lens, s.lens);
    QCOMPARE(r.taken, s.taken);
    QVERIFY(r.hasGps);
    // 1e-7 degrees of latitude is about one centimetre on the ground.
    QVERIFY(std::abs(r.latitude - s.latitude) < 1e-7);
    QVERIFY(std::abs(r.longitude - s.longitude) < 1e-7);
    QCOMPARE(r.altitude, 58.5);
    // The constants are stored in single precision. Near 21106.77 neighbouring floats are about
    // 0.002 apart, so an exact comparison with the decimal number could not hold.
    QVERIFY(std::abs(r.camera.planckR1 - 21106.77) < 0.01);
    QCOMPARE(r.camera.planckO, -7340.0);
    QVERIFY(std::abs(r.camera.humidity - 50.0) < 1e-4);
    QVERIFY(std::abs(r.camera.reflectedC - 20.0) < 1e-4);
    // No size is given for the visual picture in the recipe, so it is as large as the thermal one.
    const QImage visual = QImage::fromData(r.visualPicture);
    QCOMPARE(visual.size(), QSize(80, 60));

    // Without the options: no place, no visual picture.
    RadiometricFile plain(QFileInfo(QStringLiteral("/nowhere/IR_0003.jpg")));
    QVERIFY(plain.loadBytes(RadiometricJpeg::fileBytes(recipe(80, 60))));
    QVERIFY(!plain.data()->radiometric.hasGps);
    QVERIFY(plain.data()->radiometric.visualPicture.isEmpty());
}

// Loads the same photo with and without a palette record. Without one the reader supplies its own
// colours, and those must still fill all 256 places and follow the same order from hot to cold.
void TestRadiometricFile::paletteOfTheFileOrIron()
{
    Recipe s = recipe(80, 60);
    RadiometricFile withPalette(QFileInfo(QStringLiteral("/nowhere/a.jpg")));
    QVERIFY(withPalette.loadBytes(RadiometricJpeg::fileBytes(s)));
    s.palette = RadiometricJpeg::Palette::None;
    RadiometricFile iron(QFileInfo(QStringLiteral("/nowhere/b.jpg")));
    QVERIFY(iron.loadBytes(RadiometricJpeg::fileBytes(s)));

    // Plate index 0 is the hot end: the file palette's last colour, within
    // what its YCrCb storage keeps.
    const QColor hot = withPalette.data()->paletteColors.at(0);
    // The generator lists its colours from cold to hot, the opposite of the plate, so the last one
    // belongs to plate index 0.
    const QColor stored(RadiometricJpeg::paletteColours().last());
    QVERIFY2(std::abs(hot.red() - stored.red()) <= 3 && std::abs(hot.green() - stored.green()) <= 3
             && std::abs(hot.blue() - stored.blue()) <= 3, qPrintable(hot.name() + " " + stored.name()));
    // Were both palettes equal, the fallback could not be told from the file's own palette and the
    // test would prove nothing.
    QVERIFY(iron.data()->paletteColors != withPalette.data()->paletteColors);
    QCOMPARE(iron.data()->paletteColors.size(), 256);
    // The coldest pixel shows the palette's cold end.
    const int coldest = int(std::min_element(iron.data()->celsius.constBegin(), iron.data()->celsius.constEnd())
                            - iron.data()->celsius.constBegin());
    // The index runs row by row, so the remainder by the width is the column and the quotient the
    // row: at width 80, index 1620 is column 20, row 20.
    const int w = iron.data()->width;
    const QImage picture = ThermalPicture::render(iron.data(), ThermalPicture::FullMin, ThermalPicture::FullMax);
    // The coldest pixel has sample 0, which takes plate index 255 - 0 = 255, the cold end.
    QCOMPARE(picture.pixel(coldest % w, coldest / w), iron.data()->paletteColors.at(255).rgb());
}

// The picture-in-picture, measurement, palette and GPS records, in either
// byte order of the block, as the generator wrote them.
void TestRadiometricFile::cameraRecords_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian block") << false;
    QTest::newRow("big-endian block") << true;
}

// Writes all the optional records at once, reads them, turns the camera's tools into shapes, and
// then repeats the position with EXIF present to see which source wins.
void TestRadiometricFile::cameraRecords()
{
    QFETCH(bool, bigEndian);
    Recipe s = recipe(80, 60);
    s.bigEndian = bigEndian;
    s.pip = true;
    // 1.25 is exact in binary, so it survives single-precision storage and can be compared
    // directly.
    s.real2IR = 1.25;
    // One offset is negative, so reading it as an unsigned number would show.
    s.offsetX = -3;
    s.offsetY = 4;
    s.pipX1 = 1;
    s.pipX2 = 78;
    s.pipY1 = 2;
    s.pipY2 = 57;
    QString why;
    // The label follows the equals sign; only the box has one. Two spots are given, first and
    // last, to test the numbering of names within a kind.
    QVERIFY(RadiometricJpeg::parseTools({"spot:40,30", "box:10,12,19,21=Motor", "ellipse:50,20,6,4",
                                         "line:0,59,79,0", "spot:5,5"}, &s.tools, &why));
    s.palette = RadiometricJpeg::Palette::Rainbow;
    s.gps = true;
    // The position is left out of the EXIF, so the camera's own record is the only place it can
    // come from.
    s.gpsInExif = false;
    s.latitude = -33.856784;
    s.longitude = 151.215297;
    s.altitude = 58.5;
    s.direction = 271.5;
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0004.jpg")));
    QVERIFY(photo.loadBytes(RadiometricJpeg::fileBytes(s)));
    const RadiometricData &r = photo.data()->radiometric;

    QVERIFY(r.pip.present);
    QCOMPARE(r.pip.real2IR, 1.25);
    QCOMPARE(QVector<int>({r.pip.offsetX, r.pip.offsetY, r.pip.x1, r.pip.x2, r.pip.y1, r.pip.y2}),
             QVector<int>({-3, 4, 1, 78, 2, 57}));

    QCOMPARE(r.cameraTools.size(), 5);
    QCOMPARE(r.cameraTools.at(1).kind, int(CameraTool::Box));
    // The recipe gives the box by two corners that both belong to it, the record by corner and
    // size: 19 - 10 + 1 = 10 wide and 21 - 12 + 1 = 10 high.
    QCOMPARE(r.cameraTools.at(1).params, QVector<int>({10, 12, 10, 10}));
    QCOMPARE(r.cameraTools.at(1).label, QString("Motor"));
    // The recipe gives centre and half axes, the record the centre and the end of each axis: (50 +
    // 6, 20) and (50, 20 + 4).
    QCOMPARE(r.cameraTools.at(2).params, QVector<int>({50, 20, 56, 20, 50, 24}));
    QVERIFY(r.cameraTools.at(0).label.isEmpty());
    // As shapes: the camera's names, the box's pixels, the circle inside the ellipse.
    const QVector<KeptShape> shapes = CameraShapes::of(r.cameraTools);
    // Tools without a label are named by kind and numbered within the kind, so the fifth tool is
    // "Sp2" and not "Sp5". The box keeps its label.
    QStringList names;
    for (const KeptShape &k : shapes)
        names << k.name;
    QCOMPARE(names, QStringList({"Sp1", "Motor", "El1", "Li1", "Sp2"}));
    QCOMPARE(shapes.at(0).kind, ShapeKind::Dot);
    QCOMPARE(shapes.at(0).start, QPoint(40, 30));
    QCOMPARE(shapes.at(1).kind, ShapeKind::Rectangle);
    // The bounds are given by their first and last pixels. The size of 10 from the record must
    // lead back to the corner (19, 21), without an extra column or row.
    QCOMPARE(ShapeGeometry::pixelBounds(shapes.at(1).kind, shapes.at(1).start, shapes.at(1).end),
             QRect(QPoint(10, 12), QPoint(19, 21)));
    QCOMPARE(shapes.at(2).kind, ShapeKind::Circle);
    // The ellipse becomes a circle with the smaller half axis, 4, as radius: columns 50 - 4 to 50
    // + 4 and rows 20 - 4 to 20 + 4.
    QCOMPARE(ShapeGeometry::pixelBounds(shapes.at(2).kind, shapes.at(2).start, shapes.at(2).end),
             QRect(QPoint(46, 16), QPoint(54, 24)));
    QCOMPARE(shapes.at(3).kind, ShapeKind::Line);
    // The line runs to the last column and the first row, which must not be clipped or moved.
    QCOMPARE(shapes.at(3).end, QPoint(79, 0));

    QVERIFY(r.cameraPalette);
    QCOMPARE(r.paletteName, QString("Rainbow"));
    QCOMPARE(r.cameraSerial, s.serial);

    // The EXIF has no position here: the camera's record gives it.
    QVERIFY(r.hasGps);
    QVERIFY(r.gpsFromCamera);
    QCOMPARE(r.latitude, s.latitude);
    QCOMPARE(r.longitude, s.longitude);
    QCOMPARE(r.altitude, 58.5);
    QCOMPARE(r.direction, 271.5);

    // With the EXIF's position the EXIF stays the source; the direction is the camera's alone.
    s.gpsInExif = true;
    // The new latitude goes to whichever record is written, so it cannot tell the sources apart;
    // gpsFromCamera below does that.
    s.latitude = 47.5;
    RadiometricFile both(QFileInfo(QStringLiteral("/nowhere/IR_0005.jpg")));
    QVERIFY(both.loadBytes(RadiometricJpeg::fileBytes(s)));
    QVERIFY(both.data()->radiometric.hasGps);
    QVERIFY(!both.data()->radiometric.gpsFromCamera);
    QVERIFY(std::abs(both.data()->radiometric.latitude - 47.5) < 1e-7);
    QCOMPARE(both.data()->radiometric.direction, 271.5);
}

// The part of the visual photo the thermal picture covers, worked out from
// what the reader found, lies exactly on the generator's magenta frame.
void TestRadiometricFile::coveredPartToThePixel_data()
{
    // A row gives the record's ratio and offset and the visual photo's size, with the rectangle
    // expected by hand calculation. The thermal picture is 80x60 in all rows.
    QTest::addColumn<bool>("pip");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("visual");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("no record, same size") << false << 0.0 << QPoint() << QSize(80, 60) << true << false
                                          << QRect(0, 0, 80, 60);
    // Without a record the covered part is the largest centred one of the thermal picture's shape.
    // At 4:3 a height of 90 allows a width of 120, which leaves (160 - 120) / 2 = 20 on each side.
    QTest::newRow("no record, wider visual") << false << 0.0 << QPoint() << QSize(160, 90) << true << false
                                             << QRect(20, 0, 120, 90);
    QTest::newRow("no record, taller visual") << false << 0.0 << QPoint() << QSize(80, 100) << true << false
                                              << QRect(0, 20, 80, 60);
    // The size is the visual photo's divided by the ratio, 80 / 2 by 60 / 2. Its centre is the
    // photo's centre moved by the offset, (40 + 5, 30 - 3), so the corner is (45 - 20, 27 - 15) =
    // (25, 12).
    QTest::newRow("half, moved") << true << 2.0 << QPoint(5, -3) << QSize(80, 60) << true << false
                                 << QRect(25, 12, 40, 30);
    // 120 / 1.6 = 75 is odd, so the top falls on 60 + 4 - 37.5 = 26.5 and is expected to round up
    // to 27. The left is 80 - 10 - 50 = 20.
    QTest::newRow("1.6, larger visual, half-pixel top") << true << 1.6 << QPoint(-10, 4) << QSize(160, 120) << true
                                                        << false << QRect(20, 27, 100, 75);
    // The photo's own height is odd here: the top is 67.5 + 9 - 30 = 46.5, again rounded up, to
    // 47.
    QTest::newRow("2.25, big-endian block") << true << 2.25 << QPoint(7, 9) << QSize(180, 135) << true << true
                                            << QRect(57, 47, 80, 60);
    QTest::newRow("JPEG visual") << true << 2.0 << QPoint(-6, 2) << QSize(160, 120) << false << false
                                 << QRect(34, 32, 80, 60);
}

// Compares three rectangles: the generator's, the one worked out from the read record, and the
// magenta frame actually found in the picture's pixels.
void TestRadiometricFile::coveredPartToThePixel()
{
    QFETCH(bool, pip);
    QFETCH(double, ratio);
    QFETCH(QPoint, offset);
    QFETCH(QSize, visual);
    QFETCH(bool, png);
    QFETCH(bool, bigEndian);
    QFETCH(QRect, expected);

    Recipe s = recipe(80, 60);
    s.visual = true;
    s.visualPng = png;
    s.bigEndian = bigEndian;
    s.visualWidth = visual.width();
    s.visualHeight = visual.height();
    s.pip = pip;
    s.real2IR = ratio;
    s.offsetX = offset.x();
    s.offsetY = offset.y();
    // Checked before the photo is read: if the generator placed the frame elsewhere, the pixel
    // checks below would fail for a reason outside the reader.
    QCOMPARE(RadiometricJpeg::coveredPart(s), expected);
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0006.jpg")));
    QVERIFY(photo.loadBytes(RadiometricJpeg::fileBytes(s)));
    const RadiometricData &r = photo.data()->radiometric;
    QCOMPARE(r.pip.present, pip);
    // The embedded picture is handed on in its own format, told by the PNG signature or the JPEG
    // start marker.
    QVERIFY(r.visualPicture.startsWith(png ? QByteArray("\x89PNG") : QByteArray("\xFF\xD8")));
    const QImage picture = QImage::fromData(r.visualPicture).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), visual);
    // Uses only what a real photo offers, namely the record read from it and the two picture
    // sizes, and nothing of the recipe.
    const QRect part = VisualAlignment::coveredPart(r.pip, QSize(80, 60), picture.size());
    QCOMPARE(part, expected);

    // A JPEG's colours bleed over a thin line: there the frame, at its
    // edges' middles, is only told from the greys and greens around it.
    const auto magenta = [&](int x, int y) {
        const QRgb c = picture.pixel(x, y);
        // Pure magenta scores 255 + 255 - 0 = 510, a grey 0 and a pure green -510. The limit of 80
        // leaves room for colours washed out by the JPEG.
        return png ? c == qRgb(255, 0, 255) : qRed(c) + qBlue(c) - 2 * qGreen(c) > 80;
    };
    // right() and bottom() of a QRect are its last pixels, not one beyond: a part 40 wide at 25
    // ends at column 64. The loops below therefore include both ends.
    const QPoint mid = part.center();
    QVERIFY(magenta(part.left(), mid.y()) && magenta(part.right(), mid.y()));
    QVERIFY(magenta(mid.x(), part.top()) && magenta(mid.x(), part.bottom()));
    if (!png)
        return;
    // Every edge pixel is the frame; one pixel in or out of an edge is not.
    for (int x = part.left(); x <= part.right(); ++x) {
        QVERIFY2(magenta(x, part.top()) && magenta(x, part.bottom()), qPrintable(QString::number(x)));
        // The corners are left out because the pixel below or above a corner belongs to the left
        // or right edge and is magenta too.
        if (x > part.left() && x < part.right())
            QVERIFY(!magenta(x, part.top() + 1) && !magenta(x, part.bottom() - 1));
        // Where the part touches the picture's border there is no pixel outside to look at, and
        // reading one would be out of range.
        QVERIFY(part.top() == 0 || !magenta(x, part.top() - 1));
        QVERIFY(part.bottom() == picture.height() - 1 || !magenta(x, part.bottom() + 1));
    }
    for (int y = part.top(); y <= part.bottom(); ++y) {
        QVERIFY2(magenta(part.left(), y) && magenta(part.right(), y), qPrintable(QString::number(y)));
        // The same for the upright edges: at the first and last row the neighbour to the side is
        // part of the top or bottom edge.
        if (y > part.top() && y < part.bottom())
            QVERIFY(!magenta(part.left() + 1, y) && !magenta(part.right() - 1, y));
        QVERIFY(part.left() == 0 || !magenta(part.left() - 1, y));
        QVERIFY(part.right() == picture.width() - 1 || !magenta(part.right() + 1, y));
    }
}

// A damaged record of those the photo can do without is left out: the
// photo still opens with the same temperatures and the other records.
void TestRadiometricFile::damagedRecordsAreLeftOut_data()
{
    // Each row damages one record and states what must remain: whether the picture-in-picture, the
    // position and the palette are present, and how many of the three tools are left.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("pip");
    QTest::addColumn<int>("tools");
    QTest::addColumn<bool>("gps");
    QTest::addColumn<bool>("palette");

    Recipe s = recipe(80, 60);
    s.pip = true;
    s.real2IR = 2;
    s.visual = true;
    s.visualPng = true;
    QString why;
    QVERIFY(RadiometricJpeg::parseTools({"spot:40,30", "box:10,12,19,21", "line:0,0,5,5"}, &s.tools, &why));
    s.gps = true;
    // With the position in the EXIF as well, hasGps would stay true after damage to the camera's
    // record and the GPS rows would show nothing.
    s.gpsInExif = false;
    s.latitude = 47.5;
    s.longitude = 8.5;
    const Parts good(s);
    // Found by type and not by place, as the optional records do not have fixed entries. In this
    // block 0x2a is the picture-in-picture, 0x21 the measurements, 0x2b the GPS and 0x22 the
    // palette.
    const int pip = good.recordOfType(0x2a);
    const int tools = good.recordOfType(0x21);
    const int gps = good.recordOfType(0x2b);
    // Makes sure that the three records were found at a real offset before they are written to.
    QVERIFY(pip > 0 && tools > 0 && gps > 0);

    // The undamaged block proves that the missing parts in the other rows are due to the damage.
    QTest::newRow("all good") << good.file() << true << 3 << true << true;
    Parts p = good;
    // Changes the length in the directory only. The record's bytes are still there, so the reader
    // has to go by the declared length.
    p.setU32(p.entryOfType(0x2a) + 16, 8);
    QTest::newRow("PiP cut short") << p.file() << false << 3 << true << true;
    p = good;
    p.setF32(pip, std::nanf(""));
    QTest::newRow("PiP ratio NaN") << p.file() << false << 3 << true << true;
    p = good;
    p.setF32(pip, -2.0f);
    QTest::newRow("PiP ratio negative") << p.file() << false << 3 << true << true;
    p = good;
    // The start still lies inside the block, four bytes before its end, but the record's unchanged
    // length runs past it. Checking the start alone would not be enough.
    p.setU32(p.entryOfType(0x2a) + 12, quint32(p.fff.size() - 4));
    QTest::newRow("PiP outside the block") << p.file() << false << 3 << true << true;
    p = good;
    // The first tool begins 12 bytes into the record with its own length. As that length also
    // leads to the next tool, a false one makes the rest unreachable: none of the three is kept.
    p.setU16(tools + 12, 0x7000);
    QTest::newRow("tool longer than its record") << p.file() << true << 0 << true << true;
    p = good;
    // The kind is at +10 of the tool. The length is intact, so the reader can step over this one
    // and keep the other two.
    p.setU16(tools + 12 + 10, 9);
    QTest::newRow("tool of an unknown kind") << p.file() << true << 2 << true << true;
    p = good;
    // The field at +4 is the size in bytes of the coordinates. Two bytes hold a single 16-bit
    // number where a spot needs x and y.
    p.setU16(tools + 12 + 4, 2);
    QTest::newRow("spot with one coordinate") << p.file() << true << 2 << true << true;
    p = good;
    // The tools start at 12, so a record of 20 bytes leaves 8 for the first one, too few for its
    // header.
    p.setU32(p.entryOfType(0x21) + 16, 20);
    QTest::newRow("measurement record cut in its first tool") << p.file() << true << 0 << true << true;
    p = good;
    p.setU32(gps, 0);
    QTest::newRow("GPS without a fix") << p.file() << true << 3 << false << true;
    p = good;
    // The latitude is a double at 0x10, written here as two halves with the low one first.
    // 0x40690000 in the high half gives 200, beyond the 90 degrees a latitude can have.
    p.setU32(gps + 0x10, 0);
    p.setU32(gps + 0x14, 0x40690000);   // 200 degrees
    QTest::newRow("GPS latitude 200") << p.file() << true << 3 << false << true;
    p = good;
    // The latitude at 0x10 still lies within the 32 bytes, yet the whole position is given up and
    // not reported in part.
    p.setU32(p.entryOfType(0x2b) + 16, 0x20);
    QTest::newRow("GPS cut before the altitude") << p.file() << true << 3 << false << true;
    p = good;
    // The offset is so close to 2^32 that adding 16 in 32-bit arithmetic gives 0. A check of
    // offset plus length must not be misled by such a wrap.
    p.setU32(p.entryOfType(0x22) + 12, 0xfffffff0);
    QTest::newRow("palette outside the block") << p.file() << true << 3 << true << false;
}

// Loading must succeed in all rows. The size, the number of temperatures and the visual picture
// are checked along with the four expectations, so that damage to one record is seen not to
// spread.
void TestRadiometricFile::damagedRecordsAreLeftOut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, pip);
    QFETCH(int, tools);
    QFETCH(bool, gps);
    QFETCH(bool, palette);
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0007.jpg")));
    QVERIFY(photo.loadBytes(bytes));
    const ImageFileData *d = photo.data();
    QCOMPARE(d->width, 80);
    QCOMPARE(d->celsius.size(), 80 * 60);
    QVERIFY(!d->radiometric.visualPicture.isEmpty());
    QCOMPARE(d->radiometric.pip.present, pip);
    QCOMPARE(d->radiometric.cameraTools.size(), tools);
    QCOMPARE(d->radiometric.hasGps, gps);
    QCOMPARE(d->radiometric.cameraPalette, palette);
}

// Each row breaks one thing the photo cannot do without and names the reason expected. The exact
// text matters: it proves that the file was refused for this fault and not for a side effect of
// the change.
void TestRadiometricFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");   // the reader's reason for refusing the file

    const Parts good(recipe(80, 60));
    // Checks that the generator made raw values at all; an empty photo would be refused for other
    // reasons.
    QVERIFY(!good.raw.isEmpty());
    const QByteArray whole = good.file();
    QTest::newRow("ordinary JPEG") << ordinaryJpeg() << QStringLiteral("the file has no FLIR segments");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("the JPEG segments are malformed or cut short");
    // The cut comes 300 bytes after the start of the block, so the segment's declared length
    // reaches past the end of the file.
    QTest::newRow("cut in the FLIR segment") << whole.left(whole.indexOf("FFF\0", 0) + 300)
        << QStringLiteral("the JPEG segments are malformed or cut short");

    {
        Recipe s = recipe(80, 60);
        s.split = 3;
        const QByteArray split = RadiometricJpeg::fileBytes(s);
        // Take the second of three segments out: the numbering has a gap.
        const int second = split.indexOf(QByteArray("FLIR\0\x01\x01", 7)) - 4;
        // The search found the identifier of the segment numbered 1, counted from 0, and went back
        // 4 bytes to its marker. The length after the marker is big-endian and counts its own two
        // bytes but not the marker's, hence the 2 added for the removal: 0x0100 means 258 bytes in
        // all.
        const int length = (uchar(split.at(second + 2)) << 8) | uchar(split.at(second + 3));
        QTest::newRow("segment missing") << QByteArray(split).remove(second, length + 2)
            << QStringLiteral("the FLIR segments are missing or out of order");
    }

    Parts p = good;
    // The header's offset of the directory is at 0x18. The value is positive even as a signed
    // number, so it is the block's size that must rule it out.
    p.setU32(0x18, 0x7fffff00);
    QTest::newRow("directory outside the block") << p.file()
        << QStringLiteral("the FFF directory lies outside the block");
    p = good;
    // As above, the start is inside the block and only the end, ten bytes further on, is exceeded.
    p.setU32(p.entry(1) + 12, quint32(p.fff.size() - 10));
    QTest::newRow("record outside the block") << p.file() << QStringLiteral("an FFF record lies outside the block");
    p = good;
    // The raw data record has the width at +2 and the height at +4. A size this large must be
    // refused from the header, before any memory is set aside for its pixels.
    p.setU16(p.record(0) + 2, 5000);
    p.setU16(p.record(0) + 4, 5000);
    QTest::newRow("5000 x 5000") << p.file() << QStringLiteral("the raw image size is out of range");
    p = good;
    p.setU16(p.record(0) + 2, 0);
    QTest::newRow("zero width") << p.file() << QStringLiteral("the raw image size is out of range");
    p = good;
    // 61 is a permitted height, so the range check passes and the difference from the PNG's 60
    // rows is what must be noticed.
    p.setU16(p.record(0) + 4, 61);
    QTest::newRow("PNG smaller than the record says") << p.file()
        << QStringLiteral("the raw PNG's size differs from the record's");

    {
        Recipe s = recipe(80, 60);
        s.pngRaw = false;
        Parts plain(s);
        // Plain values take two bytes each: 80 * 64 * 2 = 10240 bytes are claimed where 80 * 60 *
        // 2 = 9600 were written.
        plain.setU16(plain.record(0) + 4, 64);
        QTest::newRow("plain record smaller than w x h") << plain.file()
            << QStringLiteral("the raw data record is smaller than its image");
    }
    {
        // An 8-bit grey PNG where the 16-bit one belongs.
        Parts eight = good;
        QImage grey(80, 60, QImage::Format_Grayscale8);
        grey.fill(77);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        grey.save(&buffer, "PNG");
        // The PNG follows the record's 32-byte header, and the record's length in the directory
        // includes that header.
        const int start = eight.record(0) + 32;
        const int oldLength = int(eight.u32(eight.entry(0) + 16)) - 32;
        eight.fff.replace(start, oldLength, png);
        // Length and offsets are brought into line with the new PNG, so that its depth stays the
        // only fault. The camera info and palette records lie behind the raw data and move by the
        // difference in size; left alone, they would point into the wrong bytes.
        eight.setU32(eight.entry(0) + 16, quint32(32 + png.size()));
        for (int i = 1; i < 3; ++i)
            eight.setU32(eight.entry(i) + 12, eight.u32(eight.entry(i) + 12) + png.size() - oldLength);
        QTest::newRow("8-bit PNG") << eight.file() << QStringLiteral("the raw PNG is not 16-bit grey");
    }

    const int camera = good.record(1);
    p = good;
    // R2 is at 780 of the camera info record. The formula divides by it, so zero must be refused
    // before any temperature is computed.
    p.setF32(camera + 780, 0.0f);
    QTest::newRow("R2 zero") << p.file() << QStringLiteral("the camera's constants are not usable");
    p = good;
    p.setF32(camera + 780, -0.01f);
    QTest::newRow("R2 negative") << p.file() << QStringLiteral("the camera's constants are not usable");
    p = good;
    // R1 is at 88 and B at 92. A NaN fails simple range comparisons in either direction, so it
    // takes a check of its own or one written to reject it.
    p.setF32(camera + 88, std::nanf(""));
    QTest::newRow("R1 NaN") << p.file() << QStringLiteral("the camera's constants are not usable");
    p = good;
    p.setF32(camera + 92, std::numeric_limits<float>::infinity());
    QTest::newRow("B infinite") << p.file() << QStringLiteral("the camera's constants are not usable");
    p = good;
    // The record stays in place under a type nobody looks for, so the directory is sound and just
    // the lookup fails.
    p.setU16(p.entry(1), 0x7f);
    QTest::newRow("no camera info") << p.file() << QStringLiteral("the block has no camera info record");
    p = good;
    // 500 bytes end before R2 at 780, so reading on would take constants from outside the record.
    p.setU32(p.entry(1) + 16, 500);
    QTest::newRow("camera info cut short") << p.file() << QStringLiteral("the camera info record is too short");
    p = good;
    p.setU16(p.entry(0), 0x7f);
    QTest::newRow("no raw data") << p.file() << QStringLiteral("the block has no raw data record");
    p = good;
    // Changes the lowest byte of the version field at 0x14.
    p.fff[0x14] = 7;
    QTest::newRow("unknown version") << p.file() << QStringLiteral("the FFF header has an unknown version");
}

// Runs the reader's two steps by hand to learn the reason, then loads the same bytes as a photo to
// see that nothing of a refused file is left in its data.
void TestRadiometricFile::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    // The reader's two steps, each of which says why it refuses.
    QByteArray block;
    FffContent content;
    QString reason;
    // parse() runs only if collect() has succeeded, so the reason comes from the step that refused
    // the file.
    QVERIFY(!(FffReader::collect(bytes, block, &reason) && FffReader::parse(block, content, &reason)));
    QCOMPARE(reason, why);
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0009.jpg")));
    QVERIFY(!photo.loadBytes(bytes));
    // A refused photo stays empty: width 0 and no temperatures, so callers cannot mistake a
    // half-read file for a picture.
    QVERIFY(photo.data()->celsius.isEmpty());
    QCOMPARE(photo.data()->width, 0);
}

void TestRadiometricFile::sniffTellsRadiometricJpegs()
{
    const QByteArray bytes = RadiometricJpeg::fileBytes(recipe(160, 120));
    QVERIFY(FffReader::looksRadiometric(bytes.constData(), bytes.size()));
    // The scan's 64 KB of a file are enough; so is far less.
    QVERIFY(FffReader::looksRadiometric(bytes.constData(), qMin(bytes.size(), RadiometricFile::SniffSize)));
    // The shortest start that is enough: everything up to and including the four bytes that open
    // the block.
    QVERIFY(FffReader::looksRadiometric(bytes.constData(), bytes.indexOf("FFF\0", 0) + 4));
    const QByteArray plain = ordinaryJpeg();
    QVERIFY(!FffReader::looksRadiometric(plain.constData(), plain.size()));
    // Two bytes only, to see that a very short input is answered with no and not read beyond its
    // end.
    QVERIFY(!FffReader::looksRadiometric("BM", 2));
}

// Mixes radiometric JPEGs, a BMP photo, an ordinary JPEG and a broken one, in two folder levels.
// Unlike BMP files, JPEGs are listed by their content and not by their name alone.
void TestRadiometricFile::collectionListsRadiometricJpegs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
    QVERIFY(PhotoGen::writeBytes(root + "/IR_0001.jpg", RadiometricJpeg::fileBytes(recipe(80, 60)), t0));
    QVERIFY(PhotoGen::writeBytes(root + "/DJI_0002.JPG", ordinaryJpeg(), t0));
    QVERIFY(PhotoGen::writePhoto(root + "/IMG_0003.bmp", PhotoGen::PhotoSpec()));
    QVERIFY(PhotoGen::writeBytes(root + "/sub/IR_0004.JPEG", RadiometricJpeg::fileBytes(recipe(160, 120)), t0));
    // Starts like a JPEG and ends at once, so the scan has to cope with a file that has no
    // complete segment.
    QVERIFY(PhotoGen::writeBytes(root + "/broken.jpg", QByteArray("\xFF\xD8\xFF", 3), t0));

    Pictora collection;
    QVERIFY(collection.setFolder(root, false));
    QStringList names;
    for (IImageFile *f : collection.files())
        names.append(f->fileInfo().fileName());
    // The order of the collection is not under test here, and several files share the time t0, so
    // the names are sorted before the comparison.
    names.sort();
    QCOMPARE(names, QStringList({"IMG_0003.bmp", "IR_0001.jpg", "IR_0004.JPEG"}));
    // Listed must also mean loadable: what the quick look at the first bytes let through is read
    // in full here.
    for (IImageFile *f : collection.files()) {
        QVERIFY2(f->load(), qPrintable(f->fileInfo().fileName()));
        QVERIFY(f->isValid());
    }
}

// Builds files that share some but not all marks of a closed thermal photo. The raw segments, the
// maker and the XMP each appear with and without the others, so that a single mark taken alone
// gives the wrong answer somewhere.
void TestRadiometricFile::closedThermalPhotosAreToldApart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("maker");
    // The column holds int, so the enum's values are turned into int once here.
    const int Radiometric = RadiometricFile::Radiometric;
    const int Closed = RadiometricFile::Closed;
    const int Other = RadiometricFile::Other;
    const QByteArray closed = RadiometricJpeg::closedFileBytes(recipe(320, 240));
    // The file must be larger than the part the scan reads, or the first row would not show that
    // this part is enough.
    QVERIFY(closed.size() > RadiometricFile::SniffSize);
    QTest::newRow("closed thermal photo") << closed << Closed << "DJI";
    // The scan reads at most 64 KB: the EXIF and the first raw segment are in them.
    QTest::newRow("closed, cut short in its raw data") << closed.left(20000) << Closed << "DJI";
    QByteArray xmpOnly = closed;   // the raw segments' markers made comments (COM)
    for (int at = xmpOnly.indexOf("\xFF\xE3"); at >= 0; at = xmpOnly.indexOf("\xFF\xE3", at + 2))
        xmpOnly[at + 1] = char(0xFE);
    // Both kinds of raw segment are now comments. Only the marker's second byte changes, so the
    // segments' lengths stay right and the JPEG can still be walked through to the XMP.
    xmpOnly.replace(QByteArray("\xFF\xE4", 2), QByteArray("\xFF\xFE", 2));
    QTest::newRow("closed, known by its XMP alone") << xmpOnly << Closed << "DJI";
    QByteArray visual = xmpOnly;   // the maker's visual camera: the same XMP, another source
    // The replacement has the same 14 characters, which keeps the length of the XMP segment
    // correct. Only the image source differs from the row above.
    visual.replace("InfraredCamera", "WideCameraXXXX");
    QTest::newRow("the maker's visual photo") << visual << Other << "";
    // The segments are the same as in a closed photo, but without the known maker they say
    // nothing.
    Recipe other = recipe(160, 120);
    other.make = QStringLiteral("Acme");
    other.model = QStringLiteral("T1");
    QTest::newRow("the same segments, another maker")
        << RadiometricJpeg::closedFileBytes(other) << Other << "";
    // The reverse of the row before: the maker alone, in the EXIF of a JPEG without raw segments,
    // is not enough either.
    PhotoMetadata dji;
    dji.addCamera(QStringLiteral("DJI"), QStringLiteral("FC6310"));
    QTest::newRow("ordinary JPEG of the maker") << dji.writeInto(ordinaryJpeg()) << Other << "";
    QTest::newRow("ordinary JPEG") << ordinaryJpeg() << Other << "";
    QTest::newRow("radiometric JPEG with FFF") << RadiometricJpeg::fileBytes(recipe(160, 120)) << Radiometric << "";
    QByteArray brokenExif = closed;
    const int exif = brokenExif.indexOf(QByteArray("Exif\0\0", 6));
    QVERIFY(exif > 0);
    // Overwrites 34 bytes behind the six-byte identifier, so the segment is still recognised as
    // EXIF but its content cannot be read. The maker is then unknown and the photo is not counted
    // as closed.
    for (int i = exif + 6; i < exif + 40; ++i)
        brokenExif[i] = char(0xEE);
    QTest::newRow("closed, its EXIF record broken") << brokenExif << Other << "";
    QTest::newRow("JPEG start only") << QByteArray("\xFF\xD8\xFF", 3) << Other << "";
    QTest::newRow("empty") << QByteArray() << Other << "";
    // Longer than the 64 KB the scan reads. The bytes follow a fixed rule, so each run sees the
    // same ones: i = 1 gives 7919 >> 3 = 989, of which the low byte 0xDD is kept. The largest
    // product, about 554 million, fits an int.
    QByteArray garbage(70000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) >> 3);
    QTest::newRow("garbage") << garbage << Other << "";
    // With the start marker in front, the garbage gets past a first check and reaches the walk
    // through the segments.
    QTest::newRow("JPEG marker, then garbage") << QByteArray("\xFF\xD8", 2) + garbage << Other << "";
}

// Writes the bytes under one and the same name, so that the answer can come from the content
// alone, and asks both classify() and sniff(), which must agree.
void TestRadiometricFile::closedThermalPhotosAreToldApart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, maker);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DJI_0001_R.JPG"));
    QVERIFY(PhotoGen::writeBytes(path, bytes, QDateTime()));
    QString found;
    QCOMPARE(int(RadiometricFile::classify(QFileInfo(path), &found)), kind);
    // The maker is reported for closed photos only; in the other rows the string must still be
    // empty.
    QCOMPARE(found, maker);
    QCOMPARE(RadiometricFile::sniff(QFileInfo(path)), kind == RadiometricFile::Radiometric);
    // Nothing of it is read as a photo: loading it fails without a crash.
    if (kind != RadiometricFile::Radiometric) {
        RadiometricFile photo{QFileInfo(path)};
        QVERIFY(!photo.load());
    }
}

// Closed photos are not listed but reported separately, with path and maker. The list belongs to
// the last folder looked at, which the repeated calls of setFolder() check.
void TestRadiometricFile::collectionCountsClosedThermalPhotos()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
    const QByteArray closed = RadiometricJpeg::closedFileBytes(recipe(80, 60));
    QVERIFY(PhotoGen::writeBytes(root + "/DJI_0001_T.JPG", closed, t0));
    QVERIFY(PhotoGen::writeBytes(root + "/DJI_0002_W.JPG", ordinaryJpeg(), t0));
    QVERIFY(PhotoGen::writeBytes(root + "/IR_0003.jpg", RadiometricJpeg::fileBytes(recipe(80, 60)), t0));
    QVERIFY(PhotoGen::writeBytes(root + "/sub/DJI_0004_T.JPG", closed, t0));

    Pictora collection;
    // Without sub-folders the second closed photo, in sub, must not be counted.
    QVERIFY(collection.setFolder(root, true));
    QCOMPARE(collection.files().size(), 1);
    QCOMPARE(collection.files().first()->fileInfo().fileName(), QStringLiteral("IR_0003.jpg"));
    // Compared in full, so neither the ordinary JPEG nor the readable photo may turn up among the
    // closed ones.
    QCOMPARE(collection.closedPhotos(), (QList<QPair<QString, QString>>{{root + "/DJI_0001_T.JPG", "DJI"}}));
    QVERIFY(collection.setFolder(root, false));
    // Two and not three: the one found by the call before is not kept and counted again.
    QCOMPARE(collection.closedPhotos().size(), 2);
    // A folder without them says so afresh.
    QVERIFY(collection.setFolder(root + "/sub", true));
    QCOMPARE(collection.closedPhotos().size(), 1);
    // A failed listing clears the report as well, so it cannot show the photos of an earlier
    // folder.
    QVERIFY(!collection.setFolder(root + "/gone", true));
    QVERIFY(collection.closedPhotos().isEmpty());
    // Found through the plug-in's interface, as the window asks.
    QVERIFY(qobject_cast<IPictoraClosed *>(&collection));
}

// Loaded photos share a limit on how many keep their arrays. Seven are loaded in turn, the first
// with a listener, to see that the oldest unwatched one gives way while the watched and the latest
// one stay.
void TestRadiometricFile::arraysOfOldPhotosAreGivenBack()
{
    const QByteArray bytes = RadiometricJpeg::fileBytes(recipe(80, 60));
    std::vector<std::unique_ptr<RadiometricFile>> photos;
    for (int i = 0; i < 7; ++i)
        photos.emplace_back(new RadiometricFile(QFileInfo(QStringLiteral("/nowhere/%1.jpg").arg(i))));
    // The first is on show: somebody listens to it.
    QObject watcher;
    // The connection itself is what marks the photo as being on show; the slot has nothing to do.
    connect(photos[0].get(), &RadiometricFile::updateUnit, &watcher, [] {});
    // The loading order decides who gives way: after this loop photo 0 is the oldest and photo 1
    // the oldest without a listener.
    for (auto &photo : photos)
        QVERIFY(photo->loadBytes(bytes));
    QVERIFY(photos[0]->isDecoded());
    QCOMPARE(photos[0]->data()->celsius.size(), 80 * 60);
    // Beyond the last few loaded, an unwatched photo holds no per-pixel arrays.
    QVERIFY(!photos[1]->isDecoded());
    QVERIFY(photos[1]->data()->celsius.isEmpty());
    QVERIFY(photos[1]->data()->radiometric.rawValues.isEmpty());
    QVERIFY(photos[6]->isDecoded());
    // Giving back the arrays is no final state: loading the photo again restores them in full.
    QVERIFY(photos[1]->loadBytes(bytes));
    QCOMPARE(photos[1]->data()->celsius.size(), 80 * 60);
}

QTEST_MAIN(TestRadiometricFile)
#include "tst_radiometricfile.moc"
