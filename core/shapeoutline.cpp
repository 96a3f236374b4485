#include "shapeoutline.h"

#include <QPolygonF>
#include <QRect>

#include <cmath>

namespace ShapeOutline {

namespace {

// A circle's drawn radius in picture units: half a pixel outside the centres
// of the rim pixels, so that the covered pixels lie inside the drawn ring.
qreal circleRadius(const QPoint &centre, const QPoint &rim)
{
    const double dx = rim.x() - centre.x();
    const double dy = rim.y() - centre.y();
    return std::sqrt(dx * dx + dy * dy) + 0.5;
}

// The rectangle's outer pixel edges, in picture coordinates.
QRectF rectangleEdges(const QPoint &start, const QPoint &end)
{
    const QRect r = ShapeGeometry::pixelBounds(ShapeKind::Rectangle, start, end);
    return QRectF(r.topLeft(), QSizeF(r.width(), r.height()));
}

} // namespace

qreal dotRadius(const QTransform &toView)
{
    return qMax<qreal>(5.0, toView.m11() * 0.75);
}

QPainterPath path(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView)
{
    QPainterPath path;
    switch (kind) {
    case ShapeKind::Dot: {
        // A ring with four ticks that point at the measured pixel.
        const QPointF c = toView.map(centreOf(start));
        const qreal r = dotRadius(toView);
        path.addEllipse(c, r, r);
        path.moveTo(c.x() - r - 4, c.y());
        path.lineTo(c.x() - r + 2, c.y());
        path.moveTo(c.x() + r - 2, c.y());
        path.lineTo(c.x() + r + 4, c.y());
        path.moveTo(c.x(), c.y() - r - 4);
        path.lineTo(c.x(), c.y() - r + 2);
        path.moveTo(c.x(), c.y() + r - 2);
        path.lineTo(c.x(), c.y() + r + 4);
        break;
    }
    case ShapeKind::Line:
        path.moveTo(toView.map(centreOf(start)));
        path.lineTo(toView.map(centreOf(end)));
        break;
    case ShapeKind::Rectangle:
        // Around the outer edges of the corner pixels.
        path.addPolygon(toView.map(QPolygonF(rectangleEdges(start, end))));
        path.closeSubpath();
        break;
    case ShapeKind::Circle: {
        const qreal r = circleRadius(start, end);
        path.addEllipse(toView.map(centreOf(start)), r * toView.m11(), r * toView.m22());
        break;
    }
    }
    return path;
}

QVector<QPointF> handles(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView)
{
    switch (kind) {
    case ShapeKind::Dot:
        return {toView.map(centreOf(start))};
    case ShapeKind::Line:
        return {toView.map(centreOf(start)), toView.map(centreOf(end))};
    case ShapeKind::Rectangle: {
        const QRectF edges = rectangleEdges(start, end);
        return {toView.map(edges.topLeft()), toView.map(edges.topRight()),
                toView.map(edges.bottomRight()), toView.map(edges.bottomLeft())};
    }
    case ShapeKind::Circle: {
        const QPointF c = centreOf(start);
        const qreal r = circleRadius(start, end);
        return {toView.map(c), toView.map(c + QPointF(r, 0)), toView.map(c + QPointF(0, r)),
                toView.map(c - QPointF(r, 0)), toView.map(c - QPointF(0, r))};
    }
    }
    return {};
}

QPointF labelAnchor(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView)
{
    switch (kind) {
    case ShapeKind::Dot: {
        const qreal r = dotRadius(toView);
        return toView.map(centreOf(start)) + QPointF(r + 4, -r - 2);
    }
    case ShapeKind::Line: {
        // Beside the end that lies further right, where the label does not
        // run across the line.
        const QPoint p = end.x() >= start.x() ? end : start;
        return toView.map(centreOf(p)) + QPointF(6, -6);
    }
    case ShapeKind::Rectangle:
        return toView.map(rectangleEdges(start, end).topLeft()) + QPointF(0, -5);
    case ShapeKind::Circle: {
        const qreal d = circleRadius(start, end) * 0.7071;
        return toView.map(centreOf(start) + QPointF(d, -d)) + QPointF(4, -4);
    }
    }
    return QPointF();
}

} // namespace ShapeOutline
