#ifndef SHAPEGEOMETRY_H
#define SHAPEGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// The four kinds of measurement shape, in the order of the viewer's tools.
enum class ShapeKind { Dot, Line, Rectangle, Circle };

// Which picture pixels a measurement shape covers, and what they measure.
// Pixel (x, y) covers the square [x, x + 1) x [y, y + 1) of picture
// coordinates; start and end are the two pixels the user dragged between.
namespace ShapeGeometry {

// One run of covered pixels in row y, columns x0 to x1 inclusive.
struct Span
{
    int y;
    int x0;
    int x1;
};

// The temperatures of the covered pixels; count 0 when none is covered.
struct Stats
{
    double low = 0.0;
    double high = 0.0;
    double avg = 0.0;
    int count = 0;
};

// The class name the shape table shows for a kind: "Dot", "Line", ...
QString kindName(ShapeKind kind);
// The kind of a class name; false for any other name.
bool kindFromName(const QString &name, ShapeKind *kind);

// The covered pixels of a picture of the given size, clipped to it; each
// pixel appears once. A line's pixels come one per span, in order from
// start to end (a profile walks them), and are the same pixels whichever end
// is the start; other kinds give rows top to bottom.
QVector<Span> spans(ShapeKind kind, const QPoint &start, const QPoint &end, const QSize &picture);
// The smallest rectangle of pixels the shape reaches, unclipped.
QRect pixelBounds(ShapeKind kind, const QPoint &start, const QPoint &end);
// The radius of a circle in whole pixels: the largest r with r * r <= |end - start|^2.
int circleRadius(const QPoint &centre, const QPoint &rim);

// High, low and average of values (one per picture pixel, row-major, width
// per row) over the spans; NaN values (no temperature) are left out, and
// count is the number of pixels that have one.
Stats measure(const QVector<Span> &spans, const double *values, int width);

} // namespace ShapeGeometry

#endif // SHAPEGEOMETRY_H
