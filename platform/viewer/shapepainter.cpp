#include "shapepainter.h"

#include "shape.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int LabelPixelSize = 13;

// Through the paint engine's own stroker, much faster than strokePath();
// square caps and mitre joins keep it on the engine's fast path for lines.
void stroke(QPainter &painter, const QPainterPath &path, const QPen &pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The part of segment a-b inside box (Liang-Barsky); false when none is.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = qMax(t0, t);
        else
            t1 = qMin(t1, t);
    }
    if (t0 > t1)
        return false;
    const QPointF from = a;
    a = from + QPointF(dx, dy) * t0;
    b = from + QPointF(dx, dy) * t1;
    return true;
}

// A zoomed outline reaching off the view is cut to the view before it is
// stroked: the stroker's cost grows with the whole outline's length, not
// with the part that shows. The cut runs outside the view, where its edges
// are never seen.
QPainterPath visiblePart(const QPainterPath &path, ShapeKind kind, const QRectF &view)
{
    const QRectF box = view.adjusted(-16, -16, 16, 16);
    if (view.isEmpty() || box.contains(path.boundingRect()))
        return path;
    if (kind == ShapeKind::Line && path.elementCount() == 2) {
        QPointF a = path.elementAt(0), b = path.elementAt(1);
        QPainterPath cut;
        if (clipSegment(a, b, box)) {
            cut.moveTo(a);
            cut.lineTo(b);
        }
        return cut;
    }
    if (kind == ShapeKind::Rectangle || kind == ShapeKind::Circle) {
        QPainterPath area;
        area.addRect(box);
        return path.intersected(area);
    }
    return path;
}

} // namespace

ShapePainter::ShapePainter(QPainter &painter, const QSize &picture, const QTransform &toView)
    : m_painter(painter), m_picture(picture), m_toView(toView)
{
}

QFont ShapePainter::labelFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    font.setPixelSize(LabelPixelSize);
    return font;
}

void ShapePainter::paintMarkers(const QVector<QPoint> &markers) const
{
    QPainter &painter = m_painter;
    const QRect picture(QPoint(0, 0), m_picture);
    for (const QPoint &m : markers) {
        if (!picture.contains(m))
            continue;
        const QPointF c = m_toView.map(::Shape::centreOf(m));
        QPainterPath cross;
        cross.moveTo(c - QPointF(5, 0));
        cross.lineTo(c + QPointF(5, 0));
        cross.moveTo(c - QPointF(0, 5));
        cross.lineTo(c + QPointF(0, 5));
        stroke(painter, cross, QPen(QColor(0, 0, 0, 160), 4, Qt::SolidLine, Qt::SquareCap));
        stroke(painter, cross, QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap));
    }
}

NoteOutline::Layout ShapePainter::noteLayout(const KeptNote &note, const QSize &picture, const QTransform &toView,
                                             const QFont &labelFont)
{
    return NoteOutline::layout(note, toView, labelFont, 2, toView.mapRect(QRectF(QPointF(0, 0), QSizeF(picture))));
}

void ShapePainter::paintNote(const KeptNote &note, const QColor &colour, const QFont &labelFont, bool selected) const
{
    const NoteOutline::Layout layout = noteLayout(note, m_picture, m_toView, labelFont);
    NoteOutline::paint(m_painter, layout, labelFont, NoteOutline::colourFor(colour), selected ? 3 : 2);
    if (!selected)
        return;
    m_painter.setPen(QPen(QColor(20, 20, 20), 1));
    m_painter.setBrush(Qt::white);
    for (const QPointF &h : {m_toView.map(ShapeOutline::centreOf(note.tip)), m_toView.map(ShapeOutline::centreOf(note.tail))})
        m_painter.drawRect(QRectF(h - QPointF(3.5, 3.5), QSizeF(7, 7)));
    m_painter.setBrush(Qt::NoBrush);
}

void ShapePainter::paintShape(const Shape *shape, const QColor &colour, const QFont &labelFont,
                              bool selected) const
{
    QPainter &painter = m_painter;
    const QTransform &toView = m_toView;
    const QColor halo = ShapeOutline::haloFor(colour);
    const QPainterPath path = visiblePart(shape->outline(toView), shape->kind(),
                                          painter.hasClipping() ? painter.clipBoundingRect() : QRectF());
    // Two view pixels wide on the picture's pixel edges: a rectangle stays
    // crisp. The selected shape is drawn bolder and gets grips.
    // What lies off the picture measures nothing, so it is not drawn either;
    // the few pixels of slack keep an outline on the picture's edge whole.
    painter.save();
    const QRectF picture = toView.mapRect(QRectF(QPointF(0, 0), QSizeF(m_picture)));
    painter.setClipRect(picture.adjusted(-3, -3, 3, 3), Qt::IntersectClip);
    stroke(painter, path, QPen(halo, selected ? 5 : 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    stroke(painter, path, QPen(colour, selected ? 3 : 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.restore();

    if (selected) {
        // Square grips at the shape's key points mark the selection.
        painter.setPen(QPen(QColor(20, 20, 20), 1));
        painter.setBrush(Qt::white);
        for (const QPointF &h : shape->handles(toView))
            painter.drawRect(QRectF(h - QPointF(3.5, 3.5), QSizeF(7, 7)));
        painter.setBrush(Qt::NoBrush);
    }

    // A label that would leave the picture or the view goes to the other
    // side of its shape, and is kept on the part of the picture that shows;
    // a shape wholly out of sight shows no label.
    const QRectF area = painter.hasClipping() ? picture & painter.clipBoundingRect() : picture;
    const QString name = shape->name();
    if (name.isEmpty() || !area.intersects(path.boundingRect().adjusted(-1, -1, 1, 1)))
        return;
    const QPointF at = ShapeOutline::namePlace(shape->kind(), shape->start(), shape->end(), toView,
                                               path.boundingRect(), area, QFontMetricsF(labelFont), name);
    ShapeOutline::paintName(painter, name, at, labelFont, colour);
}
