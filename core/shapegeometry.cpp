#include "shapegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ShapeGeometry {

namespace {

// Largest h with h * h <= n, for n >= 0.
qint64 isqrt(qint64 n)
{
    qint64 h = qint64(std::sqrt(double(n)));
    while (h > 0 && h * h > n)
        --h;
    while ((h + 1) * (h + 1) <= n)
        ++h;
    return h;
}

qint64 radiusSquared(const QPoint &a, const QPoint &b)
{
    const qint64 dx = b.x() - a.x();
    const qint64 dy = b.y() - a.y();
    return dx * dx + dy * dy;
}

QVector<Span> dotSpans(const QPoint &p, const QSize &picture)
{
    if (!QRect(QPoint(0, 0), picture).contains(p))
        return {};
    return {{p.y(), p.x(), p.x()}};
}

// Whether a comes before b in the order in which a line is always walked:
// left to right, and top to bottom within one column.
bool walksFirst(const QPoint &a, const QPoint &b)
{
    return a.x() < b.x() || (a.x() == b.x() && a.y() <= b.y());
}

QVector<Span> lineSpans(const QPoint &start, const QPoint &end, const QSize &picture)
{
    // Bresenham breaks its ties by the direction of the walk, so the line is
    // always walked between the same two ends in the same order and turned
    // round afterwards: which end was drawn first changes only the order.
    if (!walksFirst(start, end)) {
        QVector<Span> result = lineSpans(end, start, picture);
        std::reverse(result.begin(), result.end());
        return result;
    }
    // Every step moves one pixel along the major axis, so each pixel is
    // visited once and both end pixels are part of the line.
    QVector<Span> result;
    const QRect area(QPoint(0, 0), picture);
    int x = start.x();
    int y = start.y();
    const int dx = qAbs(end.x() - x);
    const int dy = -qAbs(end.y() - y);
    const int sx = x < end.x() ? 1 : -1;
    const int sy = y < end.y() ? 1 : -1;
    int err = dx + dy;
    result.reserve(qMax(dx, -dy) + 1);
    for (;;) {
        if (area.contains(x, y))
            result.append({y, x, x});
        if (x == end.x() && y == end.y())
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return result;
}

QVector<Span> rectangleSpans(const QPoint &start, const QPoint &end, const QSize &picture)
{
    const QRect clipped = pixelBounds(ShapeKind::Rectangle, start, end) & QRect(QPoint(0, 0), picture);
    QVector<Span> result;
    if (clipped.isEmpty())
        return result;
    result.reserve(clipped.height());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        result.append({y, clipped.left(), clipped.right()});
    return result;
}

QVector<Span> circleSpans(const QPoint &centre, const QPoint &rim, const QSize &picture)
{
    // Integer arithmetic throughout, so that the covered pixels do not
    // depend on rounding.
    const qint64 r2 = radiusSquared(centre, rim);
    const int r = int(isqrt(r2));
    const int cx = centre.x();
    const int cy = centre.y();
    QVector<Span> result;
    const int first = qMax(-r, -cy);
    const int last = qMin(r, picture.height() - 1 - cy);
    for (int dy = first; dy <= last; ++dy) {
        const int y = cy + dy;
        const int half = int(isqrt(r2 - qint64(dy) * dy));
        const int x0 = qMax(0, cx - half);
        const int x1 = qMin(picture.width() - 1, cx + half);
        if (x0 <= x1)
            result.append({y, x0, x1});
    }
    return result;
}

} // namespace

QString kindName(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::Dot:
        return QStringLiteral("Dot");
    case ShapeKind::Line:
        return QStringLiteral("Line");
    case ShapeKind::Rectangle:
        return QStringLiteral("Rectangle");
    case ShapeKind::Circle:
        return QStringLiteral("Circle");
    }
    return QString();
}

bool kindFromName(const QString &name, ShapeKind *kind)
{
    for (ShapeKind k : {ShapeKind::Dot, ShapeKind::Line, ShapeKind::Rectangle, ShapeKind::Circle}) {
        if (name == kindName(k)) {
            if (kind)
                *kind = k;
            return true;
        }
    }
    return false;
}

QVector<Span> spans(ShapeKind kind, const QPoint &start, const QPoint &end, const QSize &picture)
{
    switch (kind) {
    case ShapeKind::Dot:
        return dotSpans(start, picture);
    case ShapeKind::Line:
        return lineSpans(start, end, picture);
    case ShapeKind::Rectangle:
        return rectangleSpans(start, end, picture);
    case ShapeKind::Circle:
        return circleSpans(start, end, picture);
    }
    return {};
}

QRect pixelBounds(ShapeKind kind, const QPoint &start, const QPoint &end)
{
    switch (kind) {
    case ShapeKind::Dot:
        return QRect(start, start);
    case ShapeKind::Line:
    case ShapeKind::Rectangle:
        // From the extreme corners: QRect(start, end).normalized() leaves a
        // drag one column back or one row up empty, as width or height 0.
        return QRect(QPoint(qMin(start.x(), end.x()), qMin(start.y(), end.y())),
                     QPoint(qMax(start.x(), end.x()), qMax(start.y(), end.y())));
    case ShapeKind::Circle: {
        const int r = circleRadius(start, end);
        return QRect(start.x() - r, start.y() - r, 2 * r + 1, 2 * r + 1);
    }
    }
    return QRect();
}

int circleRadius(const QPoint &centre, const QPoint &rim)
{
    return int(isqrt(radiusSquared(centre, rim)));
}

Stats measure(const QVector<Span> &spans, const double *values, int width)
{
    Stats stats;
    if (!values)
        return stats;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    double sum = 0.0;
    for (const Span &span : spans) {
        const double *row = values + qint64(span.y) * width;
        for (int x = span.x0; x <= span.x1; ++x) {
            const double v = row[x];
            if (std::isnan(v))   // a pixel without temperature counts for nothing
                continue;
            low = qMin(low, v);
            high = qMax(high, v);
            sum += v;
            ++stats.count;
        }
    }
    if (stats.count) {
        stats.low = low;
        stats.high = high;
        stats.avg = sum / stats.count;
    }
    return stats;
}

} // namespace ShapeGeometry
