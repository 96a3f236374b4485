#include "line.h"

#include <QPainterPath>
#include <QRect>

QPainterPath Line::outline(const QTransform &toView) const
{
    QPainterPath path;
    path.moveTo(toView.map(centreOf(m_start)));
    path.lineTo(toView.map(centreOf(m_end)));
    return path;
}

QVector<QPointF> Line::handles(const QTransform &toView) const
{
    return {toView.map(centreOf(m_start)), toView.map(centreOf(m_end))};
}

QPointF Line::labelAnchor(const QTransform &toView) const
{
    // Beside the end that lies further right, where the label does not
    // run across the line.
    const QPoint p = m_end.x() >= m_start.x() ? m_end : m_start;
    return toView.map(centreOf(p)) + QPointF(6, -6);
}
