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
};

#endif // RECTANGLE_H
