#include <QtTest>

#include "imagefile.h"
#include "imagefiledata.h"
#include "photogen.h"
#include "picturepainter.h"
#include "thermalpicture.h"

namespace {

const QColor Green(0, 255, 0);

int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    }
    return n;
}

// Rows of the image region in which some pixel has the colour; -1 when none.
int firstRowWith(const QImage &image, const QRect &region, QRgb colour)
{
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return y;
        }
    }
    return -1;
}

} // namespace

class TestPicturePainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureEnlargedWithoutSmoothing_data();
    void pictureEnlargedWithoutSmoothing();
    void scaleSpansThePlateRange_data();
    void scaleSpansThePlateRange();
    void scaleBesideAnotherPicture();
    void shapesAreDrawn();
    void photoWithoutSamples();
    void ticksOnRoundValues_data();
    void ticksOnRoundValues();

private:
    QTemporaryDir dir;
    QScopedPointer<ImageFile> photo;
};

void TestPicturePainter::initTestCase()
{
    QVERIFY(dir.isValid());
    PhotoGen::PhotoSpec recipe;   // 50.0 at sample 255, 20.0 at sample 0
    recipe.modelCode = 1;
    const QString path = dir.filePath(QStringLiteral("IR_0001.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    photo.reset(new ImageFile(QFileInfo(path)));
    QVERIFY(photo->load());
}

void TestPicturePainter::pictureEnlargedWithoutSmoothing_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");
    QTest::newRow("2x, full range") << 2 << 255 << 0;
    QTest::newRow("3x, narrowed") << 3 << 180 << 40;
    QTest::newRow("1x") << 1 << 255 << 0;
}

void TestPicturePainter::pictureEnlargedWithoutSmoothing()
{
    QFETCH(int, scale);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    const PicturePainter painter(photo->data(), 0, minV, maxV);
    const QImage image = painter.image(scale);
    QCOMPARE(image.height(), 240 * scale);
    QCOMPARE(image.width(), 320 * scale + painter.stripWidth(240 * scale));
    const QImage expected = ThermalPicture::render(photo->data(), minV, maxV)
                                .scaled(320 * scale, 240 * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(image.format());
    QCOMPARE(image.copy(0, 0, 320 * scale, 240 * scale), expected);
}

void TestPicturePainter::scaleSpansThePlateRange_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    // Plate index k stands for sample 255 - k; the samples 0..255 span 20..50 degrees.
    QTest::newRow("full, Celsius") << 0 << 255 << 0 << 50.0 << 20.0;
    QTest::newRow("full, Fahrenheit") << 1 << 255 << 0 << 122.0 << 68.0;
    QTest::newRow("narrowed") << 0 << 204 << 51 << 20.0 + 30.0 * 204 / 255 << 20.0 + 30.0 * 51 / 255;
    QTest::newRow("handles swapped") << 0 << 51 << 204 << 20.0 + 30.0 * 204 / 255 << 20.0 + 30.0 * 51 / 255;
}

void TestPicturePainter::scaleSpansThePlateRange()
{
    QFETCH(int, unit);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    QFETCH(double, top);
    QFETCH(double, bottom);
    const PicturePainter painter(photo->data(), unit, minV, maxV);
    QVERIFY(painter.hasScale());
    QVERIFY(qAbs(painter.topTemperature() - top) < 1e-9);
    QVERIFY(qAbs(painter.bottomTemperature() - bottom) < 1e-9);

    // The bar shows the whole palette, hot colour at the top.
    const QImage image = painter.image(2);
    const QRect strip(640, 0, image.width() - 640, image.height());
    const QVector<QColor> &palette = photo->data()->paletteColors;
    const int hot = firstRowWith(image, strip, palette.first().rgb());
    const int cold = firstRowWith(image, strip, palette.last().rgb());
    QVERIFY(hot >= 0 && cold >= 0);
    QVERIFY2(hot < 120 && cold > 360, qPrintable(QStringLiteral("%1 %2").arg(hot).arg(cold)));
}

void TestPicturePainter::scaleBesideAnotherPicture()
{
    const PicturePainter painter(photo->data(), 0);
    QImage drawn(500, 375, QImage::Format_RGB32);
    drawn.fill(Green);
    const QImage out = painter.withScale(drawn);
    QCOMPARE(out.height(), 375);
    QCOMPARE(out.width(), 500 + painter.stripWidth(375));
    QVERIFY(painter.stripWidth(375) > 20);
    QCOMPARE(out.copy(0, 0, 500, 375), drawn);
    QCOMPARE(countColour(out, Green), 500 * 375);
}

void TestPicturePainter::shapesAreDrawn()
{
    PicturePainter painter(photo->data(), 0);
    painter.setShapeColour(Green);
    QCOMPARE(countColour(painter.image(2), Green), 0);
    painter.setShapes({{ShapeKind::Rectangle, QPoint(20, 20), QPoint(60, 50), QStringLiteral("S1")},
                       {ShapeKind::Circle, QPoint(200, 120), QPoint(230, 120), QString()}});
    const QImage image = painter.image(2);
    QVERIFY(countColour(image, Green) > 400);
    // The rectangle's outline lies on the outer edge of its corner pixels.
    QCOMPARE(image.pixelColor(40 * 2 + 1, 20 * 2), Green);
    // The scale is left alone.
    QCOMPARE(countColour(image.copy(640, 0, image.width() - 640, 480), Green), 0);
}

void TestPicturePainter::photoWithoutSamples()
{
    PhotoGen::PhotoSpec recipe;
    recipe.modelCode = 7;
    const QString path = dir.filePath(QStringLiteral("IR_0007.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, recipe));
    ImageFile unknown{QFileInfo(path)};
    unknown.load();
    const PicturePainter painter(unknown.data(), 0);
    QVERIFY(!painter.isNull());   // the camera's own picture
    QVERIFY(!painter.hasScale());
    QCOMPARE(painter.image(2).size(), QSize(640, 480));

    // A picture header that claims a giant picture is not believed.
    ImageFileData giant;
    giant.raw = PhotoGen::photoBytes(recipe);
    const qint32 side = qToLittleEndian<qint32>(30000);
    giant.raw.replace(18, 4, reinterpret_cast<const char *>(&side), 4);
    giant.raw.replace(22, 4, reinterpret_cast<const char *>(&side), 4);
    QVERIFY(PicturePainter(&giant).isNull());

    const PicturePainter nothing(nullptr);
    QVERIFY(nothing.isNull());
    QVERIFY(nothing.image().isNull());
}

void TestPicturePainter::ticksOnRoundValues_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxTicks");
    QTest::addColumn<QVector<double>>("ticks");
    QTest::newRow("20.3 to 49.7, ten") << 20.3 << 49.7 << 10 << QVector<double>{25, 30, 35, 40, 45};
    QTest::newRow("20.3 to 49.7, three") << 20.3 << 49.7 << 3 << QVector<double>{30, 40};
    QTest::newRow("-3.3 to 4.1, eight") << -3.3 << 4.1 << 8 << QVector<double>{-3, -2, -1, 0, 1, 2, 3, 4};
    QTest::newRow("0.12 to 0.61, six") << 0.12 << 0.61 << 6 << QVector<double>{0.2, 0.3, 0.4, 0.5, 0.6};
    QTest::newRow("ends on steps") << 100.0 << 200.0 << 3 << QVector<double>{100, 150, 200};
    QTest::newRow("Fahrenheit span") << 68.0 << 302.0 << 6 << QVector<double>{100, 150, 200, 250, 300};
    QTest::newRow("no span") << 5.0 << 5.0 << 6 << QVector<double>{};
}

void TestPicturePainter::ticksOnRoundValues()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxTicks);
    QFETCH(QVector<double>, ticks);
    const QVector<double> got = PicturePainter::roundTicks(low, high, maxTicks);
    QCOMPARE(got.size(), ticks.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(qAbs(got.at(i) - ticks.at(i)) < 1e-9, qPrintable(QString::number(got.at(i))));
}

QTEST_MAIN(TestPicturePainter)
#include "tst_picturepainter.moc"
