#include <QtTest>

#include "germanlocale.h"
#include "imagefile.h"
#include "photogen.h"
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
    recipe.seed = quint32(c.modelCode * 7 + 3);
    return recipe;
}

// Checks every value of a matrix against the temperature of the sample the
// generator put at that pixel; returns a description of the first mismatch.
QString compareMatrix(const QByteArray &csv, const PhotoGen::PhotoSpec &recipe, bool fahrenheit)
{
    const QByteArray grid = PhotoGen::sceneGrid(recipe);
    if (!csv.endsWith('\n'))
        return QStringLiteral("no line feed at the end");
    const QList<QByteArray> lines = csv.left(csv.size() - 1).split('\n');
    if (lines.size() != PhotoGen::Height)
        return QStringLiteral("%1 lines").arg(lines.size());
    for (int y = 0; y < lines.size(); ++y) {
        const QList<QByteArray> fields = lines.at(y).split(',');
        if (fields.size() != PhotoGen::Width)
            return QStringLiteral("row %1 has %2 values").arg(y).arg(fields.size());
        for (int x = 0; x < fields.size(); ++x) {
            const QByteArray &field = fields.at(x);
            // Two decimals after a full stop, nothing else.
            const int stop = field.indexOf('.');
            if (stop < 0 || field.size() - stop - 1 != 2)
                return QStringLiteral("(%1, %2) reads %3").arg(x).arg(y).arg(QString::fromLatin1(field));
            const double c = PhotoGen::celsiusOf(recipe, quint8(grid.at(y * PhotoGen::Width + x)));
            const double expected = fahrenheit ? c * 1.8 + 32 : c;
            bool ok = false;
            const double got = field.toDouble(&ok);
            if (!ok || std::fabs(got - expected) > 0.005 + 1e-9)
                return QStringLiteral("(%1, %2) reads %3, expected %4")
                    .arg(x).arg(y).arg(QString::fromLatin1(field)).arg(expected, 0, 'f', 4);
        }
    }
    return QString();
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

private:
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
    QVERIFY(!QFileInfo::exists(out));
}

void TestTemperatureCsv::germanLocaleKeepsTheFullStop()
{
    if (!useGermanLocale(dir.filePath(QStringLiteral("locale"))))
        QSKIP("no German locale on this machine");
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    const PhotoGen::PhotoSpec recipe = recipeOf(Cases[1]);
    const QString path = dir.filePath(QStringLiteral("german.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    const QByteArray csv = TemperatureCsv::matrix(photo.data(), 1);
    const QString mismatch = compareMatrix(csv, recipe, true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestTemperatureCsv)
#include "tst_temperaturecsv.moc"
