#include "histogramplot.h"

#include "degreestext.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

HistogramPlot::HistogramPlot(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

QSize HistogramPlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return QSize(line * 30, line * 8);
}

void HistogramPlot::setHistogram(const ThermalStats::Histogram &histogram, const QString &unit,
                                 double rangeLow, double rangeHigh)
{
    m_histogram = histogram;
    m_unit = unit;
    m_rangeLow = qMin(rangeLow, rangeHigh);
    m_rangeHigh = qMax(rangeLow, rangeHigh);
    update();
}

QStringList HistogramPlot::figures() const
{
    if (m_histogram.count == 0)
        return {};
    return {QCoreApplication::translate("ImageViewer", "Mean %1").arg(DegreesText::of(m_histogram.mean, m_unit)),
            QCoreApplication::translate("ImageViewer", "Median %1").arg(DegreesText::of(m_histogram.median, m_unit)),
            QCoreApplication::translate("ImageViewer", "Std. deviation %1")
                .arg(DegreesText::of(m_histogram.deviation, m_unit, 2)),
            QCoreApplication::translate("ImageViewer", "%n pixels", nullptr, m_histogram.count)};
}

void HistogramPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette pal = palette();
    const QFontMetrics fm = fontMetrics();
    painter.setPen(pal.color(QPalette::WindowText));
    if (m_histogram.count == 0 || m_histogram.bins.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter,
                         QCoreApplication::translate("ImageViewer", "No temperatures to count."));
        return;
    }
    // The figures take the right-hand column; the bars the rest.
    const QStringList lines = figures();
    int textWidth = 0;
    for (const QString &l : lines)
        textWidth = qMax(textWidth, fm.horizontalAdvance(l));
    const QRectF area(8, fm.height() / 2.0, qMax(20, width() - textWidth - 32),
                      qMax(10, height() - 2 * fm.height() - 8));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(area.right() + 16, area.top() + fm.ascent() + i * fm.height()), lines.at(i));

    const int bins = m_histogram.bins.size();
    const int most = *std::max_element(m_histogram.bins.cbegin(), m_histogram.bins.cend());
    const double low = m_histogram.low;
    const double high = m_histogram.high > low ? m_histogram.high : low + 1;
    const auto xOf = [&](double v) { return area.left() + area.width() * (v - low) / (high - low); };

    // The plate's range: a lighter band behind the bars.
    const double a = qBound(area.left(), xOf(m_rangeLow), area.right());
    const double b = qBound(area.left(), xOf(m_rangeHigh), area.right());
    QColor band = pal.color(QPalette::Highlight);
    band.setAlpha(50);
    painter.fillRect(QRectF(a, area.top(), qMax(1.0, b - a), area.height()), band);
    painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
    painter.drawLine(QPointF(a, area.top()), QPointF(a, area.bottom()));
    painter.drawLine(QPointF(b, area.top()), QPointF(b, area.bottom()));

    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(QPalette::WindowText));
    const double barWidth = area.width() / bins;
    for (int i = 0; i < bins; ++i) {
        const double h = most > 0 ? area.height() * m_histogram.bins.at(i) / most : 0;
        painter.drawRect(QRectF(area.left() + i * barWidth, area.bottom() - h, qMax(1.0, barWidth - 1), h));
    }
    painter.setPen(pal.color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setPen(pal.color(QPalette::WindowText));
    const QRectF labels(area.left(), area.bottom() + 2, area.width(), fm.height());
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, DegreesText::of(low, m_unit));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, DegreesText::of(m_histogram.high, m_unit));
}
