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
    void refusesBadOptions_data();
    void refusesBadOptions();

private:
    QByteArray exifTool(const QStringList &args);

    QString m_exifTool;
    QTemporaryDir m_dir;
};

void TestRadiometricJpeg::initTestCase()
{
    m_exifTool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (m_exifTool.isEmpty())
        QSKIP("ExifTool (libimage-exiftool-perl) is not installed; tools/deps.sh installs it");
    QVERIFY(m_dir.isValid());
}

QByteArray TestRadiometricJpeg::exifTool(const QStringList &args)
{
    QProcess p;
    p.start(m_exifTool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

void TestRadiometricJpeg::exifToolReadsWhatWasWritten_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("gps");

    QTest::newRow("defaults") << QStringList() << 640 << 480 << true << false << false;
    QTest::newRow("plain, big-endian, 80x60")
        << QStringList({"--raw", "plain", "--big-endian", "--size", "80x60"}) << 80 << 60 << false << true << false;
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

    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".jpg");
    QProcess gen;
    gen.start(QStringLiteral(PYRELLE_PHOTOGEN), QStringList({path, "--format", "rjpeg"}) + options);
    QVERIFY(gen.waitForFinished(120000));
    QCOMPARE(gen.exitCode(), 0);

    // The recipe the options stand for, to compare with.
    RadiometricJpeg::Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.pngRaw = png;
    recipe.bigEndian = bigEndian;
    const int hi = options.indexOf("--high"), lo = options.indexOf("--low");
    const int e = options.indexOf("--emissivity"), seed = options.indexOf("--seed");
    if (hi >= 0)
        recipe.highC = options.at(hi + 1).toInt() / 10.0;
    if (lo >= 0)
        recipe.lowC = options.at(lo + 1).toInt() / 10.0;
    if (e >= 0)
        recipe.camera.emissivity = options.at(e + 1).toInt() / 100.0;
    if (seed >= 0)
        recipe.seed = quint32(options.at(seed + 1).toInt());
    const CameraConstants c = RadiometricJpeg::fittedCamera(recipe);

    const QJsonArray all = QJsonDocument::fromJson(exifTool({"-j", "-n", path})).array();
    QCOMPARE(all.size(), 1);
    const QJsonObject tags = all.first().toObject();
    QCOMPARE(tags.value("RawThermalImageWidth").toInt(), width);
    QCOMPARE(tags.value("RawThermalImageHeight").toInt(), height);
    // Plain values are "TIFF" or "DAT" to ExifTool, as its version wraps them.
    QCOMPARE(tags.value("RawThermalImageType").toString() == "PNG", png);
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
        QVERIFY2(tags.contains(x.tag), x.tag);
        // ExifTool quotes some small numbers in its JSON.
        const double got = tags.value(x.tag).toVariant().toDouble();
        QVERIFY2(std::abs(got - x.value) <= x.tolerance + 1e-7 * std::abs(x.value),
                 qPrintable(QStringLiteral("%1: %2, wrote %3").arg(x.tag).arg(got, 0, 'g', 12).arg(x.value, 0, 'g', 12)));
    }
    QCOMPARE(tags.value("CameraModel").toString(), recipe.model);
    QCOMPARE(tags.value("Model").toString(), recipe.model);
    QVERIFY(tags.value("DateTimeOriginal").toString().startsWith("2026:05:04 10:20:30"));
    QCOMPARE(QString::fromUtf8(exifTool({"-s3", "-EXIF:DateTimeOriginal", path})).trimmed(),
             QString("2026:05:04 10:20:30"));
    QCOMPARE(tags.value("Make").toString(), recipe.make);
    if (gps) {
        QVERIFY(std::abs(tags.value("GPSLatitude").toVariant().toDouble() - 47.3769) < 1e-6);
        QVERIFY(std::abs(tags.value("GPSLongitude").toVariant().toDouble() - -8.5417) < 1e-6);
        QVERIFY(std::abs(tags.value("GPSAltitude").toVariant().toDouble() - 408) < 1e-6);
        QVERIFY(tags.contains("EmbeddedImageWidth"));
    } else {
        QVERIFY(!tags.contains("GPSLatitude"));
    }

    // The raw image ExifTool extracts holds the generator's raw values.
    const QVector<quint16> raw = RadiometricJpeg::rawValues(recipe, RadiometricJpeg::temperatureField(recipe));
    const QVector<quint16> got = ExifTool::rawThermalImage(path, width, height, bigEndian);
    QCOMPARE(got.size(), width * height);
    QVERIFY(got == raw);
}

void TestRadiometricJpeg::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("size too large") << QStringList({"--size", "5000x10"});
    QTest::newRow("size malformed") << QStringList({"--size", "640"});
    QTest::newRow("raw unknown") << QStringList({"--raw", "tiff"});
    QTest::newRow("latitude beyond the pole") << QStringList({"--gps", "91,0"});
    QTest::newRow("split zero") << QStringList({"--split", "0"});
}

void TestRadiometricJpeg::refusesBadOptions()
{
    QFETCH(QStringList, options);
    const QString path = m_dir.filePath(QStringLiteral("bad.jpg"));
    QProcess gen;
    gen.start(QStringLiteral(PYRELLE_PHOTOGEN), QStringList({path, "--format", "rjpeg"}) + options);
    QVERIFY(gen.waitForFinished(60000));
    QCOMPARE(gen.exitCode(), 2);
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_MAIN(TestRadiometricJpeg)
#include "tst_radiometricjpeg.moc"
