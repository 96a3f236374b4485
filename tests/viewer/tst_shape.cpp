/*
 * Checks which pixels the four shapes cover, how a rectangle measures temperatures, and what
 * shapes show through Qt's property system. The pixel tests expand the shape's row spans into
 * single points and compare them with an independent brute-force rule, or for lines with a count
 * and a distance limit. Qt Test calls each slot ending in _data first and then runs its partner
 * once per row. No state passes between tests, since each builds its own shape.
 */
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "circle.h"
#include "dot.h"
#include "line.h"
#include "rectangle.h"

namespace {

using Pixels = QVector<QPoint>;

// Spans include both ends, so x0 == x1 gives one pixel. Points keep the order of the spans and
// nothing is merged: a pixel covered by two spans appears twice, which the callers rely on to
// notice overlaps.
Pixels pixelsOf(const Shape &shape, const QSize &picture)
{
    Pixels pixels;
    for (const Shape::Span &s : shape.spans(picture)) {
        for (int x = s.x0; x <= s.x1; ++x)
            pixels.append(QPoint(x, s.y));
    }
    return pixels;
}

// Orders by row, then by column, the same order in which expectedPixels() scans the picture. The
// list is taken by value, so the caller's own copy keeps its order.
Pixels sorted(Pixels p)
{
    std::sort(p.begin(), p.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return p;
}

// Every pixel of the picture for which the test's own rule holds.
Pixels expectedPixels(const QString &kind, const QPoint &a, const QPoint &b, const QSize &picture)
{
    Pixels pixels;
    // Squared radius, from the centre a to the rim point b: (10,7) to (13,11) gives 9 + 16 = 25.
    // Comparing squares avoids a root and its rounding at the rim.
    const qint64 r2 = qint64(b.x() - a.x()) * (b.x() - a.x()) + qint64(b.y() - a.y()) * (b.y() - a.y());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            bool in = false;
            if (kind == QLatin1String("Dot"))
                in = QPoint(x, y) == a;
            else if (kind == QLatin1String("Rectangle"))
                in = x >= qMin(a.x(), b.x()) && x <= qMax(a.x(), b.x())
                     && y >= qMin(a.y(), b.y()) && y <= qMax(a.y(), b.y());
            else if (kind == QLatin1String("Circle"))
                in = qint64(x - a.x()) * (x - a.x()) + qint64(y - a.y()) * (y - a.y()) <= r2;
            if (in)
                pixels.append(QPoint(x, y));
        }
    }
    return pixels;
}

// The caller owns the result. A kind that is not Dot, Line or Rectangle ends up as a Circle, so a
// misspelt kind in a data row does not fail here.
Shape *makeShape(const QString &kind, const QPoint &start, const QPoint &end)
{
    Shape *shape = nullptr;
    if (kind == QLatin1String("Dot"))
        shape = new Dot(start);
    else if (kind == QLatin1String("Line"))
        shape = new Line(start);
    else if (kind == QLatin1String("Rectangle"))
        shape = new Rectangle(start);
    else
        shape = new Circle(start);
    shape->setEnd(end);
    return shape;
}

} // namespace

class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void coveredPixels_data();
    void coveredPixels();
    void linePixels_data();
    void linePixels();
    void measure();
    void classNames_data();
    void classNames();
    void nameChangeIsAnnounced();
};

// Lines have their own test because expectedPixels() has no rule for them. Coordinates refer to a
// picture of 20 x 15 pixels, whose last pixel is (19, 14).
void TestShape::coveredPixels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");

    QTest::newRow("dot") << "Dot" << QPoint(3, 4) << QPoint(3, 4);
    QTest::newRow("dot at the last pixel") << "Dot" << QPoint(19, 14) << QPoint(19, 14);
    QTest::newRow("dot outside") << "Dot" << QPoint(-1, 4) << QPoint(-1, 4);
    QTest::newRow("rectangle") << "Rectangle" << QPoint(2, 3) << QPoint(7, 9);
    QTest::newRow("rectangle drawn up and left") << "Rectangle" << QPoint(7, 9) << QPoint(2, 3);
    QTest::newRow("rectangle one pixel") << "Rectangle" << QPoint(5, 5) << QPoint(5, 5);
    // Only columns 15..19 and rows 10..14 remain, 25 pixels.
    QTest::newRow("rectangle past the corner") << "Rectangle" << QPoint(15, 10) << QPoint(40, 30);
    QTest::newRow("rectangle over the whole picture") << "Rectangle" << QPoint(-5, -5) << QPoint(25, 20);
    QTest::newRow("rectangle outside") << "Rectangle" << QPoint(21, 2) << QPoint(30, 8);
    QTest::newRow("circle") << "Circle" << QPoint(10, 7) << QPoint(13, 11);
    QTest::newRow("circle radius 0") << "Circle" << QPoint(10, 7) << QPoint(10, 7);
    // The centre and its four direct neighbours: diagonal neighbours have squared distance 2, more
    // than 1.
    QTest::newRow("circle radius 1") << "Circle" << QPoint(10, 7) << QPoint(11, 7);
    QTest::newRow("circle clipped at a corner") << "Circle" << QPoint(1, 1) << QPoint(7, 1);
    QTest::newRow("circle larger than the picture") << "Circle" << QPoint(10, 7) << QPoint(40, 7);
    // Radius 4 around x = -3. Column 0 keeps rows 5..9 (9 + 4 <= 16), column 1 only row 7, so six
    // pixels in all.
    QTest::newRow("circle centred outside") << "Circle" << QPoint(-3, 7) << QPoint(1, 7);
}

void TestShape::coveredPixels()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    const QSize picture(20, 15);
    // The scoped pointer matters because a failing QCOMPARE returns from the function at once.
    QScopedPointer<Shape> shape(makeShape(kind, start, end));
    const Pixels got = pixelsOf(*shape, picture);
    QCOMPARE(sorted(got), expectedPixels(kind, start, end, picture));
}

// The expected count is the longer axis distance plus one, less what falls outside the picture.
// Steep: rows 0..13 give 14. Leaving the picture: columns 15..19 give 5.
void TestShape::linePixels_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<int>("count");

    QTest::newRow("single pixel") << QPoint(4, 4) << QPoint(4, 4) << 1;
    QTest::newRow("horizontal") << QPoint(2, 1) << QPoint(9, 1) << 8;
    QTest::newRow("vertical upwards") << QPoint(1, 12) << QPoint(1, 2) << 11;
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(14, 14) << 15;
    QTest::newRow("steep") << QPoint(3, 0) << QPoint(5, 13) << 14;
    QTest::newRow("shallow leftwards") << QPoint(19, 3) << QPoint(2, 9) << 18;
    QTest::newRow("leaving the picture") << QPoint(15, 4) << QPoint(30, 4) << 5;
    QTest::newRow("entering from the left") << QPoint(-6, 8) << QPoint(3, 8) << 4;
}

void TestShape::linePixels()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(int, count);
    const QSize picture(20, 15);
    const QRect area(QPoint(0, 0), picture);
    Line line(start);
    line.setEnd(end);
    const Pixels got = pixelsOf(line, picture);

    QCOMPARE(got.size(), count);
    Pixels unique = sorted(got);
    // std::unique only drops equal neighbours, hence the sorted copy. An equal count means no
    // pixel was covered twice.
    QCOMPARE(int(std::unique(unique.begin(), unique.end()) - unique.begin()), got.size());
    if (area.contains(start))
        QVERIFY(got.contains(start));
    if (area.contains(end))
        QVERIFY(got.contains(end));
    // Every pixel lies on the segment: its centre within half a diagonal of it.
    const QPointF a = QPointF(start), d = QPointF(end - start);
    const double length = std::hypot(d.x(), d.y());
    for (const QPoint &p : got) {
        QVERIFY(area.contains(p));
        const QPointF v = QPointF(p) - a;
        // Cross product divided by length gives the perpendicular distance. A single-pixel line
        // has length 0 and would divide by zero. The limit 0.71 is just above half a pixel
        // diagonal, about 0.7071.
        const double distance = length > 0 ? std::abs(v.x() * d.y() - v.y() * d.x()) / length : 0;
        QVERIFY2(distance <= 0.71, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    }
}

void TestShape::measure()
{
    const QSize picture(4, 3);
    // Row by row, four values each, so pixel (x, y) is at y * 4 + x. The lowest value sits in the
    // last covered pixel, so a measurement that stops early misses it.
    const double values[12] = {1, 2, 3, 4,
                               5, 6, 7, 8,
                               9, 10, 11, -12};
    Rectangle rect(QPoint(1, 1));
    rect.setEnd(QPoint(9, 9));   // clipped to columns 1..3, rows 1..2
    rect.measure(values, picture);
    QCOMPARE(rect.param()->count, 6);
    QCOMPARE(rect.param()->low, -12.0);
    QCOMPARE(rect.param()->high, 11.0);
    QCOMPARE(rect.param()->avg, (6 + 7 + 8 + 10 + 11 - 12) / 6.0);

    // Moved off the picture: nothing measured, and no infinities for the table.
    rect.moveBy(QPoint(20, 0));
    // The same object is measured again, so the earlier count of 6 and its extremes must be
    // replaced, not added to.
    rect.measure(values, picture);
    QCOMPARE(rect.param()->count, 0);
    QCOMPARE(rect.param()->low, 0.0);
    QCOMPARE(rect.param()->high, 0.0);
    QCOMPARE(rect.param()->avg, 0.0);
}

void TestShape::classNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("Dot") << "Dot";
    QTest::newRow("Line") << "Line";
    QTest::newRow("Rectangle") << "Rectangle";
    QTest::newRow("Circle") << "Circle";
}

// No picture is involved, so the end (30, 40) must come back unclipped, for a Dot too, although it
// differs from the start.
void TestShape::classNames()
{
    QFETCH(QString, kind);
    QScopedPointer<Shape> shape(makeShape(kind, QPoint(3, 4), QPoint(30, 40)));
    QCOMPARE(QString::fromLatin1(shape->metaObject()->className()), kind);
    // Where it lies, as the window's report reads it to outline it on the visual photo.
    QCOMPARE(shape->property("start").toPoint(), QPoint(3, 4));
    QCOMPARE(shape->property("end").toPoint(), QPoint(30, 40));
}

void TestShape::nameChangeIsAnnounced()
{
    Dot dot(QPoint(1, 1));
    QSignalSpy spy(&dot, &Shape::nameChanged);
    QVERIFY(spy.isValid());
    // An unrelated dynamic property must not raise the signal; only the write to name below may,
    // and exactly once.
    dot.setProperty("other", 1);
    QCOMPARE(spy.count(), 0);
    dot.setProperty("name", QStringLiteral("S1"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dot.name(), QStringLiteral("S1"));
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestShape)
#include "tst_shape.moc"
