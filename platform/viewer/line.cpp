#include "line.h"

#include <QPainterPath>
#include <QRect>

QVector<Shape::Span> Line::spans(const QSize &picture) const
{
    // Bresenham: every step moves one pixel along the major axis, so each
    // pixel is visited once and both end pixels are part of the line.
    QVector<Span> result;
    const QRect area(QPoint(0, 0), picture);
    int x = m_start.x();
    int y = m_start.y();
    const int dx = qAbs(m_end.x() - x);
    const int dy = -qAbs(m_end.y() - y);
    const int sx = x < m_end.x() ? 1 : -1;
    const int sy = y < m_end.y() ? 1 : -1;
    int err = dx + dy;
    result.reserve(qMax(dx, -dy) + 1);
    for (;;) {
        if (area.contains(x, y))
            result.append({y, x, x});
        if (x == m_end.x() && y == m_end.y())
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

QRect Line::pixelBounds() const
{
    return QRect(m_start, m_end).normalized();
}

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
