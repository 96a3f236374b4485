#include "circle.h"

#include <QPainterPath>
#include <QRect>

#include <cmath>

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

} // namespace

QVector<Shape::Span> Circle::spans(const QSize &picture) const
{
    // Integer arithmetic throughout, so that the covered pixels do not
    // depend on rounding.
    const qint64 r2 = radiusSquared(m_start, m_end);
    const int r = int(isqrt(r2));
    const int cx = m_start.x();
    const int cy = m_start.y();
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

QRect Circle::pixelBounds() const
{
    const int r = int(isqrt(radiusSquared(m_start, m_end)));
    return QRect(m_start.x() - r, m_start.y() - r, 2 * r + 1, 2 * r + 1);
}

QPainterPath Circle::outline(const QTransform &toView) const
{
    // Half a pixel outside the centres of the rim pixels, so that the
    // covered pixels lie inside the drawn ring.
    const qreal r = std::sqrt(double(radiusSquared(m_start, m_end))) + 0.5;
    QPainterPath path;
    path.addEllipse(toView.map(centreOf(m_start)), r * toView.m11(), r * toView.m22());
    return path;
}

QVector<QPointF> Circle::handles(const QTransform &toView) const
{
    const QPointF c = centreOf(m_start);
    const qreal r = std::sqrt(double(radiusSquared(m_start, m_end))) + 0.5;
    return {toView.map(c), toView.map(c + QPointF(r, 0)), toView.map(c + QPointF(0, r)),
            toView.map(c - QPointF(r, 0)), toView.map(c - QPointF(0, r))};
}

QPointF Circle::labelAnchor(const QTransform &toView) const
{
    const qreal r = std::sqrt(double(radiusSquared(m_start, m_end))) + 0.5;
    const qreal d = r * 0.7071;
    return toView.map(centreOf(m_start) + QPointF(d, -d)) + QPointF(4, -4);
}
