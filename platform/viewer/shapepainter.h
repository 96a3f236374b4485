#ifndef SHAPEPAINTER_H
#define SHAPEPAINTER_H

#include <QColor>
#include <QFont>
#include <QSize>
#include <QTransform>
#include <QVector>

#include "noteoutline.h"

class QPainter;
class Shape;
struct KeptNote;

// Paints the measurement shapes and the camera's spot markers over the
// picture: outlines with a halo, grips on the selected shape, name labels.
class ShapePainter
{
public:
    // picture: the photo's size in picture pixels; toView maps picture
    // coordinates to the painter's (widget coordinates on screen, the
    // snapshot's pixels for a report).
    ShapePainter(QPainter &painter, const QSize &picture, const QTransform &toView);

    // The camera's spot markers, in picture pixels; those off the picture
    // are left out.
    void paintMarkers(const QVector<QPoint> &markers) const;
    // One shape in colour, its name in labelFont; the selected one bolder
    // and with grips.
    void paintShape(const Shape *shape, const QColor &colour, const QFont &labelFont, bool selected) const;
    // One note in the notes' colour for colour, its text in labelFont; the
    // selected one with grips at its two ends.
    void paintNote(const KeptNote &note, const QColor &colour, const QFont &labelFont, bool selected) const;
    // The note's place on the view, laid out as paintNote draws it.
    static NoteOutline::Layout noteLayout(const KeptNote &note, const QSize &picture, const QTransform &toView,
                                          const QFont &labelFont);

    // The font of names and read-outs on the picture: bold, of a fixed
    // pixel size whatever the zoom, otherwise base.
    static QFont labelFont(const QFont &base);

private:
    QPainter &m_painter;
    QSize m_picture;
    QTransform m_toView;
};

#endif // SHAPEPAINTER_H
