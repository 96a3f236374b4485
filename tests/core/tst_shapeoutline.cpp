/*
 * Checks that the place chosen for a shape's name keeps the whole text inside the visible area and
 * close to the shape, mostly for shapes pressed against an edge or corner. Each case builds the
 * outline, passes its bounding box to namePlace(), and turns the returned text position into the
 * box the letters take. That box is then measured against the area and the shape.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QtTest>

#include <cmath>

#include "shapeoutline.h"

Q_DECLARE_METATYPE(ShapeKind)

// Where shape names go: beside their shape, inside the area that shows.
class TestShapeOutline : public QObject
{
    Q_OBJECT

private:
    // The distance from p to the rectangle r; 0 inside it.
    static double distance(const QPointF &p, const QRectF &r)
    {
        // At most one of the two differences is positive, and only when p lies outside on that
        // axis. With r from 270 to 290, p.x = 299 gives 9, and p.x = 280 gives 0.
        const double dx = qMax(0.0, qMax(r.left() - p.x(), p.x() - r.right()));
        const double dy = qMax(0.0, qMax(r.top() - p.y(), p.y() - r.bottom()));
        return std::hypot(dx, dy);
    }

private slots:
    void namesStayBesideTheirShapeAndInside_data()
    {
        QTest::addColumn<ShapeKind>("kind");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");

        const QList<QPair<const char *, QPair<QPoint, QPoint>>> lines{
            {"up to the right edge", {{50, 150}, {290, 20}}},
            {"down to the right edge", {{50, 20}, {296, 150}}},
            {"up to the top right corner", {{150, 150}, {298, 1}}},
            {"along the top edge", {{20, 1}, {298, 1}}},
            {"down to the bottom right corner", {{100, 100}, {298, 198}}},
            {"in the middle", {{100, 100}, {160, 80}}},
            {"steep at the right edge", {{297, 190}, {299, 10}}}};
        // Each line runs in both directions, since swapping start and end must not push the name
        // out.
        for (const auto &l : lines) {
            QTest::newRow((QByteArray("line ") + l.first).constData())
                << ShapeKind::Line << l.second.first << l.second.second;
            QTest::newRow((QByteArray("line ") + l.first + " drawn back").constData())
                << ShapeKind::Line << l.second.second << l.second.first;
        }
        QTest::newRow("rectangle at the top right") << ShapeKind::Rectangle << QPoint(250, 0) << QPoint(299, 40);
        QTest::newRow("circle at the top right") << ShapeKind::Circle << QPoint(290, 5) << QPoint(295, 5);
        QTest::newRow("dot in the top right corner") << ShapeKind::Dot << QPoint(299, 0) << QPoint(299, 0);
    }

    void namesStayBesideTheirShapeAndInside()
    {
        QFETCH(ShapeKind, kind);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        const QRectF area(0, 0, 300, 200);
        // The identity: picture and view coordinates are the same, so the points above can be read
        // directly against the 300 x 200 area.
        const QTransform toView;
        QFont font;
        font.setPixelSize(13);
        font.setBold(true);
        const QFontMetricsF metrics(font);
        const QString name = QStringLiteral("S12");
        const QPainterPath path = ShapeOutline::path(kind, start, end, toView);
        const QPointF at = ShapeOutline::namePlace(kind, start, end, toView, path.boundingRect(), area, metrics, name);
        // The place is the left end of the text's baseline, so the box starts one ascent above it
        // and ends one descent below.
        const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(name),
                         metrics.ascent() + metrics.descent());
        QVERIFY2(area.contains(box), qPrintable(QString("%1,%2 %3x%4").arg(box.x()).arg(box.y())
                                                     .arg(box.width()).arg(box.height())));
        if (kind == ShapeKind::Line) {
            // Beside one of the line's ends, not by a corner of its box.
            const double nearest = qMin(distance(ShapeOutline::centreOf(start), box),
                                        distance(ShapeOutline::centreOf(end), box));
            QVERIFY2(nearest <= 12, qPrintable(QString::number(nearest)));
        } else {
            // Measured from the middle of the outline, so the allowance grows with its width.
            QVERIFY(distance(path.boundingRect().center(), box) <= path.boundingRect().width() + 20);
        }
    }
};

QTEST_MAIN(TestShapeOutline)
#include "tst_shapeoutline.moc"
