/*
 * Holds what measurement shapes have in common: two end pixels, from which the covered pixels,
 * outline, handles and label position are worked out anew on each call. ShapeGeometry answers in
 * picture pixels and ShapeOutline in view coordinates, both told the shape by kind(). The
 * temperature record is kept instead, so measure() has to run again after the shape or the values
 * change.
 */
#include "shape.h"

#include "circle.h"
#include "dot.h"
#include "line.h"
#include "rectangle.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVariant>


Shape::Shape(const QPoint &start, QObject *parent)
    : QObject(parent), m_start(start), m_end(start)
{
}

// The new shape covers no more than its start point gives until setEnd() is called; a value
// outside the enumeration yields null.
Shape *Shape::create(ShapeKind kind, const QPoint &start, QObject *parent)
{
    switch (kind) {
    case ShapeKind::Dot:
        return new Dot(start, parent);
    case ShapeKind::Line:
        return new Line(start, parent);
    case ShapeKind::Rectangle:
        return new Rectangle(start, parent);
    case ShapeKind::Circle:
        return new Circle(start, parent);
    }
    return nullptr;
}

void Shape::moveBy(const QPoint &delta)
{
    // Both ends move by the same amount, so the size stays; nothing is clipped to the picture
    // here.
    m_start += delta;
    m_end += delta;
}

QString Shape::name() const
{
    return property("name").toString();
}

QVector<Shape::Span> Shape::spans(const QSize &picture) const
{
    return ShapeGeometry::spans(kind(), m_start, m_end, picture);
}

QRect Shape::pixelBounds() const
{
    return ShapeGeometry::pixelBounds(kind(), m_start, m_end);
}

QPainterPath Shape::outline(const QTransform &toView) const
{
    return ShapeOutline::path(kind(), m_start, m_end, toView);
}

QVector<QPointF> Shape::handles(const QTransform &toView) const
{
    return ShapeOutline::handles(kind(), m_start, m_end, toView);
}

QPointF Shape::labelAnchor(const QTransform &toView) const
{
    return ShapeOutline::labelAnchor(kind(), m_start, m_end, toView);
}

void Shape::measure(const double *values, const QSize &picture)
{
    // A shape moved wholly off the picture measures nothing: count 0 and
    // zeros, which the table shows as no value.
    const ShapeGeometry::Stats stats = ShapeGeometry::measure(spans(picture), values, picture.width());
    m_param.low = stats.low;
    m_param.high = stats.high;
    m_param.avg = stats.avg;
    m_param.count = stats.count;
}

int Shape::hit(const QPointF &pos, const QTransform &toView) const
{
    const QPainterPath path = outline(toView);
    QPainterPathStroker stroker;
    stroker.setWidth(8);
    // The stroke is 8 wide, so a click up to 4 from the outline counts as on it. It is tested
    // first because that band also reaches inside the shape, where the answer would be 1.
    if (stroker.createStroke(path).contains(pos))
        return 2;
    return path.contains(pos) ? 1 : 0;
}

bool Shape::event(QEvent *event)
{
    // "name" is not a declared property, so Qt stores it as a dynamic one and reports changes by
    // this event.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "name")
        emit nameChanged();
    return QObject::event(event);
}
