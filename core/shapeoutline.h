#ifndef SHAPEOUTLINE_H
#define SHAPEOUTLINE_H

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <QVector>

#include "shapegeometry.h"

class QFont;
class QFontMetricsF;
class QPainter;
class QString;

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

// A dark halo, or a light one round very dark colours, so that shapes and
// names stay readable on any part of a thermal picture.
QColor haloFor(const QColor &colour);
// The halo colour at full opacity, for text drawn several times over.
QColor opaqueHalo(const QColor &halo);

// Where a shape's name goes: the start of its baseline, in view coordinates.
// It starts at the shape's labelAnchor; a name that would leave area goes to
// the other side of the shape (shapeBounds: its outline's bounding box), a
// line's name beside one of the line's two ends, and it stays inside area
// in any case.
QPointF namePlace(ShapeKind kind, const QPoint &start, const QPoint &end, const QTransform &toView,
                  const QRectF &shapeBounds, const QRectF &area, const QFontMetricsF &metrics,
                  const QString &name);
// Paints a name with its baseline starting at `at` (view coordinates) in
// font and colour; a soft plate and a halo lift it off a busy picture.
void paintName(QPainter &painter, const QString &name, const QPointF &at, const QFont &font, const QColor &colour);

} // namespace ShapeOutline

#endif // SHAPEOUTLINE_H
