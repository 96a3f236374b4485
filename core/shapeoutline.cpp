/*
 * Turns a shape's start and end pixels into what is drawn over the picture: an outline, grip
 * points and a place for the name. Points are worked out in picture coordinates and then mapped
 * through toView. Gaps, ticks and margins are added after the mapping, so they keep their size at
 * any zoom. namePlace starts from labelAnchor and moves the name to fit the area, and paintName
 * draws a name at a given baseline start. Nothing is kept between calls.
 */
#include "shapeoutline.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>

#include <cmath>

namespace ShapeOutline {

namespace {

// A circle's drawn radius in picture units: half a pixel outside the centres
// of the rim pixels, so that the covered pixels lie inside the drawn ring.
qreal circleRadius(const QPoint &centre, const QPoint &rim)
{
    // From (10, 10) to (13, 14) the centres are 5 apart, so the radius is 5.5.
    const double dx = rim.x() - centre.x();
    const double dy = rim.y() - centre.y();
    return std::sqrt(dx * dx + dy * dy) + 0.5;
}

// The rectangle's outer pixel edges, in picture coordinates.
QRectF rectangleEdges(const QPoint &start, const QPoint &end)
{
    const QRect r = ShapeGeometry::pixelBounds(ShapeKind::Rectangle, start, end);
    // Built from width and height because QRect::right() is the last pixel, not its outer edge:
    // left 2 and width 4 must end at 6, not 5.
    return QRectF(r.topLeft(), QSizeF(r.width(), r.height()));
}

} // namespace

qreal dotRadius(const QTransform &toView)
{
    // Half a pixel's diagonal is about 0.71 of the scale, so 0.75 keeps the ring just outside the
    // pixel: 7.5 at scale 10. Below a scale of about 6.7 the minimum of 5 takes over.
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
        // Each tick crosses the ring, from 4 outside to 2 inside; with r = 5 the left one runs
        // from 9 to 3 left of the centre.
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
        // Closing makes the pen join the lines at the first corner instead of ending them there
        // with two caps.
        path.closeSubpath();
        break;
    case ShapeKind::Circle: {
        const qreal r = circleRadius(start, end);
        // m11 and m22 are the axis scales only while toView does not rotate or shear.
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
        // The centre comes first, then right, bottom, left and top.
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
        // 0.7071 is the cosine of 45 degrees, so (d, -d) lies on the ring at its upper right, as y
        // grows downwards.
        const qreal d = circleRadius(start, end) * 0.7071;
        return toView.map(centreOf(start) + QPointF(d, -d)) + QPointF(4, -4);
    }
    }
    return QPointF();
}

QColor haloFor(const QColor &colour)
{
    return colour.lightness() < 70 ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 170);
}

QColor opaqueHalo(const QColor &halo)
{
    // haloFor gives pure white or black, whose lightness of 255 or 0 lies well clear of the
    // threshold; alpha plays no part.
    return halo.lightness() > 128 ? QColor(245, 245, 245) : QColor(25, 25, 25);
}

QPointF namePlace(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView,
                  const QRectF &shapeBounds, const QRectF &area, const QFontMetricsF &metrics,
                  const QString &name)
{
    const qreal width = metrics.horizontalAdvance(name);
    const qreal ascent = metrics.ascent();
    const qreal descent = metrics.descent();
    QPointF at = labelAnchor(kind, start, end, toView);
    if (kind == ShapeKind::Line) {
        // Above or below the right-hand end, else before the left-hand one:
        // a name mirrored through the middle of the line's box would land
        // by a corner the line does not reach.
        const bool endRight = end.x() >= start.x();
        // The same tie rule as in labelAnchor, so the first candidate below equals the anchor. If
        // none fits, the anchor stays and is only clamped.
        const QPointF right = toView.map(centreOf(endRight ? end : start));
        const QPointF left = toView.map(centreOf(endRight ? start : end));
        const auto fits = [&](const QPointF &p) {
            return p.x() >= area.left() + 2 && p.x() + width <= area.right() - 2
                && p.y() - ascent >= area.top() + 2 && p.y() + descent <= area.bottom() - 2;
        };
        for (const QPointF &c : {right + QPointF(6, -6), right + QPointF(6, 6 + ascent),
                                 left + QPointF(-6 - width, -6), left + QPointF(-6 - width, 6 + ascent)}) {
            if (fits(c)) {
                at = c;
                break;
            }
        }
    } else {
        const QPointF centre = shapeBounds.center();
        // Mirrors the name's whole span about the centre: with centre 100, 120 to 160 becomes 40
        // to 80.
        if (at.x() + width > area.right() - 2)
            at.setX(2 * centre.x() - at.x() - width);
        // The mirrored baseline becomes the name's top, so the ascent is added to get the new
        // baseline.
        if (at.y() - ascent < area.top() + 2)
            at.setY(2 * centre.y() - at.y() + ascent);
    }
    // The left and top limits are applied last and win when the name is larger than the area, so
    // its beginning stays visible.
    at.setX(qMax(area.left() + 2, qMin(at.x(), area.right() - width - 2)));
    at.setY(qMax(area.top() + ascent + 2, qMin(at.y(), area.bottom() - descent - 2)));
    return at;
}

void paintName(QPainter &painter, const QString &name, const QPointF &at, const QFont &font, const QColor &colour)
{
    if (name.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(name);
    const QColor halo = opaqueHalo(haloFor(colour));
    QColor plate = halo;
    plate.setAlpha(150);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(at.x() - 3, at.y() - metrics.ascent() - 1, width + 6,
                                   metrics.ascent() + metrics.descent() + 2), 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    // The halo is the name drawn around itself: glyphs come from the font
    // cache, far cheaper than stroking their outlines.
    painter.setPen(halo);
    for (const QPointF &d : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0),
                             QPointF(1, 0), QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)})
        painter.drawText(at + d, name);
    // The name itself goes last, over the eight shifted copies. The painter keeps this pen and
    // font, and no brush, afterwards.
    painter.setPen(colour);
    painter.drawText(at, name);
}

} // namespace ShapeOutline
