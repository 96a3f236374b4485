#ifndef CIRCLE_H
#define CIRCLE_H

#include "shape.h"

// The pixels whose centres lie within the circle around the centre of pixel
// start that passes through the centre of pixel end.
class Circle : public Shape
{
    Q_OBJECT

public:
    explicit Circle(const QPoint &start, QObject *parent = nullptr) : Shape(start, parent) {}

    ShapeKind kind() const override { return ShapeKind::Circle; }
    QPainterPath outline(const QTransform &toView) const override;
    QVector<QPointF> handles(const QTransform &toView) const override;
    QPointF labelAnchor(const QTransform &toView) const override;
};

#endif // CIRCLE_H
