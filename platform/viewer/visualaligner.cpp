/*
 * Turns key presses and left-button drags into new alignment records while the mode is on, and
 * hands them out by signal. start() has to come first, with two non-empty sizes; otherwise the
 * event handlers return false and leave the event to the caller. A key goes from m_current through
 * moved() or scaled() to chosen(), while a drag works from a copy taken at the press and reaches
 * m_current only on release.
 */
#include "visualaligner.h"

#include "visualalignment.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

VisualAligner::VisualAligner(QObject *parent)
    : QObject(parent)
{
}

void VisualAligner::start(const PictureInPicture &current, const QSize &thermal, const QSize &visual)
{
    m_thermal = thermal;
    m_visual = visual;
    // From a photo without a record the user starts where its picture is.
    m_current = VisualAlignment::explicitRecord(current, thermal, visual);
    m_dragging = false;
    m_active = !thermal.isEmpty() && !visual.isEmpty();
}

void VisualAligner::stop()
{
    if (!m_active)
        return;
    // Both flags are cleared before finished() goes out, so a slot that calls stop() again returns
    // at once. A drag still under way ends without chosen().
    m_active = false;
    m_dragging = false;
    emit finished();
}

PictureInPicture VisualAligner::moved(const PictureInPicture &pip, int dx, int dy)
{
    PictureInPicture out = pip;
    out.offsetX = qBound(-VisualAlignment::MaxOffset, pip.offsetX - dx, VisualAlignment::MaxOffset);
    out.offsetY = qBound(-VisualAlignment::MaxOffset, pip.offsetY - dy, VisualAlignment::MaxOffset);
    return out;
}

PictureInPicture VisualAligner::scaled(const PictureInPicture &pip, double factor)
{
    PictureInPicture out = pip;
    // Four decimals: what is kept reads back the same.
    const double ratio = std::round(pip.real2IR * factor * 10000.0) / 10000.0;
    // For example, 1.2345 enlarged by 1.01 gives 1.246845 and is kept as 1.2468.
    out.real2IR = qBound(VisualAlignment::MinReal2IR, ratio, VisualAlignment::MaxReal2IR);
    return out;
}

bool VisualAligner::keyPress(QKeyEvent *event)
{
    if (!m_active)
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int step = shift ? 10 : 1;
    PictureInPicture next = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        next = moved(m_current, -step, 0);
        break;
    case Qt::Key_Right:
        next = moved(m_current, step, 0);
        break;
    case Qt::Key_Up:
        next = moved(m_current, 0, -step);
        break;
    case Qt::Key_Down:
        next = moved(m_current, 0, step);
        break;
    // "+" is a shifted key on many keyboards, so Shift does not change the step.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        next = scaled(m_current, ScaleStep);
        break;
    case Qt::Key_Minus:
        next = scaled(m_current, 1.0 / ScaleStep);
        break;
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        stop();
        return true;
    default:
        return false;
    }
    // At a limit moved() and scaled() can return the old values; then chosen() is not emitted, but
    // the key still counts as taken.
    if (next.offsetX != m_current.offsetX || next.offsetY != m_current.offsetY || next.real2IR != m_current.real2IR) {
        m_current = next;
        emit chosen(m_current);
    }
    return true;
}

bool VisualAligner::mousePress(QMouseEvent *event)
{
    // The other buttons keep their work: the middle one pans.
    if (!m_active || event->button() != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_dragStart = event->pos();
    m_dragFrom = m_current;
    return true;
}

// Measured from the press each time, not from the last move, so rounding does not add up. With a
// visual width of 1280, a thermal width of 320 and real2IR 2, one thermal pixel spans 2 visual
// ones; at scale 4, a drag of 40 widget pixels is 10 thermal pixels, so 20 visual pixels.
PictureInPicture VisualAligner::dragged(const QPoint &pos, double scale) const
{
    // Widget pixels to thermal pixels to visual pixels.
    const double visualPerThermal = m_dragFrom.real2IR > 0 && !m_thermal.isEmpty()
        ? m_visual.width() / m_dragFrom.real2IR / m_thermal.width() : 1.0;
    const QPointF d = QPointF(pos - m_dragStart) / (scale > 0 ? scale : 1.0) * visualPerThermal;
    return moved(m_dragFrom, int(std::lround(d.x())), int(std::lround(d.y())));
}

bool VisualAligner::mouseMove(QMouseEvent *event, double scale)
{
    if (!m_active || !m_dragging)
        return false;
    emit previewed(dragged(event->pos(), scale));
    return true;
}

bool VisualAligner::mouseRelease(QMouseEvent *event, double scale)
{
    if (!m_active || event->button() != Qt::LeftButton)
        return false;
    if (m_dragging) {
        m_dragging = false;
        const PictureInPicture next = dragged(event->pos(), scale);
        if (next.offsetX != m_dragFrom.offsetX || next.offsetY != m_dragFrom.offsetY) {
            m_current = next;
            emit chosen(m_current);
        } else {
            // A drag that ends where it began is no change, but a preview may still be on show, so
            // the record in force is sent again to replace it.
            emit previewed(m_current);
        }
    }
    return true;
}
