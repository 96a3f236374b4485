#ifndef LINE_H
#define LINE_H

#include "shape.h"

// The pixels along the segment from start to end, both end pixels included.
class Line : public Shape
{
    Q_OBJECT

public:
    explicit Line(const QPoint &start, QObject *parent = nullptr) : Shape(start, parent) {}

    ShapeKind kind() const override { return ShapeKind::Line; }
};

#endif // LINE_H
