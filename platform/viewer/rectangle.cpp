#include "rectangle.h"

#include <QPainterPath>
#include <QRect>

QVector<Shape::Span> Rectangle::spans(const QSize &picture) const
{
    const QRect clipped = pixelBounds() & QRect(QPoint(0, 0), picture);
    QVector<Span> result;
    if (clipped.isEmpty())
        return result;
    result.reserve(clipped.height());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        result.append({y, clipped.left(), clipped.right()});
    return result;
}

QRect Rectangle::pixelBounds() const
{
    return QRect(m_start, m_end).normalized();
}

QPainterPath Rectangle::outline(const QTransform &toView) const
{
    // Around the outer edges of the corner pixels.
    const QRect r = pixelBounds();
    QPainterPath path;
    path.addPolygon(toView.map(QPolygonF(QRectF(r.topLeft(), QSizeF(r.width(), r.height())))));
    path.closeSubpath();
    return path;
}

QVector<QPointF> Rectangle::handles(const QTransform &toView) const
{
    const QRect r = pixelBounds();
    const QRectF edges(r.topLeft(), QSizeF(r.width(), r.height()));
    return {toView.map(edges.topLeft()), toView.map(edges.topRight()),
            toView.map(edges.bottomRight()), toView.map(edges.bottomLeft())};
}

QPointF Rectangle::labelAnchor(const QTransform &toView) const
{
    return toView.map(QPointF(pixelBounds().topLeft())) + QPointF(0, -5);
}
