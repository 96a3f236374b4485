#include "dot.h"

int Dot::hit(const QPointF &pos, const QTransform &toView) const
{
    // A dot is all outline: anywhere on its ring or inside it picks it.
    const qreal r = ShapeOutline::dotRadius(toView) + 4;
    const QPointF d = pos - toView.map(centreOf(m_start));
    return d.x() * d.x() + d.y() * d.y() <= r * r ? 2 : 0;
}
