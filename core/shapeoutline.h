#ifndef SHAPEOUTLINE_H
#define SHAPEOUTLINE_H

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <QVector>

#include "shapegeometry.h"

// How a measurement shape is drawn, the same on screen, in snapshots and in
// exported pictures. start and end are picture pixels; toView maps picture
// coordinates (pixel (x, y) covers [x, x + 1) x [y, y + 1)) to the view.
namespace ShapeOutline {

// Centre of a pixel in picture coordinates.
inline QPointF centreOf(const QPoint &pixel) { return QPointF(pixel) + QPointF(0.5, 0.5); }

// Radius of a dot's ring in view pixels: never less than 5, and growing with
// the zoom so that it never hides the measured pixel.
qreal dotRadius(const QTransform &toView);

// The outline, in view coordinates.
QPainterPath path(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView);
// Where the selection grips go, in view coordinates.
QVector<QPointF> handles(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView);
// Where the name label starts (its bottom-left), in view coordinates.
QPointF labelAnchor(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView);

} // namespace ShapeOutline

#endif // SHAPEOUTLINE_H
