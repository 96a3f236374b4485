#include "shape.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVariant>

#include <limits>

Shape::Shape(const QPoint &start, QObject *parent)
    : QObject(parent), m_start(start), m_end(start)
{
}

void Shape::moveBy(const QPoint &delta)
{
    m_start += delta;
    m_end += delta;
}

QString Shape::name() const
{
    return property("name").toString();
}

void Shape::measure(const double *values, const QSize &picture)
{
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    double sum = 0.0;
    int count = 0;
    const int width = picture.width();
    for (const Span &span : spans(picture)) {
        const double *row = values + qint64(span.y) * width;
        for (int x = span.x0; x <= span.x1; ++x) {
            const double v = row[x];
            low = qMin(low, v);
            high = qMax(high, v);
            sum += v;
        }
        count += span.x1 - span.x0 + 1;
    }
    // A shape moved wholly off the picture measures nothing; zeros keep the
    // table free of infinities.
    m_param.low = count ? low : 0.0;
    m_param.high = count ? high : 0.0;
    m_param.avg = count ? sum / count : 0.0;
    m_param.count = count;
}

int Shape::hit(const QPointF &pos, const QTransform &toView) const
{
    const QPainterPath path = outline(toView);
    QPainterPathStroker stroker;
    stroker.setWidth(8);
    if (stroker.createStroke(path).contains(pos))
        return 2;
    return path.contains(pos) ? 1 : 0;
}

bool Shape::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "name")
        emit nameChanged();
    return QObject::event(event);
}
