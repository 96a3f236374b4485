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
};

#endif // CIRCLE_H
