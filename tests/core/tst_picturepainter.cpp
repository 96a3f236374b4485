#include <QtTest>

#include <algorithm>
#include <cmath>

#include "imagefile.h"
#include "imagefiledata.h"
#include "objectcorrection.h"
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

// The rows of a 480-pixel-high drawing's scale on which a tick is drawn,
// one a tick (its first row), top to bottom. The bar of that scale runs
// from row 36 to row 461, its ticks from x = 667 to 673 of a 640-wide picture.
QVector<int> tickRows(const QImage &image)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(670, y) & 0xffffff) == 0x3c3c3c && (rows.isEmpty() || rows.last() != y - 1))
            rows.append(y);
        else if ((image.pixel(670, y) & 0xffffff) == 0x3c3c3c)
            rows.last() = y;   // a tick two rows thick counts once, by its lower row
    }
    return rows;
}

// The temperature of the colour at a place down the bar (0 top, 1 bottom)
// of the plate range hot..cold, linear between the samples' temperatures.
double temperatureAt(const QVector<double> &table, int hot, int cold, double place)
{
    const double at = hot - (hot - cold) * place;
    const int below = qBound(0, int(std::floor(at)), 254);
    const double part = at - below;
    return table.at(below) * (1.0 - part) + table.at(below + 1) * part;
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
    void scaleUnderObjectParameters_data();
    void scaleUnderObjectParameters();
    void shapesAreDrawn();
    void notesAreDrawn_data();
    void notesAreDrawn();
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

void TestPicturePainter::scaleUnderObjectParameters_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflectedC");
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");
    QTest::newRow("the camera's") << 0 << 0.95 << 20.0 << 255 << 0;
    QTest::newRow("emissivity 0.5") << 0 << 0.5 << 20.0 << 255 << 0;
    QTest::newRow("emissivity 0.5, F") << 1 << 0.5 << 20.0 << 255 << 0;
    QTest::newRow("narrowed, 0.7 and 40 C") << 0 << 0.7 << 40.0 << 204 << 51;
    // A reflection brighter than the coldest pixels: they have no temperature.
    QTest::newRow("cold end without temperature") << 0 << 0.3 << 60.0 << 255 << 0;
}

void TestPicturePainter::scaleUnderObjectParameters()
{
    QFETCH(int, unit);
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    const ImageFileData *data = photo->data();
    ObjectParameters p;
    p.emissivity = emissivity;
    p.reflectedC = reflectedC;
    QVector<double> table = ObjectCorrection::sampleTable(data, p);
    for (double &t : table)
        t = ThermalPicture::inUnit(t, unit != 0);
    const int hot = 255 - qMin(minV, maxV);
    const int cold = 255 - qMax(minV, maxV);
    int coldest = cold;   // the coldest sample of the range with a temperature
    while (std::isnan(table.at(coldest)))
        ++coldest;
    QCOMPARE(std::isnan(table.at(0)), QByteArray(QTest::currentDataTag()).contains("without"));

    const PicturePainter painter(data, unit, p, minV, maxV);
    QVERIFY(painter.hasScale());
    QVERIFY(qAbs(painter.topTemperature() - table.at(hot)) < 1e-9);
    QVERIFY(qAbs(painter.bottomTemperature() - table.at(coldest)) < 1e-9);

    // The picture keeps the colours on show; only what they mean changes.
    const QImage image = painter.image(2);
    const QImage camera = PicturePainter(data, unit, minV, maxV).image(2);
    QCOMPARE(image.copy(0, 0, 640, 480), camera.copy(0, 0, 640, 480));

    // Each tick sits where its colour has the round temperature it names,
    // though corrected temperatures are not evenly spaced down the bar.
    const QVector<int> rows = tickRows(image);
    QVERIFY2(rows.size() >= 3, qPrintable(QString::number(rows.size())));
    const auto reading = [&](double y) { return temperatureAt(table, hot, cold, qBound(0.0, (y - 36) / 425.0, 1.0)); };
    QVector<double> steps;
    for (int i = 0; i + 1 < rows.size(); ++i)
        steps.append(reading(rows.at(i)) - reading(rows.at(i + 1)));
    std::sort(steps.begin(), steps.end());
    const double spread = steps.at(steps.size() / 2);
    const double power = std::pow(10.0, std::floor(std::log10(spread)));
    double step = power;
    for (const double m : {2.0, 5.0, 10.0}) {
        if (std::fabs(std::log(m * power / spread)) < std::fabs(std::log(step / spread)))
            step = m * power;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // The round value lies within a row and a half of the tick.
        const double named = step * std::round(reading(rows.at(i)) / step);
        const double above = reading(rows.at(i) - 1.5);
        const double below = reading(rows.at(i) + 1.5);
        QVERIFY2(named <= above && named >= below,
                 qPrintable(QStringLiteral("tick at row %1 reads %2 to %3, not %4 (step %5)")
                                .arg(rows.at(i)).arg(below).arg(above).arg(named).arg(step)));
        // Labels do not run into each other.
        if (i > 0)
            QVERIFY(rows.at(i) - rows.at(i - 1) >= 9);
    }

    // At a given range, pixels are coloured by their corrected temperature;
    // those without one take the cold end.
    PicturePainter spanned(data, unit, p, minV, maxV);
    spanned.setSpan(data, p, 20.0, 80.0);
    const QVector<double> celsius = ObjectCorrection::sampleTable(data, p);
    QVector<QPoint> points{QPoint(0, 0), QPoint(160, 120), QPoint(319, 239), QPoint(77, 31)};
    for (int i = 0; i < data->samples.size(); ++i) {
        if (std::isnan(celsius.at(uchar(data->samples.at(i))))) {
            points.append(QPoint(i % 320, i / 320));
            break;
        }
    }
    for (const QPoint at : qAsConst(points)) {
        const int sample = uchar(data->samples.at(at.y() * 320 + at.x()));
        const double place = (celsius.at(sample) - 20.0) / 60.0;
        const int entry = std::isnan(place) ? 0 : qBound(0, int(std::lround(255.0 * place)), 255);
        QCOMPARE(spanned.picture().pixel(at), data->paletteColors.at(255 - entry).rgb());
    }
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

void TestPicturePainter::notesAreDrawn_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QColor>("shapes");
    QTest::addColumn<QColor>("note");
    QTest::newRow("at the photo's size") << 1 << Green << Green;
    QTest::newRow("four times enlarged") << 4 << Green << Green;
    // A dark colour would vanish on the dark halo.
    QTest::newRow("black shapes, white notes") << 2 << QColor(Qt::black) << QColor(Qt::white);
}

void TestPicturePainter::notesAreDrawn()
{
    QFETCH(int, scale);
    QFETCH(QColor, shapes);
    QFETCH(QColor, note);
    PicturePainter painter(photo->data(), 0);
    painter.setShapeColour(shapes);
    const QImage bare = painter.image(scale);
    painter.setNotes({{QPoint(100, 200), QPoint(100, 80), QStringLiteral("Riss")}});
    const QImage image = painter.image(scale);

    // Half way along, the arrow in the note's colour with the halo beside it,
    // both as wide as the picture is enlarged (two pixels at least).
    const QPoint middle(int(100.5 * scale), int(140.5 * scale));
    const int width = qMax(2, scale);
    QVERIFY(bare.pixelColor(middle) != note);
    QCOMPARE(image.pixelColor(middle), note);
    for (const QPoint side : {QPoint(-width, 0), QPoint(width, 0)})
        QVERIFY2(qGray(image.pixel(middle + side)) < 40, qPrintable(QString::number(image.pixel(middle + side), 16)));
    // The text stands above the tail, away from the tip, in a size that
    // grows with the picture; the scale is left alone.
    const QImage above = image.copy(QRect(QPoint(60, 0) * scale, QPoint(140, 80) * scale));
    QVERIFY(countColour(above, note) > 8 * scale * scale);
    QCOMPARE(countColour(image.copy(320 * scale, 0, image.width() - 320 * scale, image.height()), note),
             countColour(bare.copy(320 * scale, 0, bare.width() - 320 * scale, bare.height()), note));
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
