#ifndef RECTANGLE_H
#define RECTANGLE_H

#include "shape.h"

// The pixels of the axis-aligned rectangle with corner pixels start and end.
class Rectangle : public Shape
{
    Q_OBJECT

public:
    explicit Rectangle(const QPoint &start, QObject *parent = nullptr) : Shape(start, parent) {}

    ShapeKind kind() const override { return ShapeKind::Rectangle; }
    QPainterPath outline(const QTransform &toView) const override;
    QVector<QPointF> handles(const QTransform &toView) const override;
    QPointF labelAnchor(const QTransform &toView) const override;
};

#endif // RECTANGLE_H
