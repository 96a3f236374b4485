/*
 * Places a circle's ring, handles and label in the view. All three take the radius as the distance
 * from start to end plus half a pixel, in picture pixels, before mapping it.
 */
#include "circle.h"

#include <QPainterPath>
#include <QRect>

#include <cmath>

namespace {

qint64 radiusSquared(const QPoint &a, const QPoint &b)
{
    const qint64 dx = b.x() - a.x();
    const qint64 dy = b.y() - a.y();
    // Squared in 64 bits: a difference of 50000 already gives 2500000000, too much for a 32-bit
    // int.
    return dx * dx + dy * dy;
}

} // namespace

QPainterPath Circle::outline(const QTransform &toView) const
{
    // Half a pixel outside the centres of the rim pixels, so that the
    // covered pixels lie inside the drawn ring.
    const qreal r = std::sqrt(double(radiusSquared(m_start, m_end))) + 0.5;
    QPainterPath path;
    // Only the two scale factors are used, so toView must not rotate or shear.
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
    // 0.7071 is the cosine of 45°, which puts the label at the upper right.
    const qreal d = r * 0.7071;
    return toView.map(centreOf(m_start) + QPointF(d, -d)) + QPointF(4, -4);
}
