/*
 * Checks the label and value pairs that DetailsPanel builds from a photo's data, and the table
 * that shows them. photo() supplies one filled record; the data-driven test changes the default
 * locale, the unit and one flag, asks the static rows() for the pairs and looks up each expected
 * label through valueOf(). The last test hands the same record to a real panel and then empties
 * fields to see rows disappear. The default locale belongs to the whole process, so cleanup() puts
 * it back to C after every data row.
 */
#include <QtTest>

#include "detailspanel.h"
#include "imagefiledata.h"

#include <QTableWidget>

#include <cmath>

namespace {

// A radiometric photo whose file told a little of everything.
ImageFileData photo()
{
    ImageFileData d;
    d.width = 4;
    d.height = 3;
    RadiometricData &r = d.radiometric;
    // One sample for each of the 4 x 3 pixels, so the array agrees with the size.
    r.rawValues = QVector<quint16>(12, 1000);
    r.cameraMake = QStringLiteral("Pyrelle");
    r.cameraModel = QStringLiteral("PG-1");
    r.cameraSerial = QStringLiteral("PG1-00042");
    r.lens = QStringLiteral("FOL 13 mm");
    r.camera.emissivity = 0.95;
    r.camera.distanceM = 2.5;
    r.camera.reflectedC = 20.0;
    r.camera.atmosphericC = -5.0;
    r.camera.humidity = 45.0;
    r.camera.windowC = 20.0;
    r.camera.windowTransmission = 1.0;
    r.cameraPalette = true;
    r.paletteName = QStringLiteral("Rainbow");
    r.hasGps = true;
    r.gpsFromCamera = true;
    r.latitude = -33.5;
    r.longitude = 151.25;
    r.altitude = 58.5;
    r.direction = 271.5;
    return d;
}

QString valueOf(const QVector<QPair<QString, QString>> &rows, const QString &label)
{
    for (const auto &row : rows) {
        if (row.first == label)
            return row.second;
    }
    // An absent row gives this text, which lets the expectations demand that a label is missing.
    return QStringLiteral("(none)");
}

} // namespace

// The details panel's rows: what the file tells, in the unit and the
// locale shown, and no row for what it does not tell.
class TestDetailsPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void rows_data();
    void rows();
    void tableFollowsThePhoto();
};

void TestDetailsPanel::rows_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("exifPosition");
    QTest::addColumn<QStringList>("expected");   // label, value, label, value...

    QTest::newRow("Celsius, the camera's position")
        << "en_GB" << false << false
        << QStringList({"Camera", "Pyrelle PG-1", "Serial Number", "PG1-00042", "Lens", "FOL 13 mm",
                        "Object Distance", "2.50 m", "Reflected Temperature", "20.0 ℃",
                        "Atmospheric Temperature", "-5.0 ℃", "Relative Humidity", "45 %", "Palette", "Rainbow",
                        "GPS Position", "33.500000° S, 151.250000° E", "Altitude", "58.5 m",
                        "Position From", "the camera's GPS record", "Direction", "271.5° from true north",
                        "Taken", "(none)", "Picture in Picture", "(none)"});
    // 20 °C is 20 * 1.8 + 32 = 68 °F, and -5 °C is -9 + 32 = 23 °F.
    QTest::newRow("Fahrenheit, the EXIF's position")
        << "en_GB" << true << true
        << QStringList({"Reflected Temperature", "68.0 ℉", "Atmospheric Temperature", "23.0 ℉",
                        "Position From", "the EXIF record"});
    // The decimal sign follows the locale; the letters S and E stay as they are, because no
    // translator is installed.
    QTest::newRow("German numbers")
        << "de_DE" << false << false
        << QStringList({"Object Distance", "2,50 m", "Atmospheric Temperature", "-5,0 ℃",
                        "GPS Position", "33,500000° S, 151,250000° E"});
}

void TestDetailsPanel::rows()
{
    QFETCH(QString, locale);
    QFETCH(bool, fahrenheit);
    QFETCH(bool, exifPosition);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    ImageFileData d = photo();
    d.radiometric.gpsFromCamera = !exifPosition;
    const QVector<QPair<QString, QString>> rows = DetailsPanel::rows(&d, fahrenheit);
    for (int i = 0; i + 1 < expected.size(); i += 2)
        QCOMPARE(valueOf(rows, expected.at(i)), expected.at(i + 1));
}

void TestDetailsPanel::tableFollowsThePhoto()
{
    DetailsPanel panel;
    ImageFileData d = photo();
    panel.setPhoto(&d, false);
    const int full = panel.table()->rowCount();
    QCOMPARE(full, DetailsPanel::rows(&d, false).size());
    QCOMPARE(panel.table()->item(0, 0)->text(), QStringLiteral("Camera"));

    // Without a position and a palette their rows go; a BMP photo tells nothing here.
    d.radiometric.hasGps = false;
    // NaN stands for no direction, since 0 would be a direction of its own. Three labels hang on
    // hasGps (GPS Position, Altitude, Position From), one on direction and one on cameraPalette,
    // which makes the five rows that go.
    d.radiometric.direction = std::nan("");
    d.radiometric.cameraPalette = false;
    panel.setPhoto(&d, false);
    QCOMPARE(panel.table()->rowCount(), full - 5);
    const ImageFileData bmp;
    panel.setPhoto(&bmp, false);
    QCOMPARE(panel.table()->rowCount(), 0);
    panel.setPhoto(nullptr, true);
    QCOMPARE(panel.table()->rowCount(), 0);
}

QTEST_MAIN(TestDetailsPanel)
#include "tst_detailspanel.moc"
