#include <QBuffer>
#include <QPainter>
#include <QtTest>

#include "imagefiledata.h"
#include "visualprint.h"

namespace {

// A record with a thermal picture of thermal pixels and a visual photo of
// visual pixels in format: the part the thermal picture covers yellow,
// what lies around it blue.
ImageFileData record(const QSize &thermal, const QSize &visual, double real2IR, const QPoint &offset,
                     const char *format = "PNG")
{
    ImageFileData data;
    data.width = thermal.width();
    data.height = thermal.height();
    data.radiometric.pip.present = true;
    data.radiometric.pip.real2IR = real2IR;
    data.radiometric.pip.offsetX = offset.x();
    data.radiometric.pip.offsetY = offset.y();
    QImage picture(visual, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(VisualPrint::coveredPart(&data, visual), Qt::yellow);
    QBuffer buffer(&data.radiometric.visualPicture);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return data;
}

// The share of the columns, left to right, that hold white pixels in the middle row.
double whiteShare(const QImage &image)
{
    int white = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, image.height() / 2);
        white += qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
    }
    return double(white) / image.width();
}

} // namespace

// The visual photo as the reports keep it: the covered part only, at print
// size, white where the camera's photo does not reach, and nothing at all
// for a picture that cannot be read.
class TestVisualPrint : public QObject
{
    Q_OBJECT

private slots:
    void coveredPartAtPrintSize_data();
    void coveredPartAtPrintSize();
    void keptAlignmentMovesThePart();
    void unusableVisualsGiveNone_data();
    void unusableVisualsGiveNone();
};

void TestVisualPrint::coveredPartAtPrintSize_data()
{
    QTest::addColumn<QSize>("thermal");
    QTest::addColumn<QSize>("visual");
    QTest::addColumn<double>("real2IR");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("kept");
    QTest::addColumn<double>("white");   // of the width, on the right
    QTest::newRow("small: kept as it is") << QSize(320, 240) << QSize(400, 300) << 1.25 << QPoint() << QSize(320, 240)
                                          << 0.0;
    QTest::newRow("JPEG") << QSize(320, 240) << QSize(400, 300) << 1.25 << QPoint() << QSize(320, 240) << 0.0;
    QTest::newRow("large: shrunk to the print size") << QSize(640, 480) << QSize(2400, 1800) << 1.5 << QPoint()
                                                     << QSize(480, 360) << 0.0;
    QTest::newRow("upright") << QSize(240, 320) << QSize(1200, 1600) << 1.25 << QPoint() << QSize(360, 480) << 0.0;
    QTest::newRow("past the right edge: white there") << QSize(320, 240) << QSize(400, 300) << 1.25 << QPoint(80, 0)
                                                      << QSize(320, 240) << 0.125;
}

void TestVisualPrint::coveredPartAtPrintSize()
{
    QFETCH(QSize, thermal);
    QFETCH(QSize, visual);
    QFETCH(double, real2IR);
    QFETCH(QPoint, offset);
    QFETCH(QSize, kept);
    QFETCH(double, white);
    const bool jpeg = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("JPEG");
    const ImageFileData data = record(thermal, visual, real2IR, offset, jpeg ? "JPEG" : "PNG");
    const VisualPrint print(&data);
    QVERIFY(!print.isNull());
    QCOMPARE(print.thermalSize(), thermal);
    QCOMPARE(print.keptSize(), kept);
    const QImage picture = print.picture();
    QCOMPARE(picture.size(), kept);
    QVERIFY(qAbs(whiteShare(picture) - white) < 0.01);
    // The rest is the covered part's yellow, to its edges (a JPEG's colours
    // bleed a pixel or two): none of the blue around it.
    const int right = int(kept.width() * (1.0 - white)) - 3;
    const int bottom = kept.height() - 3;
    for (const QPoint &at : {QPoint(2, 2), QPoint(2, bottom), QPoint(right, 2), QPoint(right, bottom), QPoint(right / 2, bottom / 2)}) {
        const QRgb c = picture.pixel(at);
        QVERIFY2(qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80, qPrintable(QColor(c).name()));
    }
    // A thumbnail is decoded small.
    const QImage thumbnail = print.picture(QSize(64, 64));
    QVERIFY(thumbnail.width() <= 64 && thumbnail.height() <= 64 && !thumbnail.isNull());
}

// The user's alignment wins over the camera's record: the part printed is
// the one the viewer shows.
void TestVisualPrint::keptAlignmentMovesThePart()
{
    // The camera's part of a 400 x 300 photo: columns 40 to 359, yellow.
    const ImageFileData data = record(QSize(320, 240), QSize(400, 300), 1.25, QPoint());
    KeptPhoto kept;
    kept.ownAlignment = true;
    kept.alignment = data.radiometric.pip;
    kept.alignment.offsetX = 80;   // columns 120 to 439
    const VisualPrint print(&data, kept);
    QVERIFY(!print.isNull());
    const QImage picture = print.picture();
    QCOMPARE(picture.size(), QSize(320, 240));
    // Yellow to column 359, the camera's blue to 399, then past its edge white.
    QVERIFY(qAbs(whiteShare(picture) - 0.125) < 0.01);
    const QRgb yellow = picture.pixel(100, 120);
    QVERIFY2(qRed(yellow) > 200 && qGreen(yellow) > 200 && qBlue(yellow) < 80, qPrintable(QColor(yellow).name()));
    const QRgb blue = picture.pixel(260, 120);
    QVERIFY2(qBlue(blue) > 200 && qRed(blue) < 80, qPrintable(QColor(blue).name()));
    // Without the user's alignment, the camera's part: yellow throughout.
    QCOMPARE(whiteShare(VisualPrint(&data).picture()), 0.0);
}

void TestVisualPrint::unusableVisualsGiveNone_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("none stored") << "none";
    QTest::newRow("no picture") << "garbage";
    QTest::newRow("cut after the header") << "cut";
    QTest::newRow("a GIF") << "gif";
    QTest::newRow("the thermal picture outside it") << "outside";
    QTest::newRow("no thermal size") << "nosize";
}

void TestVisualPrint::unusableVisualsGiveNone()
{
    QFETCH(QString, damage);
    ImageFileData data = record(QSize(320, 240), QSize(400, 300), 1.25, QPoint());
    QByteArray &bytes = data.radiometric.visualPicture;
    if (damage == QLatin1String("none")) {
        bytes.clear();
    } else if (damage == QLatin1String("garbage")) {
        bytes = QByteArray(4000, 'x');
    } else if (damage == QLatin1String("cut")) {
        bytes.truncate(40);   // the signature and the size, no pixels
    } else if (damage == QLatin1String("gif")) {
        bytes = QByteArray("GIF89a") + QByteArray(100, '\0');
    } else if (damage == QLatin1String("outside")) {
        data.radiometric.pip.offsetX = 2000;
    } else {
        data.width = 0;
    }
    const VisualPrint print(&data);
    QVERIFY(print.isNull());
    QVERIFY(print.picture().isNull());
    // Drawing nothing does not fail.
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    print.paint(painter, QRectF(0, 0, 80, 60), {}, Qt::red);
    painter.end();
    QCOMPARE(whiteShare(page), 1.0);
}

QTEST_MAIN(TestVisualPrint)
#include "tst_visualprint.moc"
