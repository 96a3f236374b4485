/*
 * Compares the pixel spans that ShapeGeometry gives for dots, lines, rectangles and circles with a
 * slow second definition, which asks of every pixel whether it belongs to the shape. Spans and
 * definition are both turned into pixel sets, so the order and the cutting of the spans do not
 * matter there. Further tests pin what sets cannot show: the order of a line's pixels, the exact
 * bounds, and that measure() takes each pixel once.
 */
#include <QtTest>

#include <functional>

#include "shapegeometry.h"

namespace {

// Several checks below repeat these numbers: 31 and 23 as the last column and row, 32 as the row
// length. They have to change together.
const QSize Picture(32, 24);

using Inside = std::function<bool(int, int)>;

// The pixels of the picture for which inside holds, row by row.
QSet<QPair<int, int>> pixelsWhere(const Inside &inside)
{
    QSet<QPair<int, int>> set;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            if (inside(x, y))
                set.insert({x, y});
    return set;
}

// A set alone would hide a pixel covered by two spans, which would count twice in an average, so
// repeats are counted apart.
QSet<QPair<int, int>> pixelsOf(const QVector<ShapeGeometry::Span> &spans, int *repeats)
{
    QSet<QPair<int, int>> set;
    *repeats = 0;
    // Both ends of a span belong to it: x0 == x1 is one pixel, and x1 below x0 adds none.
    for (const ShapeGeometry::Span &s : spans)
        for (int x = s.x0; x <= s.x1; ++x)
            if (set.contains({x, s.y}))
                ++*repeats;
            else
                set.insert({x, s.y});
    return set;
}

} // namespace

// Lets a ShapeKind travel in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(ShapeKind)

class TestShapeGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Every direction of drag, and the one-step-back cases that once came out
    // empty, against the pixels the shape's definition names.
    void coveredPixels_data()
    {
        QTest::addColumn<ShapeKind>("kind");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");

        // Far enough from every edge that none of the steps below is clipped: the largest circle,
        // radius² 5² + 4² = 41, stays within columns 6 to 18 and rows 4 to 16.
        const QPoint c(12, 10);
        const QList<QPair<const char *, QPoint>> steps{
            {"right down", {5, 4}}, {"left up", {-5, -4}}, {"right up", {5, -4}}, {"left down", {-5, 4}},
            {"one column back", {-1, 3}}, {"one row up", {3, -1}}, {"one column back one row up", {-1, -1}},
            {"one column on", {1, 0}}, {"one row down", {0, 1}}, {"straight left", {-6, 0}},
            {"straight up", {0, -6}}};
        for (const auto &step : steps) {
            for (ShapeKind kind : {ShapeKind::Line, ShapeKind::Rectangle, ShapeKind::Circle}) {
                const QByteArray name = ShapeGeometry::kindName(kind).toLatin1() + ' ' + step.first;
                QTest::newRow(name.constData()) << kind << c << c + step.second;
            }
        }
        // These rows do the clipping. Of columns -3 to 2 and rows -2 to 1 only 0 to 2 and 0 to 1
        // are on the picture, which makes 6 pixels.
        QTest::newRow("Rectangle back over the top left corner") << ShapeKind::Rectangle << QPoint(2, 1) << QPoint(-3, -2);
        QTest::newRow("Circle backwards across the bottom edge") << ShapeKind::Circle << QPoint(8, 22) << QPoint(5, 19);
        QTest::newRow("Line backwards off the left edge") << ShapeKind::Line << QPoint(4, 4) << QPoint(-4, 8);
        QTest::newRow("Dot") << ShapeKind::Dot << QPoint(31, 23) << QPoint(31, 23);
    }

    void coveredPixels()
    {
        QFETCH(ShapeKind, kind);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);

        Inside inside;
        switch (kind) {
        case ShapeKind::Dot:
            inside = [start](int x, int y) { return QPoint(x, y) == start; };
            break;
        case ShapeKind::Rectangle:
            inside = [start, end](int x, int y) {
                return x >= qMin(start.x(), end.x()) && x <= qMax(start.x(), end.x())
                    && y >= qMin(start.y(), end.y()) && y <= qMax(start.y(), end.y());
            };
            break;
        case ShapeKind::Circle: {
            // Squared whole numbers avoid a root and its rounding, so the end point itself lies on
            // the rim. The step (-1, -1) gives r2 = 2, which covers a block of 3 x 3 pixels.
            const int r2 = (end.x() - start.x()) * (end.x() - start.x()) + (end.y() - start.y()) * (end.y() - start.y());
            inside = [start, r2](int x, int y) {
                return (x - start.x()) * (x - start.x()) + (y - start.y()) * (y - start.y()) <= r2;
            };
            break;
        }
        case ShapeKind::Line: {
            // Within half a pixel of the segment along the minor axis, and
            // between the end pixels along the major one.
            inside = [start, end](int x, int y) {
                const double dx = end.x() - start.x(), dy = end.y() - start.y();
                if (qAbs(dx) >= qAbs(dy)) {
                    if (x < qMin(start.x(), end.x()) || x > qMax(start.x(), end.x()))
                        return false;
                    // In this branch dx == 0 means dy is 0 too, a line of one pixel; t = 0 avoids
                    // 0 / 0.
                    const double t = dx == 0 ? 0 : (x - start.x()) / dx;
                    // Including 0.5 admits both pixels of a tie. From (4, 4) to (-4, 8) the line
                    // passes y = 4.5 at x = 3, so rows 4 and 5 are both allowed.
                    return qAbs(start.y() + t * dy - y) <= 0.5;
                }
                if (y < qMin(start.y(), end.y()) || y > qMax(start.y(), end.y()))
                    return false;
                // dy cannot be 0 here, as it is larger in size than dx.
                const double t = (y - start.y()) / dy;
                return qAbs(start.x() + t * dx - x) <= 0.5;
            };
            break;
        }
        }

        int repeats = 0;
        const auto spans = ShapeGeometry::spans(kind, start, end, Picture);
        const auto got = pixelsOf(spans, &repeats);
        QCOMPARE(repeats, 0);
        const auto want = pixelsWhere(inside);
        // The definition of a line may hold two pixels for one step, so its set is only an upper
        // limit and equality would be too strict.
        if (kind == ShapeKind::Line) {
            // Ties at exactly half a pixel may go either way: one per step.
            QVERIFY(got.contains({qBound(0, start.x(), 31), qBound(0, start.y(), 23)}) || !QRect(QPoint(), Picture).contains(start));
            QVERIFY(got.contains({end.x(), end.y()}) || !QRect(QPoint(), Picture).contains(end));
            for (const auto &p : got)
                QVERIFY2(want.contains(p), qPrintable(QString("%1,%2").arg(p.first).arg(p.second)));
            // One pixel for each step along the longer axis, both ends included. Taking both
            // pixels of a tie would exceed this; clipping can only lower the number.
            const int steps = qMax(qAbs(end.x() - start.x()), qAbs(end.y() - start.y())) + 1;
            QVERIFY(got.size() <= steps);
        } else {
            QCOMPARE(got, want);
        }
        // Every data row has a pixel on the picture, so an empty result is a failure, even though
        // the loop over got would pass it.
        QVERIFY(!got.isEmpty());

        // The bounds hold every covered pixel.
        const QRect bounds = ShapeGeometry::pixelBounds(kind, start, end);
        for (const auto &p : got)
            QVERIFY(bounds.contains(p.first, p.second));
    }

    // A line covers the same pixels whichever end was drawn first, and its
    // profile runs from the first end to the second over them. Slopes of
    // 1:2 put the walk on an exact tie every second step, where a walk
    // backwards used to choose the other pixel: a tie in each octant, a
    // user's line, and a line that leaves the picture.
    void lineIsTheSameBothWays_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");

        const QPoint c(160, 120);
        const QList<QPair<const char *, QPoint>> ties{
            {"east by south-east", {8, 4}}, {"south by south-east", {4, 8}},
            {"south by south-west", {-4, 8}}, {"west by south-west", {-8, 4}},
            {"west by north-west", {-8, -4}}, {"north by north-west", {-4, -8}},
            {"north by north-east", {4, -8}}, {"east by north-east", {8, -4}}};
        for (const auto &tie : ties)
            QTest::newRow((QByteArray(tie.first) + " on ties").constData()) << c << c + tie.second;
        // 51 columns over 102 rows is again a slope of 1:2, with a tie on every second row.
        QTest::newRow("from a user's photo") << QPoint(216, 0) << QPoint(165, 102);
        QTest::newRow("off the picture's corner") << QPoint(310, 230) << QPoint(330, 241);
    }

    void lineIsTheSameBothWays()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        const QSize picture(320, 240);

        const auto forth = ShapeGeometry::spans(ShapeKind::Line, start, end, picture);
        const auto back = ShapeGeometry::spans(ShapeKind::Line, end, start, picture);
        QVERIFY(!forth.isEmpty());
        QCOMPARE(forth.size(), back.size());
        for (int i = 0; i < forth.size(); ++i) {
            const ShapeGeometry::Span &f = forth.at(i);
            // The second list starts at the other end, so it is read backwards. Only x0 is looked
            // at, as each span of a line is taken for one pixel.
            const ShapeGeometry::Span &b = back.at(back.size() - 1 - i);
            QVERIFY2(f.x0 == b.x0 && f.y == b.y,
                     qPrintable(QString("step %1: (%2,%3) one way, (%4,%5) the other")
                                    .arg(i).arg(f.x0).arg(f.y).arg(b.x0).arg(b.y)));
            // Each step goes to a neighbouring pixel, away from the start.
            if (i > 0) {
                const ShapeGeometry::Span &p = forth.at(i - 1);
                // A distance of 0 would be a repeated pixel, 2 or more a gap in the profile.
                QVERIFY(qMax(qAbs(f.x0 - p.x0), qAbs(f.y - p.y)) == 1);
            }
        }
        // An end off the picture has no span: with (330, 241) the last one is where the line
        // leaves the picture.
        if (QRect(QPoint(), picture).contains(start))
            QCOMPARE(QPoint(forth.first().x0, forth.first().y), start);
        if (QRect(QPoint(), picture).contains(end))
            QCOMPARE(QPoint(forth.last().x0, forth.last().y), end);
    }

    void boundsOfAOneStepBackRectangle()
    {
        // QRect takes a width and a height, and both end pixels count: columns 13 and 14 are 14 -
        // 13 + 1 = 2 wide.
        QCOMPARE(ShapeGeometry::pixelBounds(ShapeKind::Rectangle, {14, 12}, {13, 11}), QRect(13, 11, 2, 2));
        QCOMPARE(ShapeGeometry::pixelBounds(ShapeKind::Rectangle, {14, 12}, {13, 20}), QRect(13, 12, 2, 9));
        QCOMPARE(ShapeGeometry::pixelBounds(ShapeKind::Line, {14, 12}, {14, 11}), QRect(14, 11, 1, 2));
    }

    void measureCountsEveryPixelOnce()
    {
        // Each value is its own index, y * 32 + x, so the results tell which pixels were taken.
        // Here they are 365, 366, 397 and 398, with a mean of 381.5.
        QVector<double> values(Picture.width() * Picture.height());
        for (int i = 0; i < values.size(); ++i)
            values[i] = i;
        const auto spans = ShapeGeometry::spans(ShapeKind::Rectangle, {14, 12}, {13, 11}, Picture);
        const ShapeGeometry::Stats s = ShapeGeometry::measure(spans, values.constData(), Picture.width());
        QCOMPARE(s.count, 4);
        QCOMPARE(s.low, 11.0 * 32 + 13);
        QCOMPARE(s.high, 12.0 * 32 + 14);
        QCOMPARE(s.avg, (11.0 * 32 + 13 + 11 * 32 + 14 + 12 * 32 + 13 + 12 * 32 + 14) / 4);
        // Columns 33 to 40 lie wholly right of column 31, so there is nothing to measure and the
        // count has to be 0.
        const auto none = ShapeGeometry::spans(ShapeKind::Rectangle, {40, 2}, {33, 9}, Picture);
        QCOMPARE(ShapeGeometry::measure(none, values.constData(), Picture.width()).count, 0);
    }
};

QTEST_GUILESS_MAIN(TestShapeGeometry)
#include "tst_shapegeometry.moc"
