/*
 * Places a rectangle's outline, corner handles and label in the view, all from its pixel bounds.
 */
#include "rectangle.h"

#include <QPainterPath>
#include <QRect>

QPainterPath Rectangle::outline(const QTransform &toView) const
{
    // Around the outer edges of the corner pixels.
    const QRect r = pixelBounds();
    QPainterPath path;
    // QRect::width() counts pixels, so columns 2 to 4 give a width of 3 and edges at 2 and 5.
    // Using right() would end at 4 and leave out the last column.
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
