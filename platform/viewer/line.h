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
    QPainterPath outline(const QTransform &toView) const override;
    QVector<QPointF> handles(const QTransform &toView) const override;
    QPointF labelAnchor(const QTransform &toView) const override;
};

#endif // LINE_H
