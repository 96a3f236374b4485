#ifndef NOTEOUTLINE_H
#define NOTEOUTLINE_H

#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <QTransform>

#include "keptnote.h"

class QFont;
class QPainter;
class QPointF;

// How a note is drawn, the same in the viewer, its snapshots, the exported
// pictures and the reports: an arrow with its head at the tip, the text
// just beyond the tail, away from the tip, all with a dark halo so that it
// reads on any palette. toView maps picture coordinates (pixel (x, y)
// covers [x, x + 1) x [y, y + 1)) to the view; sizes are in view pixels.
namespace NoteOutline {

struct Layout
{
    QLineF shaft;        // from the tail to the foot of the head
    QPolygonF head;      // a filled triangle, its point at the tip
    QStringList lines;   // the text broken to the width it may take
    QRectF textBox;      // where the lines stand, padding included
    qreal lineHeight = 0;
    qreal ascent = 0;
    qreal padding = 0;
};

// The note laid out for a font and a line width; the text is kept inside
// area where it is not empty (the picture as shown).
Layout layout(const KeptNote &note, const QTransform &toView, const QFont &font, qreal lineWidth,
              const QRectF &area);

// The colour a note is drawn in: the shapes' colour, or white where that
// is too dark to stand on the dark halo.
QColor colourFor(const QColor &shapeColour);

void paint(QPainter &painter, const Layout &layout, const QFont &font, const QColor &colour, qreal lineWidth);

// True when pos (view coordinates) is on the note's arrow or text.
bool hit(const Layout &layout, const QPointF &pos);

} // namespace NoteOutline

#endif // NOTEOUTLINE_H
