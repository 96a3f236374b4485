#include "arrowhandle.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include "gradix.h"

namespace {
const QSize ArrowSize(32, 32);
}

ArrowHandle::ArrowHandle(Gradix *plate)
    : QWidget(plate)
    , m_plate(plate)
    , m_arrow(QStringLiteral(":/image/arrow-2.png"))
{
    resize(m_arrow.isNull() ? ArrowSize : m_arrow.size());
    // Without a readable picture the handle stays a plain square rather than
    // vanishing behind an empty mask.
    const QBitmap shape = m_arrow.mask();
    if (!shape.isNull())
        setMask(shape);
}

void ArrowHandle::setValue(int value)
{
    m_value = value;
    emit valueChanged(value);
}

void ArrowHandle::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ArrowHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void ArrowHandle::mousePressEvent(QMouseEvent *event)
{
    m_plate->beginDrag(this);
    event->accept();
}

void ArrowHandle::mouseReleaseEvent(QMouseEvent *event)
{
    m_plate->endDrag(this);
    event->accept();
}

void ArrowHandle::mouseMoveEvent(QMouseEvent *event)
{
    // Moves belong to the plate, which maps them onto the bar.
    event->ignore();
}
