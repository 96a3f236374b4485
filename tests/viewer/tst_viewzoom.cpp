/*
 * Checks ViewZoom, which maps between a picture and the part of a widget that shows it. Each test
 * sets a picture size and then an area, zooms or pans, and compares the resulting mapping with
 * values worked out by hand or with the state before. Two tests are table driven: a slot ending in
 * _data fills the rows and its partner fetches them by column name. One test also renders into an
 * image and checks that the drawn pixels agree with the mapping functions.
 */
#include <QtTest>

#include <cmath>

#include "viewzoom.h"

namespace {

// A picture whose every pixel has its own colour, so a drawn pixel names
// the picture pixel it shows.
QImage codedPicture(const QSize &size)
{
    // Red holds x and green holds y, so colours are unique only while both sides stay within 256
    // pixels. The drawing test uses 40 x 30.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 77));
    return image;
}

// Its blue is 3 while coded pixels have 77, so background can never pass for a picture pixel.
const QRgb Background = qRgb(1, 2, 3);

} // namespace

// Qt Test runs the private slots as tests. As the class sits in a .cpp file, its moc output has to
// be included at the end.
class TestViewZoom : public QObject
{
    Q_OBJECT

private slots:
    void wheelStepsKeepThePixelUnderTheCursor_data();
    void wheelStepsKeepThePixelUnderTheCursor();
    void drawnPixelsMatchTheMapping_data();
    void drawnPixelsMatchTheMapping();
    void zoomLimits();
    void panStaysOnThePicture();
    void fitIsTheWholePicture();
};

void TestViewZoom::wheelStepsKeepThePixelUnderTheCursor_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("steps");

    const QSize photo(320, 240);
    const QRect area(0, 0, 800, 600);
    QTest::newRow("three in at the centre") << photo << area << QPoint(400, 300) << 3;
    QTest::newRow("three in near the top left") << photo << area << QPoint(37, 21) << 3;
    QTest::newRow("three in near the bottom right") << photo << area << QPoint(780, 590) << 3;
    QTest::newRow("ten in off centre") << photo << area << QPoint(613, 111) << 10;
    QTest::newRow("up to the limit") << photo << area << QPoint(250, 400) << 30;
    // Zero steps selects the round trip in the test body: five notches in, then four out.
    QTest::newRow("in and out again") << photo << area << QPoint(333, 222) << 0;
    // The height limits this fit: 540 / 24 = 22.5 against 800 / 32 = 25, which leaves side margins
    // of 40.
    QTest::newRow("small photo, wide view") << QSize(32, 24) << QRect(0, 0, 800, 540) << QPoint(333, 260) << 3;
    QTest::newRow("view with an offset") << photo << QRect(5, 7, 640, 300) << QPoint(330, 150) << 4;
}

void TestViewZoom::wheelStepsKeepThePixelUnderTheCursor()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QPoint, cursor);
    QFETCH(int, steps);

    ViewZoom view;
    view.setPicture(picture);
    view.setArea(area);
    const QPoint pixel = view.pixelAt(cursor);
    // The cursor must start over the picture, or the comparisons below would say nothing about
    // anchoring.
    QVERIFY(QRect(QPoint(), picture).contains(pixel));
    const double fitted = view.scale();
    // One notch at a time, as the wheel gives them.
    const int in = steps > 0 ? steps : 5;
    for (int i = 0; i < in; ++i) {
        // pixelAt() answers for the centre of a widget pixel, so the zoom must be anchored at that
        // centre too. Anchoring at the corner could move the cursor's centre into a neighbouring
        // picture pixel.
        view.zoomBy(1, QPointF(cursor) + QPointF(0.5, 0.5));
        QCOMPARE(view.pixelAt(cursor), pixel);
    }
    QVERIFY(!view.isFit());
    QVERIFY(view.scale() > fitted);
    QVERIFY(view.scale() <= ViewZoom::MaxScale);
    if (steps == 0) {
        // Four out after five in stops one notch short of fit, so the checks on pixel and scale
        // still apply to a zoomed view.
        for (int i = 0; i < 4; ++i) {
            view.zoomBy(-1, QPointF(cursor) + QPointF(0.5, 0.5));
            QCOMPARE(view.pixelAt(cursor), pixel);
        }
    }
    // Fewer picture pixels across 60 screen pixels than at fit.
    const int across = view.pixelAt(cursor + QPoint(60, 0)).x() - view.pixelAt(cursor).x();
    // For the 320 x 240 photo in 800 x 600 the fitted scale is 2.5, so the bound is 24. Three
    // notches of 1.25 give about 4.88, and 60 screen pixels then span 12 or 13.
    QVERIFY2(across < int(60 / fitted), qPrintable(QString::number(across)));
}

void TestViewZoom::drawnPixelsMatchTheMapping_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QPointF>("pan");

    QTest::newRow("fit") << 0 << 1.0 << QPointF();
    QTest::newRow("one step") << 1 << 1.0 << QPointF();
    // Fractional pans put picture pixel edges between widget pixels, where a rounding difference
    // between drawing and mapping would show.
    QTest::newRow("four steps, panned") << 4 << 1.0 << QPointF(-37.3, 12.6);
    QTest::newRow("twelve steps, panned") << 12 << 1.0 << QPointF(-401.7, -222.2);
    QTest::newRow("three steps at device pixel ratio 2") << 3 << 2.0 << QPointF(-10.25, -3.5);
}

void TestViewZoom::drawnPixelsMatchTheMapping()
{
    QFETCH(int, steps);
    QFETCH(qreal, dpr);
    QFETCH(QPointF, pan);

    const QImage picture = codedPicture(QSize(40, 30));
    ViewZoom view;
    view.setPicture(picture.size());
    view.setArea(QRect(3, 4, 410, 290));
    view.zoomBy(steps, QPointF(211.3, 140.8));
    view.panBy(pan);
    QImage out;
    view.render(out, picture, dpr, Background);
    const QRect visible = view.visibleRect();
    // The image covers only the visible part and is measured in device pixels, so ratio 2 doubles
    // both sides.
    QCOMPARE(out.size(), visible.size() * dpr);
    // Each device pixel shows the picture pixel under its centre; at ratio
    // 1 that is the pixel pixelAt() names for the widget pixel.
    for (int j = 0; j < out.height(); j += 3) {
        for (int i = 0; i < out.width(); i += 3) {
            // Converts a device pixel centre to widget units: at ratio 2, i = 3 lies (3 + 0.5) / 2
            // = 1.75 right of the visible edge.
            const QPointF centre = QPointF(visible.topLeft()) + QPointF(i + 0.5, j + 0.5) / dpr;
            const QPoint pixel(view.columnAt(centre.x()), view.rowAt(centre.y()));
            if (dpr == 1.0)
                QCOMPARE(view.pixelAt(QPoint(visible.x() + i, visible.y() + j)), pixel);
            // The mapping may name a column or row outside the picture here, and the drawing must
            // then show the background.
            if (QRect(QPoint(), picture.size()).contains(pixel))
                QCOMPARE(out.pixel(i, j), picture.pixel(pixel));
            else
                QCOMPARE(out.pixel(i, j), Background);
        }
    }
    // The centre of a picture pixel maps back to it.
    for (const QPoint &p : {QPoint(0, 0), QPoint(39, 29), QPoint(17, 11)}) {
        const QPoint w = view.widgetPoint(p);
        // After zooming and panning, a corner pixel may lie outside the visible part, so it is
        // checked only when it is on screen.
        if (visible.contains(w))
            QCOMPARE(view.pixelAt(w), p);
    }
}

void TestViewZoom::zoomLimits()
{
    ViewZoom view;
    view.setPicture(QSize(320, 240));
    view.setArea(QRect(0, 0, 640, 480));
    QCOMPARE(view.scale(), 2.0);
    view.zoomBy(1, QPointF(100, 100));
    // One notch multiplies the scale by 1.25, here from 2.0 to 2.5.
    QVERIFY(qAbs(view.scale() - 2.5) < 1e-9);
    for (int i = 0; i < 40; ++i)
        view.zoomBy(1, QPointF(100, 100));
    QCOMPARE(view.scale(), ViewZoom::MaxScale);
    // Out again: never smaller than the fitted view, and fitted at the end.
    for (int i = 0; i < 40; ++i)
        view.zoomBy(-1, QPointF(100, 100));
    QVERIFY(view.isFit());
    QCOMPARE(view.scale(), 2.0);
    QCOMPARE(view.pictureRect(), QRectF(0, 0, 640, 480));
    // Actual pixels of a photo smaller than its fit, then out: back to fit.
    view.zoomTo(1.0, QPointF(320, 240));
    // At scale 1 the picture is smaller than the view and is centred: (640 - 320) / 2 = 160 and
    // (480 - 240) / 2 = 120.
    QCOMPARE(view.pictureRect(), QRectF(160, 120, 320, 240));
    view.zoomBy(-1, QPointF(320, 240));
    // From a scale below the fitted 2.0, a notch out is expected to leave the scale at 1.0.
    QCOMPARE(view.scale(), 1.0);
}

void TestViewZoom::panStaysOnThePicture()
{
    ViewZoom view;
    view.setPicture(QSize(320, 240));
    view.setArea(QRect(0, 0, 640, 480));
    view.panBy(QPointF(50, 50));   // fitted: nothing to pan
    QCOMPARE(view.pictureRect(), QRectF(0, 0, 640, 480));
    view.zoomTo(8, QPointF(320, 240));
    // At scale 8 the picture is 2560 x 1920. A pan this large must stop where the picture's edge
    // meets the view's edge, first at the top left, then at the bottom right.
    view.panBy(QPointF(1e6, 1e6));
    QCOMPARE(view.pictureRect().topLeft(), QPointF(0, 0));
    view.panBy(QPointF(-1e6, -1e6));
    QCOMPARE(view.pictureRect().bottomRight(), QPointF(640, 480));
    QCOMPARE(view.pixelAt(QPoint(639, 479)), QPoint(319, 239));
    // A resize keeps the picture covering the view.
    view.setArea(QRect(0, 0, 700, 500));
    // The new area fits the picture at 500 / 240, about 2.08, and the zoomed picture must still
    // cover that fitted rectangle.
    QVERIFY(view.pictureRect().contains(QRectF(view.fitRect())));
}

void TestViewZoom::fitIsTheWholePicture()
{
    ViewZoom view;
    view.setPicture(QSize(32, 24));
    view.setArea(QRect(0, 0, 800, 540));
    // Scale 22.5 makes the picture 720 wide, leaving (800 - 720) / 2 = 40 on each side. Widget
    // column 39 is thus the last one outside it.
    QCOMPARE(view.fitRect(), QRect(40, 0, 720, 540));
    QCOMPARE(view.visibleRect(), QRect(40, 0, 720, 540));
    QCOMPARE(view.pixelAt(QPoint(40, 0)), QPoint(0, 0));
    QCOMPARE(view.pixelAt(QPoint(759, 539)), QPoint(31, 23));
    QCOMPARE(view.pixelAt(QPoint(39, 0)).x(), -1);
    view.zoomBy(3, QPointF(400, 270));
    view.fit();
    QCOMPARE(view.pictureRect(), QRectF(40, 0, 720, 540));
    ViewZoom empty;
    QCOMPARE(empty.pixelAt(QPoint(1, 1)), QPoint(-1, -1));
    QVERIFY(empty.visibleRect().isEmpty());
    empty.zoomBy(3, QPointF(1, 1));   // harmless without a picture
    QVERIFY(empty.isFit());
}

// No window is opened, since rendering goes into a QImage, so a core application is enough.
QTEST_GUILESS_MAIN(TestViewZoom)
#include "tst_viewzoom.moc"
