/*
 * Checks the CSV text and files that TemperatureCsv makes from generated thermal photos. The usual
 * path is a recipe, written as a bitmap into a shared temporary directory, loaded through
 * ImageFile, exported, and compared with that recipe or with a sample table. Further tests cover a
 * photo without temperatures, a process locale with a decimal comma, and object parameters that
 * leave some pixels without a temperature.
 */
#include <QtTest>

#include "germanlocale.h"
#include "imagefile.h"
#include "matrixcheck.h"
#include "photogen.h"
#include "objectcorrection.h"
#include "temperaturecsv.h"

#include <cmath>

namespace {

// The photos the generator makes, one per sample layout and calibration.
struct Case
{
    const char *name;
    int modelCode;
    bool longSize;
    qint16 high;
    qint16 low;
    quint8 highSample;
    quint8 lowSample;
};

// Temperatures are in tenths of a degree Celsius, so 1234 is 123.4 and -150 is -15.0. In the last
// row the high temperature and its sample both lie below the low ones, which runs the calibration
// the other way round.
const Case Cases[] = {
    {"rotated 1", 1, false, 500, 200, 255, 0},
    {"rotated 6, long file", 6, true, 1234, -150, 240, 10},
    {"reversed 5", 5, false, 370, -205, 255, 0},
    {"reversed 9, inverted calibration", 9, true, -100, 800, 30, 200},
};

PhotoGen::PhotoSpec recipeOf(const Case &c)
{
    PhotoGen::PhotoSpec recipe;
    recipe.modelCode = c.modelCode;
    recipe.longSize = c.longSize;
    recipe.highTemp = c.high;
    recipe.lowTemp = c.low;
    recipe.highSample = c.highSample;
    recipe.lowSample = c.lowSample;
    // Derived from the model code alone, so the Celsius and Fahrenheit rows of a case get the same
    // recipe; model 6 gives 45.
    recipe.seed = quint32(c.modelCode * 7 + 3);
    return recipe;
}

} // namespace

class TestTemperatureCsv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matrixMatchesTheSamples_data();
    void matrixMatchesTheSamples();
    void noTemperaturesNoMatrix();
    void germanLocaleKeepsTheFullStop();
    void correctedMatrixLeavesEmptyFields();

private:
    // Shared by the tests, so each uses its own file names; the directory goes when the test
    // object is destroyed.
    QTemporaryDir dir;
};

void TestTemperatureCsv::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestTemperatureCsv::matrixMatchesTheSamples_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("unit");
    // Two rows for each case: unit 0 is Celsius, unit 1 Fahrenheit.
    for (int i = 0; i < int(sizeof(Cases) / sizeof(Cases[0])); ++i) {
        QTest::addRow("%s, Celsius", Cases[i].name) << i << 0;
        QTest::addRow("%s, Fahrenheit", Cases[i].name) << i << 1;
    }
}

void TestTemperatureCsv::matrixMatchesTheSamples()
{
    QFETCH(int, index);
    QFETCH(int, unit);
    const PhotoGen::PhotoSpec recipe = recipeOf(Cases[index]);
    const QString path = dir.filePath(QStringLiteral("p%1.bmp").arg(index));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.load());

    // The unit is part of the name, so case 1 gives p1-0.csv and p1-1.csv and neither overwrites
    // the other.
    const QString out = dir.filePath(QStringLiteral("p%1-%2.csv").arg(index).arg(unit));
    QString error;
    QVERIFY2(TemperatureCsv::write(photo.data(), unit, out, &error), qPrintable(error));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString mismatch = compareMatrix(file.readAll(), recipe, unit != 0);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestTemperatureCsv::noTemperaturesNoMatrix()
{
    PhotoGen::PhotoSpec recipe;
    recipe.modelCode = 7;   // no sample layout
    const QString path = dir.filePath(QStringLiteral("unknown.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile photo{QFileInfo(path)};
    photo.load();
    QVERIFY(TemperatureCsv::matrix(photo.data(), 0).isEmpty());
    const QString out = dir.filePath(QStringLiteral("unknown.csv"));
    QString error;
    QVERIFY(!TemperatureCsv::write(photo.data(), 0, out, &error));
    QVERIFY(!error.isEmpty());
    // A refused export must not leave an empty file behind.
    QVERIFY(!QFileInfo::exists(out));
}

void TestTemperatureCsv::germanLocaleKeepsTheFullStop()
{
    if (!useGermanLocale(dir.filePath(QStringLiteral("locale"))))
        QSKIP("no German locale on this machine");
    // Makes sure the C library really uses a comma now; otherwise a full stop in the CSV would
    // prove nothing.
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    const PhotoGen::PhotoSpec recipe = recipeOf(Cases[1]);
    const QString path = dir.filePath(QStringLiteral("german.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    const QByteArray csv = TemperatureCsv::matrix(photo.data(), 1);
    const QString mismatch = compareMatrix(csv, recipe, true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Both settings are process-wide and would otherwise carry over into the next test.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

void TestTemperatureCsv::correctedMatrixLeavesEmptyFields()
{
    // A scene from -40 to 150 °C read at emissivity 0.1 under a reflected
    // 100 °C: its cold pixels have no temperature.
    PhotoGen::PhotoSpec recipe;
    recipe.modelCode = 5;
    recipe.highTemp = 1500;
    recipe.lowTemp = -400;
    const QString path = dir.filePath(QStringLiteral("cold.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    ObjectParameters p;
    p.emissivity = 0.1;
    p.reflectedC = 100.0;
    // The expected values: one temperature per sample value, NaN where the correction has no
    // solution. The test thus compares the CSV with the table and does not check the correction
    // formula itself.
    const QVector<double> table = ObjectCorrection::sampleTable(photo.data(), p);
    const QByteArray csv = TemperatureCsv::matrix(photo.data(), 0, p);
    const QList<QByteArray> rows = csv.split('\n');
    // Every row ends in a newline, so the split yields one more, empty, element after the last.
    QCOMPARE(rows.size(), PhotoGen::Height + 1);
    int empty = 0;
    for (int y = 0; y < PhotoGen::Height; ++y) {
        const QList<QByteArray> fields = rows.at(y).split(',');
        QCOMPARE(fields.size(), PhotoGen::Width);
        for (int x = 0; x < PhotoGen::Width; ++x) {
            // Samples are stored row by row. The cast matters where char is signed: sample 200
            // would otherwise become index -56.
            const double t = table.at(uchar(photo.data()->samples.at(y * PhotoGen::Width + x)));
            if (std::isnan(t)) {
                QVERIFY(fields.at(x).isEmpty());
                ++empty;
            } else {
                // Two decimals may be off by half a hundredth; the 1e-9 absorbs floating-point
                // error.
                QVERIFY(std::fabs(fields.at(x).toDouble() - t) <= 0.005 + 1e-9);
            }
        }
    }
    // Without at least one empty field the NaN branch above would have gone untested.
    QVERIFY(empty > 0);
    // The camera's own parameters give the camera's matrix.
    QCOMPARE(TemperatureCsv::matrix(photo.data(), 1, ObjectCorrection::cameraParameters(photo.data())),
             TemperatureCsv::matrix(photo.data(), 1));
}

QTEST_GUILESS_MAIN(TestTemperatureCsv)
#include "tst_temperaturecsv.moc"
