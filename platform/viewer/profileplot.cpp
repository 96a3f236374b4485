/*
 * Draws a temperature curve with its scale, distance axis, caption and one marked value.
 * setProfile() stores values and distances as parallel lists, and setMarker() and the mouse
 * handlers choose an index into them, asking for a repaint when it changes. Painting and mouse
 * picking both go through plotArea() and xOf(), so the value picked is the one drawn nearest the
 * mouse. Set the profile before the marker, because an index is checked against the values held at
 * that moment.
 */
#include "profileplot.h"

#include "degreestext.h"
#include "plotaxis.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ProfilePlot::ProfilePlot(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events would come only while a button is held, and hovering would
    // mark nothing.
    setMouseTracking(true);
    setAutoFillBackground(true);
}

QSize ProfilePlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return QSize(line * 24, line * 8);
}

QString ProfilePlot::hint() const
{
    return QCoreApplication::translate("ImageViewer",
        "Draw a line, or select one with the Select tool, to see its temperature profile.");
}

void ProfilePlot::setProfile(const QVector<double> &values, const QString &unit, const QVector<double> &distances)
{
    m_values = values;
    m_distances = distances;
    // Distances that do not pair up with the values are replaced as a whole by 0, 1, 2 and so on,
    // since the drawing code indexes both lists alike.
    if (m_distances.size() != m_values.size()) {
        m_distances.resize(m_values.size());
        for (int i = 0; i < m_distances.size(); ++i)
            m_distances[i] = i;
    }
    m_unit = unit;
    // Both indexes outlive a change of profile while they still fit; one beyond the new end is
    // dropped, because painting reads the value at that index.
    if (m_marker >= m_values.size())
        m_marker = -1;
    if (m_hover >= m_values.size())
        m_hover = -1;
    update();
}

void ProfilePlot::setTitle(const QString &title)
{
    if (title != m_title) {
        m_title = title;
        update();
    }
}

void ProfilePlot::setMarker(int index)
{
    // An index outside the values counts as none, and marker() then falls back to the pixel under
    // the mouse.
    index = index >= 0 && index < m_values.size() ? index : -1;
    if (index != m_marker) {
        m_marker = index;
        update();
    }
}

QRectF ProfilePlot::plotArea() const
{
    // Room for the scale's figures on the left and a line of text above.
    const QFontMetrics fm = fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("-000.0 ℉")) + 8;
    const int line = fm.height();
    // The height leaves one line and 6 above the plot and one line and 4 below it, which is where
    // the axis figures go. The minimum of 10 keeps the area from turning empty or negative in a
    // tiny widget.
    return QRectF(left, line + 6, qMax(10, width() - left - 10), qMax(10, height() - 2 * line - 10));
}

QVector<double> ProfilePlot::distanceTicks() const
{
    if (m_distances.size() < 2)
        return m_distances;
    // Pixels are whole: no tick between two of them.
    QVector<double> ticks;
    // On a short line the steps can be fractions: distances 0 to 3 give a step of 0.5, and of
    // those ticks only 0, 1, 2 and 3 are kept.
    for (double t : PlotAxis::ticks(m_distances.first(), m_distances.last(), 6)) {
        if (t == std::floor(t))
            ticks.append(t);
    }
    return ticks;
}

double ProfilePlot::xOf(int i, const QRectF &area) const
{
    const int n = m_distances.size();
    // A single value, or distances with no spread, would divide by zero below, so it is put in the
    // middle.
    if (n < 2 || m_distances.last() <= m_distances.first())
        return area.center().x();
    const double first = m_distances.first();
    // The first distance falls on the left edge and the last on the right. In an area 200 wide,
    // distance 1 of 0 to 4 lies 50 from the left.
    return area.left() + area.width() * (m_distances.at(i) - first) / (m_distances.last() - first);
}

void ProfilePlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    painter.setPen(pal.color(QPalette::WindowText));
    // Everything after this needs at least one value: the minimum and maximum are dereferenced,
    // and the curve starts at value 0.
    if (m_values.isEmpty()) {
        painter.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, hint());
        return;
    }
    const QRectF area = plotArea();
    const auto range = std::minmax_element(m_values.cbegin(), m_values.cend());
    const double low = *range.first;
    const double high = *range.second;
    // A flat line still gets a band of one degree to be drawn in.
    const double bottom = high > low ? low : low - 0.5;
    // Keeping top above bottom also keeps yOf() from dividing by zero. A line at 20.0 throughout
    // gets a scale from 19.5 to 20.5 and runs through the middle, while the caption still gives
    // 20.0 as high and low.
    const double top = high > low ? high : high + 0.5;
    const int n = m_values.size();
    const auto yOf = [&](double v) { return area.bottom() - area.height() * (v - bottom) / (top - bottom); };

    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(area);
    const QFontMetrics fm = fontMetrics();
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(QRectF(0, area.top() - fm.height() / 2.0, area.left() - 4, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, DegreesText::of(top, m_unit));
    painter.drawText(QRectF(0, area.bottom() - fm.height() / 2.0, area.left() - 4, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, DegreesText::of(bottom, m_unit));

    // The distance axis under the plot: pixels from the line's start.
    const double first = m_distances.isEmpty() ? 0.0 : m_distances.first();
    const double last = m_distances.isEmpty() ? 0.0 : m_distances.last();
    const QLocale locale;
    for (double t : distanceTicks()) {
        // The same mapping as xOf(), but for a tick's distance, which need not belong to any
        // value.
        const double x = last > first ? area.left() + area.width() * (t - first) / (last - first) : area.center().x();
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        painter.setPen(pal.color(QPalette::WindowText));
        const QString text = locale.toString(qint64(t));
        const double w = fm.horizontalAdvance(text);
        painter.drawText(QRectF(qBound(area.left() - w / 2, x - w / 2, area.right() - w / 2), area.bottom() + 4,
                                w + 1, fm.height()), Qt::AlignCenter, text);
    }
    // The word ends a digit's width further left than the scale's figures, to stay clear of the
    // first tick's figure, which is centred under the plot's left edge.
    painter.drawText(QRectF(0, area.bottom() + 4, area.left() - 4 - fm.horizontalAdvance(QStringLiteral("0")),
                            fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("ImageViewer", "pixels"));

    QPainterPath path;
    path.moveTo(xOf(0, area), yOf(m_values.at(0)));
    for (int i = 1; i < n; ++i)
        path.lineTo(xOf(i, area), yOf(m_values.at(i)));
    painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
    painter.drawPath(path);

    QString caption = QCoreApplication::translate("ImageViewer", "High %1   Low %2   %n pixels", nullptr, n)
                          .arg(DegreesText::of(high, m_unit), DegreesText::of(low, m_unit));
    // The title is put in front after arg() has run, so a %1 within a title stays as it is.
    if (!m_title.isEmpty())
        caption = m_title + QStringLiteral(":   ") + caption;
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(QRectF(area.left(), 2, area.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(caption, Qt::ElideRight, int(area.width())));
    const int mark = marker();
    if (mark >= 0) {
        const QPointF p(xOf(mark, area), yOf(m_values.at(mark)));
        painter.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DashLine));
        painter.drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(pal.color(QPalette::WindowText));
        painter.drawEllipse(p, 3.5, 3.5);
        // The reading sits beside the marked point, on whichever side of it
        // there is room, so that it never crowds the caption out.
        const QString reading = QCoreApplication::translate("ImageViewer", "Pixel %1: %2")
                                    .arg(mark + 1).arg(DegreesText::of(m_values.at(mark), m_unit));
        const QSizeF size(fm.horizontalAdvance(reading) + 8, fm.height() + 2);
        // The reading is tried to the right of the point and above it first, then moved to the
        // left or below where it would leave the plot.
        QPointF topLeft(p.x() + 6, p.y() - size.height() - 4);
        if (topLeft.x() + size.width() > area.right())
            topLeft.setX(p.x() - 6 - size.width());
        // This comes after the flip to the left, so that in a narrow plot the start of the reading
        // stays inside.
        topLeft.setX(qMax(area.left() + 1, topLeft.x()));
        if (topLeft.y() < area.top() + 1)
            topLeft.setY(p.y() + 4);
        const QRectF box(topLeft, size);
        painter.setBrush(pal.color(QPalette::Base));
        painter.setPen(QPen(pal.color(QPalette::Mid), 1));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(box, Qt::AlignCenter, reading);
    }
}

void ProfilePlot::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF area = plotArea();
    int hover = -1;
    // The first and last values lie right on the plot's edges, so 4 pixels beyond them still
    // count.
    if (!m_values.isEmpty() && area.adjusted(-4, 0, 4, 0).contains(event->pos())) {
        const int n = m_values.size();
        // The value drawn nearest the mouse, along the distance axis.
        hover = 0;
        for (int i = 1; i < n; ++i) {
            // Of two values equally near, the one with the lower index stays chosen.
            if (qAbs(xOf(i, area) - event->pos().x()) < qAbs(xOf(hover, area) - event->pos().x()))
                hover = i;
        }
    }
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void ProfilePlot::leaveEvent(QEvent *)
{
    // No move event follows once the mouse is outside, so the hover mark is cleared here; one set
    // with setMarker() stays.
    if (m_hover != -1) {
        m_hover = -1;
        update();
    }
}
