#include <QtTest>

#include "exiftool.h"

#include "imagefile.h"
#include "photogen.h"
#include "radiometricformula.h"
#include "radiometricjpeg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <tiffio.h>

#include <cmath>

// pyrelle-export --tiff: one float TIFF a photo, its values the photo's
// known temperatures (NaN where a pixel has none), its tags (read by
// ExifTool) what survey engines look for.
class TestExportTiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void radiometricJpeg_data();
    void radiometricJpeg();
    void bmpPhotoWithoutGps();

private:
    // The float values of a TIFF, row-major; empty when it is not a single float band.
    static QVector<float> values(const QString &path, int *w, int *h);
    int exportTo(const QStringList &args);

    QTemporaryDir m_dir;
};

void TestExportTiff::initTestCase()
{
    if (ExifTool::program().isEmpty())
        QSKIP("ExifTool (libimage-exiftool-perl) is not installed; tools/deps.sh installs it");
    QVERIFY(m_dir.isValid());
}

QVector<float> TestExportTiff::values(const QString &path, int *w, int *h)
{
    QVector<float> out;
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return out;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, format = 0, spp = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    if (bits == 32 && format == SAMPLEFORMAT_IEEEFP && spp == 1) {
        out.resize(int(width * height));
        for (uint32_t y = 0; y < height; ++y)
            TIFFReadScanline(tif, out.data() + y * width, y, 0);
        *w = int(width);
        *h = int(height);
    }
    TIFFClose(tif);
    return out;
}

int TestExportTiff::exportTo(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PYRELLE_EXPORT), args);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitCode();
}

void TestExportTiff::radiometricJpeg_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("emissivity");   // empty: the photo's own
    QTest::addColumn<QString>("reflected");    // in the unit
    QTest::addColumn<bool>("gpsInExif");       // else only in the camera's own GPS record
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("Celsius") << "c" << QString() << QString() << true << 46.5 << 7.25;
    QTest::newRow("Fahrenheit") << "f" << QString() << QString() << true << 46.5 << 7.25;
    // Under a shiny surface and warm surroundings the coolest pixels hold
    // less than the reflection alone would give: no temperature.
    QTest::newRow("pixels without a temperature") << "c" << "0.1" << "40" << true << 46.5 << 7.25;
    QTest::newRow("position from the camera's record, south-west")
        << "c" << QString() << QString() << false << -33.25 << -70.5;
}

void TestExportTiff::radiometricJpeg()
{
    QFETCH(QString, unit);
    QFETCH(QString, emissivity);
    QFETCH(QString, reflected);
    QFETCH(bool, gpsInExif);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    RadiometricJpeg::Recipe recipe;
    recipe.width = 160;
    recipe.height = 120;
    recipe.gps = true;
    recipe.gpsInExif = gpsInExif;
    recipe.latitude = latitude;
    recipe.longitude = longitude;
    recipe.altitude = 1200;
    recipe.direction = 123.5;
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString photo = m_dir.filePath(folder + "/IR_0001.jpg");
    QVERIFY(PhotoGen::writeBytes(photo, RadiometricJpeg::fileBytes(recipe)));
    const QString out = m_dir.filePath(folder + "/tiff");
    QStringList args{"--tiff", out, "--csv", out, "--png", out, "--unit", unit, photo};
    if (!emissivity.isEmpty())
        args << "--emissivity" << emissivity << "--reflected" << reflected;
    QCOMPARE(exportTo(args), 0);

    // The other outputs follow the photo's size, not the BMP photos' 320 x 240.
    QFile csv(out + "/IR_0001.csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.size(), 121);   // 120 lines, each ended by a line feed
    QCOMPARE(lines.first().count(',') + 1, 160);
    QCOMPARE(QImage(out + "/IR_0001.png").height(), 240);   // enlarged twice

    const QString tif = out + "/IR_0001.tif";
    int w = 0, h = 0;
    const QVector<float> got = values(tif, &w, &h);
    QCOMPARE(w, 160);
    QCOMPARE(h, 120);
    // The generator's known field; under other parameters, the published
    // formula applied to the raw values the generator wrote.
    const QVector<double> field = RadiometricJpeg::temperatureField(recipe);
    const QVector<quint16> raw = RadiometricJpeg::rawValues(recipe, field);
    CameraConstants camera = RadiometricJpeg::fittedCamera(recipe);
    if (!emissivity.isEmpty()) {
        camera.emissivity = emissivity.toDouble();
        camera.reflectedC = reflected.toDouble();
    }
    const bool celsius = unit == "c";
    int none = 0;
    int valued = 0;
    for (int i = 0; i < got.size(); ++i) {
        double expected = field.at(i);
        if (!emissivity.isEmpty()) {
            // Where the object's signal is all but zero, single and double
            // precision may disagree on whether there is a temperature.
            if (std::abs(RadiometricFormula::objectSignal(camera, raw.at(i))) < 1.0)
                continue;
            expected = RadiometricFormula::celsius(camera, raw.at(i));
        }
        if (std::isnan(expected)) {
            QVERIFY2(std::isnan(got.at(i)), qPrintable(QStringLiteral("pixel %1: %2").arg(i).arg(got.at(i))));
            ++none;
            continue;
        }
        ++valued;
        if (!celsius)
            expected = expected * 1.8 + 32;
        QVERIFY2(std::abs(got.at(i) - expected) < (celsius ? 0.01 : 0.018),
                 qPrintable(QStringLiteral("pixel %1: %2, known %3").arg(i).arg(got.at(i)).arg(expected)));
    }
    QCOMPARE(none > 0, !emissivity.isEmpty());
    QVERIFY(valued > 0);

    const QJsonObject t = ExifTool::tags(tif, {"-G1"});
    QCOMPARE(t.value("XMP-Camera:BandName").toString(), QString("LWIR"));
    QCOMPARE(t.value("IFD0:Model").toString(), recipe.model);
    QCOMPARE(t.value("IFD0:Make").toString(), recipe.make);
    QCOMPARE(t.value("ExifIFD:DateTimeOriginal").toString(), QString("2026:05:04 10:20:30"));
    // The EXIF keeps the size of each coordinate and its hemisphere apart.
    QVERIFY(std::abs(t.value("GPS:GPSLatitude").toVariant().toDouble() - std::abs(latitude)) < 1e-6);
    QVERIFY(std::abs(t.value("GPS:GPSLongitude").toVariant().toDouble() - std::abs(longitude)) < 1e-6);
    QCOMPARE(t.value("GPS:GPSLatitudeRef").toString(), QString(latitude < 0 ? "S" : "N"));
    QCOMPARE(t.value("GPS:GPSLongitudeRef").toString(), QString(longitude < 0 ? "W" : "E"));
    QVERIFY(std::abs(t.value("GPS:GPSAltitude").toVariant().toDouble() - 1200) < 1e-6);
    QVERIFY(std::abs(t.value("GPS:GPSImgDirection").toVariant().toDouble() - 123.5) < 1e-6);
    QCOMPARE(t.value("IFD0:BitsPerSample").toInt(), 32);
    QCOMPARE(t.value("IFD0:SampleFormat").toInt(), 3);   // IEEE float
}

void TestExportTiff::bmpPhotoWithoutGps()
{
    const QString photo = m_dir.filePath("bmp/IMG_0001.bmp");
    QVERIFY(PhotoGen::writePhoto(photo, PhotoGen::PhotoSpec()));
    const QString out = m_dir.filePath("bmp/tiff");
    QCOMPARE(exportTo({"--tiff", out, photo}), 0);
    int w = 0, h = 0;
    const QVector<float> got = values(out + "/IMG_0001.tif", &w, &h);
    QCOMPARE(QSize(w, h), QSize(320, 240));
    ImageFile reader{QFileInfo(photo)};
    QVERIFY(reader.load());
    for (int i = 0; i < got.size(); i += 97)
        QVERIFY(std::abs(got.at(i) - reader.data()->celsius.at(i)) < 1e-3);
    const QJsonObject t = ExifTool::tags(out + "/IMG_0001.tif", {"-G1"});
    QCOMPARE(t.value("XMP-Camera:BandName").toString(), QString("LWIR"));
    QVERIFY(t.contains("ExifIFD:DateTimeOriginal"));
    QVERIFY(!t.contains("GPS:GPSLatitude"));
}

QTEST_MAIN(TestExportTiff)
#include "tst_exporttiff.moc"
