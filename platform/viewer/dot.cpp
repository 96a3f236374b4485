#include "dot.h"

#include <QPainterPath>
#include <QRect>

namespace {
// Radius of the dot's ring in view pixels, whatever the zoom.
constexpr qreal RingRadius = 5.0;
}

QPainterPath Dot::outline(const QTransform &toView) const
{
    const QPointF c = toView.map(centreOf(m_start));
    // The ring grows with the zoom so that it never hides the measured pixel.
    const qreal r = qMax(RingRadius, toView.m11() * 0.75);
    QPainterPath path;
    path.addEllipse(c, r, r);
    path.moveTo(c.x() - r - 4, c.y());
    path.lineTo(c.x() - r + 2, c.y());
    path.moveTo(c.x() + r - 2, c.y());
    path.lineTo(c.x() + r + 4, c.y());
    path.moveTo(c.x(), c.y() - r - 4);
    path.lineTo(c.x(), c.y() - r + 2);
    path.moveTo(c.x(), c.y() + r - 2);
    path.lineTo(c.x(), c.y() + r + 4);
    return path;
}

QVector<QPointF> Dot::handles(const QTransform &toView) const
{
    return {toView.map(centreOf(m_start))};
}

QPointF Dot::labelAnchor(const QTransform &toView) const
{
    const qreal r = qMax(RingRadius, toView.m11() * 0.75);
    return toView.map(centreOf(m_start)) + QPointF(r + 4, -r - 2);
}

int Dot::hit(const QPointF &pos, const QTransform &toView) const
{
    // A dot is all outline: anywhere on its ring or inside it picks it.
    const qreal r = qMax(RingRadius, toView.m11() * 0.75) + 4;
    const QPointF d = pos - toView.map(centreOf(m_start));
    return d.x() * d.x() + d.y() * d.y() <= r * r ? 2 : 0;
}
