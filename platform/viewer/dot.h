#ifndef DOT_H
#define DOT_H

#include "shape.h"

// A single-pixel measurement at start (end follows start).
class Dot : public Shape
{
    Q_OBJECT

public:
    explicit Dot(const QPoint &start, QObject *parent = nullptr) : Shape(start, parent) {}

    ShapeKind kind() const override { return ShapeKind::Dot; }
    int hit(const QPointF &pos, const QTransform &toView) const override;
};

#endif // DOT_H
