/*
 * Runs the photo generator as a separate process and lets ExifTool report what the resulting JPEG
 * holds. For the expected values, a test translates the same command-line options into a Recipe
 * and asks the RadiometricJpeg functions for constants, raw values or the covered part; others
 * compare with numbers written out in their data rows. Photos go into one temporary folder shared
 * by the tests. The last test turns to options the generator has to refuse, with exit code 2 and
 * no file written.
 */
#include <QtTest>

#include "exiftool.h"
#include "radiometricjpeg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

// pyrelle-photogen --format rjpeg, read back by an independent reader
// (ExifTool): the constants, the size, the raw image and the place it
// reports are those the generator meant to write.
class TestRadiometricJpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exifToolReadsWhatWasWritten_data();
    void exifToolReadsWhatWasWritten();
    void exifToolReadsCameraRecords_data();
    void exifToolReadsCameraRecords();
    void visualPictureShowsTheCoveredPart_data();
    void visualPictureShowsTheCoveredPart();
    void closedFormatAsExifToolReadsIt();
    void refusesBadOptions_data();
    void refusesBadOptions();

private:
    // Writes an 80 x 60 photo with the given options and returns its path, or an empty string if
    // the generator failed or did not finish.
    QString generate(const QStringList &options);

    // Deleted with its contents when the test object goes. File names come from the data tags, so
    // rows with equal tags would overwrite each other's photo.
    QTemporaryDir m_dir;
};

void TestRadiometricJpeg::initTestCase()
{
    // A skip in initTestCase skips the whole class, the refusal test included, although that one
    // does not use ExifTool.
    if (ExifTool::program().isEmpty())
        QSKIP("ExifTool (libimage-exiftool-perl) is not installed; tools/deps.sh installs it");
    QVERIFY(m_dir.isValid());
}

void TestRadiometricJpeg::exifToolReadsWhatWasWritten_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("gps");

    // No options at all: this row pins the generator's defaults at 640 x 480, PNG raw values, a
    // little-endian block and no position.
    QTest::newRow("defaults") << QStringList() << 640 << 480 << true << false << false;
    QTest::newRow("plain, big-endian, 80x60")
        << QStringList({"--raw", "plain", "--big-endian", "--size", "80x60"}) << 80 << 60 << false << true << false;
    // A JPEG segment has a 16-bit length, so a large thermal block must be cut up and joined again
    // by the reader. This row does that with 30 segments.
    QTest::newRow("1280x1024, GPS, visual, 30 segments")
        << QStringList({"--size", "1280x1024", "--gps", "47.3769,-8.5417,408", "--visual", "--split", "30"})
        << 1280 << 1024 << true << false << true;
    QTest::newRow("PNG big-endian, hot, seed 9")
        << QStringList({"--big-endian", "--size", "160x120", "--high", "1200", "--low", "-100",
                        "--emissivity", "80", "--seed", "9"}) << 160 << 120 << true << true << false;
}

void TestRadiometricJpeg::exifToolReadsWhatWasWritten()
{
    QFETCH(QStringList, options);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, png);
    QFETCH(bool, bigEndian);
    QFETCH(bool, gps);

    // The data tag names the file, with its spaces replaced, so each row leaves its own photo.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".jpg");
    QProcess gen;
    // The arguments go to the program as a list without a shell, so they need no quoting.
    gen.start(QStringLiteral(PYRELLE_PHOTOGEN), QStringList({path, "--format", "rjpeg"}) + options);
    QVERIFY(gen.waitForFinished(120000));
    QCOMPARE(gen.exitCode(), 0);

    // The recipe the options stand for, to compare with.
    RadiometricJpeg::Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.pngRaw = png;
    recipe.bigEndian = bigEndian;
    // An option that is absent gives index -1, and the recipe then keeps its default, which has to
    // be the generator's default too.
    const int hi = options.indexOf("--high"), lo = options.indexOf("--low");
    const int e = options.indexOf("--emissivity"), seed = options.indexOf("--seed");
    // Temperatures are given in tenths of a degree, so "1200" is 120.0 and "-100" is -10.0;
    // emissivity is in hundredths, "80" being 0.80.
    if (hi >= 0)
        recipe.highC = options.at(hi + 1).toInt() / 10.0;
    if (lo >= 0)
        recipe.lowC = options.at(lo + 1).toInt() / 10.0;
    if (e >= 0)
        recipe.camera.emissivity = options.at(e + 1).toInt() / 100.0;
    if (seed >= 0)
        recipe.seed = quint32(options.at(seed + 1).toInt());
    // The constants are computed from the recipe, so this comes after all the options have been
    // copied into it.
    const CameraConstants c = RadiometricJpeg::fittedCamera(recipe);

    // With -j ExifTool prints a JSON array with one object per file, and -n makes it give plain
    // numbers instead of formatted text.
    const QJsonArray all = QJsonDocument::fromJson(ExifTool::run({"-j", "-n", path})).array();
    QCOMPARE(all.size(), 1);
    const QJsonObject tags = all.first().toObject();
    QCOMPARE(tags.value("RawThermalImageWidth").toInt(), width);
    QCOMPARE(tags.value("RawThermalImageHeight").toInt(), height);
    // Plain values are "TIFF" or "DAT" to ExifTool, as its version wraps them.
    QCOMPARE(tags.value("RawThermalImageType").toString() == "PNG", png);
    // Each entry has an absolute tolerance, to which the check adds a relative 1e-7. A value of
    // 20000 with 1e-3 may thus be off by 0.003. Humidity is a percentage in the constants and a
    // fraction in the file, 50 against 0.5.
    const struct { const char *tag; double value; double tolerance; } expected[] = {
        {"PlanckR1", c.planckR1, 1e-3}, {"PlanckR2", c.planckR2, 1e-9}, {"PlanckB", c.planckB, 1e-3},
        {"PlanckF", c.planckF, 1e-6}, {"PlanckO", c.planckO, 0},
        {"Emissivity", c.emissivity, 1e-6}, {"ObjectDistance", c.distanceM, 1e-6},
        {"ReflectedApparentTemperature", c.reflectedC, 1e-3}, {"AtmosphericTemperature", c.atmosphericC, 1e-3},
        {"IRWindowTemperature", c.windowC, 1e-3}, {"IRWindowTransmission", c.windowTransmission, 1e-6},
        {"RelativeHumidity", c.humidity / 100, 1e-6},
        {"AtmosphericTransAlpha1", c.alpha1, 1e-8}, {"AtmosphericTransAlpha2", c.alpha2, 1e-8},
        {"AtmosphericTransBeta1", c.beta1, 1e-8}, {"AtmosphericTransBeta2", c.beta2, 1e-8},
        {"AtmosphericTransX", c.atmosphericX, 1e-6}};
    for (const auto &x : expected) {
        // A missing tag would convert to 0 and could pass for a small constant, so its presence is
        // checked first.
        QVERIFY2(tags.contains(x.tag), x.tag);
        // ExifTool quotes some small numbers in its JSON.
        const double got = tags.value(x.tag).toVariant().toDouble();
        QVERIFY2(std::abs(got - x.value) <= x.tolerance + 1e-7 * std::abs(x.value),
                 qPrintable(QStringLiteral("%1: %2, wrote %3").arg(x.tag).arg(got, 0, 'g', 12).arg(x.value, 0, 'g', 12)));
    }
    QCOMPARE(tags.value("CameraModel").toString(), recipe.model);
    QCOMPARE(tags.value("Model").toString(), recipe.model);
    // The start is compared, which leaves room for anything after the seconds; the EXIF field read
    // on its own below must match exactly.
    QVERIFY(tags.value("DateTimeOriginal").toString().startsWith("2026:05:04 10:20:30"));
    QCOMPARE(QString::fromUtf8(ExifTool::run({"-s3", "-EXIF:DateTimeOriginal", path})).trimmed(),
             QString("2026:05:04 10:20:30"));
    QCOMPARE(tags.value("Make").toString(), recipe.make);
    if (gps) {
        QVERIFY(std::abs(tags.value("GPSLatitude").toVariant().toDouble() - 47.3769) < 1e-6);
        QVERIFY(std::abs(tags.value("GPSLongitude").toVariant().toDouble() - -8.5417) < 1e-6);
        QVERIFY(std::abs(tags.value("GPSAltitude").toVariant().toDouble() - 408) < 1e-6);
        // The one row with a position is also the one with --visual, so the gps flag stands for
        // the embedded picture too.
        QVERIFY(tags.contains("EmbeddedImageWidth"));
    } else {
        QVERIFY(!tags.contains("GPSLatitude"));
    }

    // The raw image ExifTool extracts holds the generator's raw values.
    const QVector<quint16> raw = RadiometricJpeg::rawValues(recipe, RadiometricJpeg::temperatureField(recipe));
    const QVector<quint16> got = ExifTool::rawThermalImage(path, width, height, bigEndian);
    QCOMPARE(got.size(), width * height);
    // Compared as a whole, after the size check has made sure that no value is missing.
    QVERIFY(got == raw);
}

QString TestRadiometricJpeg::generate(const QStringList &options)
{
    // In a test without data rows the tag is null and the name becomes just ".jpg", which is still
    // a valid file.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".jpg");
    QProcess gen;
    // The caller's options come last, so one given twice has to take its later value: the closed
    // format test passes a second --format and relies on that.
    gen.start(QStringLiteral(PYRELLE_PHOTOGEN), QStringList({path, "--format", "rjpeg", "--size", "80x60"}) + options);
    // A start that fails, a timeout and a non-zero exit code all end in the empty string, which
    // the callers check first.
    if (!gen.waitForFinished(120000) || gen.exitCode() != 0)
        return QString();
    return path;
}

// A maker's closed format: ExifTool finds the maker's thermal records and
// no FFF block, as in a drone's own thermal photo.
void TestRadiometricJpeg::closedFormatAsExifToolReadsIt()
{
    const QString path = generate({"--format", "closed-rjpeg"});
    QVERIFY(!path.isEmpty());
    // With -G1 each key carries its group, as in "IFD0:Make", so the checks can tell which block a
    // value was read from.
    const QJsonArray all = QJsonDocument::fromJson(ExifTool::run({"-j", "-n", "-G1", path})).array();
    QCOMPARE(all.size(), 1);
    const QJsonObject tags = all.first().toObject();
    QCOMPARE(tags.value("IFD0:Make").toString(), QStringLiteral("DJI"));
    QCOMPARE(tags.value("XMP-drone-dji:ImageSource").toString(), QStringLiteral("InfraredCamera"));
    // The raw values: 80 x 60 of 16 bits.
    QVERIFY2(tags.value("DJI:ThermalData").toString().contains(QLatin1String("9600 bytes")),
             qPrintable(tags.value("DJI:ThermalData").toString()));
    QVERIFY(tags.contains("DJI:ThermalCalibration"));
    for (const QString &key : tags.keys())
        QVERIFY2(!key.startsWith(QLatin1String("FLIR:")), qPrintable(key));
}

// The picture-in-picture, measurement, palette and GPS records, each as
// ExifTool names its fields (group FLIR, so the EXIF's GPS stays apart).
void TestRadiometricJpeg::exifToolReadsCameraRecords_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QVariantMap>("expected");

    // The seven numbers are the ratio, the x and y offsets, then x1, x2, y1 and y2. In an 80 x 60
    // picture the last pixels are 79 and 59.
    QTest::newRow("picture in picture")
        << QStringList({"--pip", "1.5,-7,12,0,79,2,57", "--visual"})
        << QVariantMap({{"FLIR:Real2IR", 1.5}, {"FLIR:OffsetX", -7}, {"FLIR:OffsetY", 12}, {"FLIR:PiPX1", 0},
                        {"FLIR:PiPX2", 79}, {"FLIR:PiPY1", 2}, {"FLIR:PiPY2", 57}});
    // Fields left out of the map are not checked; here a few are enough to show that the byte
    // order was followed.
    QTest::newRow("picture in picture, big-endian block")
        << QStringList({"--pip", "2.25,3,-4,1,78,0,59", "--big-endian"})
        << QVariantMap({{"FLIR:Real2IR", 2.25}, {"FLIR:OffsetX", 3}, {"FLIR:OffsetY", -4}, {"FLIR:PiPX2", 78}});
    // Stored shapes differ from the typed ones. The box corners 15,14 and 5,6 become left 5, top
    // 6, width 15 - 5 + 1 = 11 and height 14 - 6 + 1 = 9. The ellipse at 30,20 with radii 8 and 5
    // becomes its centre and the points 38,20 and 30,25.
    const QVariantMap four({{"FLIR:Meas1Type", 1}, {"FLIR:Meas1Params", "40 30"}, {"FLIR:Meas1Label", "Sp1"},
                            {"FLIR:Meas2Type", 2}, {"FLIR:Meas2Params", "5 6 11 9"}, {"FLIR:Meas2Label", "Motor"},
                            {"FLIR:Meas3Type", 3}, {"FLIR:Meas3Params", "30 20 38 20 30 25"},
                            {"FLIR:Meas4Type", 4}, {"FLIR:Meas4Params", "0 59 79 0"}, {"FLIR:Meas4Label", "Li1"}});
    const QString tools("spot:40,30=Sp1 box:15,14,5,6=Motor ellipse:30,20,8,5 line:0,59,79,0=Li1");
    QTest::newRow("four tools") << QStringList({"--meas", tools}) << four;
    // Tools may be separated by spaces in one option or spread over repeated options; both ways
    // must give the same records in the same order.
    QTest::newRow("four tools, big-endian, repeated option")
        << QStringList({"--big-endian", "--meas", "spot:40,30=Sp1", "--meas", "box:15,14,5,6=Motor",
                        "--meas", "ellipse:30,20,8,5 line:0,59,79,0=Li1"}) << four;
    QTest::newRow("palette rainbow")
        << QStringList({"--palette", "rainbow"})
        << QVariantMap({{"FLIR:PaletteName", "Rainbow"}, {"FLIR:PaletteColors", 224}});
    // The fourth number is the viewing direction. The signs of the coordinates decide the letters,
    // S for the negative latitude and E for the positive longitude.
    QTest::newRow("GPS with direction")
        << QStringList({"--gps", "-33.856784,151.215297,58.5,271.5"})
        << QVariantMap({{"FLIR:GPSValid", 1}, {"FLIR:GPSLatitude", -33.856784}, {"FLIR:GPSLongitude", 151.215297},
                        {"FLIR:GPSAltitude", 58.5}, {"FLIR:GPSImgDirection", 271.5},
                        {"FLIR:GPSLatitudeRef", "S"}, {"FLIR:GPSLongitudeRef", "E"}});
}

void TestRadiometricJpeg::exifToolReadsCameraRecords()
{
    QFETCH(QStringList, options);
    QFETCH(QVariantMap, expected);
    const QString path = generate(options);
    QVERIFY(!path.isEmpty());
    const QJsonArray all = QJsonDocument::fromJson(ExifTool::run({"-j", "-n", "-G1", path})).array();
    QCOMPARE(all.size(), 1);
    const QJsonObject tags = all.first().toObject();
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        QVERIFY2(tags.contains(it.key()), qPrintable(it.key()));
        const QVariant got = tags.value(it.key()).toVariant();
        // The type of the expected value chooses the compare: text must match exactly, while
        // numbers may differ by less than 1e-5, as the stored precision is limited.
        if (it.value().type() == QVariant::String) {
            QCOMPARE(got.toString(), it.value().toString());
        } else {
            QVERIFY2(std::abs(got.toDouble() - it.value().toDouble()) < 1e-5,
                     qPrintable(QStringLiteral("%1: %2").arg(it.key(), got.toString())));
        }
    }
    // The raw image is still the one written: the new records sit beside it.
    QCOMPARE(tags.value("FLIR:RawThermalImageWidth").toInt(), 80);
}

// The embedded visual picture as ExifTool extracts it: the covered part's
// edge pixels are the magenta frame, the pixels beside them are not.
void TestRadiometricJpeg::visualPictureShowsTheCoveredPart_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<QByteArray>("format");

    // Without a picture-in-picture record the infrared image covers the whole visual picture, so
    // the frame runs along its border.
    QTest::newRow("no record: the whole picture, PNG") << QStringList({"--visual-png"}) << QRect(0, 0, 80, 60)
                                                       << QByteArray("PNG");
    // A ratio of 2 gives 80 / 2 = 40 by 60 / 2 = 30. Centred, that starts at (20, 15), and the
    // offset 5,-3 moves it to (25, 12).
    QTest::newRow("half, moved, PNG") << QStringList({"--visual-png", "--pip", "2,5,-3,0,79,0,59"})
                                      << QRect(25, 12, 40, 30) << QByteArray("PNG");
    // 80 / 1.6 is 50 and 60 / 1.6 is 37.5, rounded to 38. Centred, the part starts at (15, 11),
    // and the offset -10,4 moves it to (5, 15).
    QTest::newRow("1.6, moved left, JPEG") << QStringList({"--visual", "--pip", "1.6,-10,4,0,79,0,59"})
                                           << QRect(5, 15, 50, 38) << QByteArray("JPEG");
}

void TestRadiometricJpeg::visualPictureShowsTheCoveredPart()
{
    QFETCH(QStringList, options);
    QFETCH(QRect, part);
    QFETCH(QByteArray, format);
    const QString path = generate(options);
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = ExifTool::run({"-b", "-EmbeddedImage", path});
    // The first bytes are checked because QImage detects the format by itself and would also
    // decode a picture of the wrong kind.
    QVERIFY(format == "PNG" ? bytes.startsWith("\x89PNG") : bytes.startsWith("\xFF\xD8"));
    // RGB32 pixels are opaque, as is the result of qRgb, so the two can be compared directly.
    const QImage visual = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(visual.size(), QSize(80, 60));

    RadiometricJpeg::Recipe recipe;
    recipe.width = 80;
    recipe.height = 60;
    const int pip = options.indexOf("--pip");
    if (pip >= 0) {
        // Just the ratio and the offsets are copied; the four limits after them are not needed to
        // work out the covered part.
        const QStringList v = options.at(pip + 1).split(',');
        recipe.pip = true;
        recipe.real2IR = v.at(0).toDouble();
        recipe.offsetX = v.at(1).toInt();
        recipe.offsetY = v.at(2).toInt();
    }
    // Ties the function's result to the rectangle worked out by hand, before the same rectangle is
    // looked for in the picture.
    QCOMPARE(RadiometricJpeg::coveredPart(recipe), part);

    // A JPEG's colours bleed over a thin line: there the frame, at its
    // edges' middles, is only told from the greys and greens around it.
    const auto magenta = [&](int x, int y) {
        const QRgb c = visual.pixel(x, y);
        // Pure magenta scores 255 + 255 - 0 = 510, a grey scores 0 and a green less than 0, so 80
        // leaves room for a frame blurred by the compression.
        return format == "PNG" ? c == qRgb(255, 0, 255) : qRed(c) + qBlue(c) - 2 * qGreen(c) > 80;
    };
    const QPoint mid = part.center();
    // right() and bottom() of a QRect are the last pixels inside it: for x 25 and width 40,
    // right() is 64. The frame is expected on these pixels, not beside them.
    QVERIFY(magenta(part.left(), mid.y()) && magenta(part.right(), mid.y()));
    QVERIFY(magenta(mid.x(), part.top()) && magenta(mid.x(), part.bottom()));
    if (format == "PNG") {
        const QPoint corners[] = {part.topLeft(), part.topRight(), part.bottomLeft(), part.bottomRight()};
        for (const QPoint &c : corners)
            QVERIFY2(magenta(c.x(), c.y()), qPrintable(QStringLiteral("corner %1,%2").arg(c.x()).arg(c.y())));
        // One pixel in and out of each edge is no longer the frame.
        QVERIFY(!magenta(part.left() + 1, mid.y()) && !magenta(part.right() - 1, mid.y()));
        QVERIFY(!magenta(mid.x(), part.top() + 1) && !magenta(mid.x(), part.bottom() - 1));
        // A part that touches the picture's border has no pixel outside it to look at, so the
        // outer checks are left out there.
        if (part.left() > 0)
            QVERIFY(!magenta(part.left() - 1, mid.y()));
        if (part.bottom() < 59)
            QVERIFY(!magenta(mid.x(), part.bottom() + 1));
    }
}

void TestRadiometricJpeg::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("options");
    // Each row changes one option of an otherwise valid call, so a refusal can be put down to that
    // option.
    QTest::newRow("size too large") << QStringList({"--size", "5000x10"});
    QTest::newRow("size malformed") << QStringList({"--size", "640"});
    QTest::newRow("raw unknown") << QStringList({"--raw", "tiff"});
    QTest::newRow("latitude beyond the pole") << QStringList({"--gps", "91,0"});
    QTest::newRow("split zero") << QStringList({"--split", "0"});
    // One number short of the seven the option takes; a partial record must not be filled up with
    // defaults.
    QTest::newRow("pip with six numbers") << QStringList({"--pip", "2,0,0,0,79,0"});
    QTest::newRow("pip ratio zero") << QStringList({"--pip", "0,0,0,0,79,0,59"});
    QTest::newRow("meas of an unknown kind") << QStringList({"--meas", "star:1,2"});
    QTest::newRow("meas spot with three numbers") << QStringList({"--meas", "spot:1,2,3"});
    QTest::newRow("meas label too long") << QStringList({"--meas", "spot:1,2=" + QString(40, 'x')});
    QTest::newRow("palette unknown") << QStringList({"--palette", "sunset"});
    // 360 is refused, which makes the upper end of the direction range exclusive.
    QTest::newRow("direction of 360") << QStringList({"--gps", "47,8,400,360"});
}

void TestRadiometricJpeg::refusesBadOptions()
{
    QFETCH(QStringList, options);
    // The rows share this name, which works as long as no row creates the file; one left behind
    // would make the later rows fail as well.
    const QString path = m_dir.filePath(QStringLiteral("bad.jpg"));
    QProcess gen;
    gen.start(QStringLiteral(PYRELLE_PHOTOGEN), QStringList({path, "--format", "rjpeg"}) + options);
    QVERIFY(gen.waitForFinished(60000));
    // The exact code tells a refusal of the options from success and from other failures.
    QCOMPARE(gen.exitCode(), 2);
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_MAIN(TestRadiometricJpeg)
#include "tst_radiometricjpeg.moc"
