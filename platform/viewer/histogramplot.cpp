#include "histogramplot.h"

#include "degreestext.h"
#include "plotaxis.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

void HistogramPlot::setTitle(const QString &title)
{
    if (title != m_title) {
        m_title = title;
        update();
    }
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

QVector<double> HistogramPlot::countTicks() const
{
    if (m_histogram.bins.isEmpty())
        return {};
    const int most = *std::max_element(m_histogram.bins.cbegin(), m_histogram.bins.cend());
    // Counts are whole: a step below one would mark counts that cannot be.
    QVector<double> ticks;
    for (double t : PlotAxis::ticks(0, most, 4)) {
        if (t == std::floor(t))
            ticks.append(t);
    }
    return ticks;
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
    // The figures take the right-hand column under the title; the bars the rest.
    QStringList lines = figures();
    if (!m_title.isEmpty())
        lines.prepend(m_title);
    int textWidth = 0;
    for (const QString &l : lines)
        textWidth = qMax(textWidth, fm.horizontalAdvance(l));
    // The count axis takes a column on the left.
    const QLocale locale;
    const QVector<double> counts = countTicks();
    int countWidth = 0;
    for (double c : counts)
        countWidth = qMax(countWidth, fm.horizontalAdvance(locale.toString(qint64(c))));
    const int left = countWidth + 12;
    const QRectF area(left, fm.height() / 2.0, qMax(20, width() - textWidth - 24 - left),
                      qMax(10, height() - 2 * fm.height() - 8));
    for (int i = 0; i < lines.size(); ++i) {
        QFont f = font();
        f.setBold(!m_title.isEmpty() && i == 0);
        painter.setFont(f);
        painter.drawText(QPointF(area.right() + 16, area.top() + fm.ascent() + i * fm.height()), lines.at(i));
    }
    painter.setFont(font());

    const int bins = m_histogram.bins.size();
    const int most = *std::max_element(m_histogram.bins.cbegin(), m_histogram.bins.cend());
    // The axis runs over the bins' edges, which lie on either side of the levels.
    const double low = m_histogram.binLow;
    const double high = m_histogram.binWidth > 0 ? low + bins * m_histogram.binWidth : low + 1;
    const auto xOf = [&](double v) { return area.left() + area.width() * (v - low) / (high - low); };
    const auto yOf = [&](double count) { return area.bottom() - (most > 0 ? area.height() * count / most : 0); };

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
    for (int i = 0; i < bins; ++i) {
        const double x0 = xOf(low + i * (high - low) / bins);
        const double x1 = xOf(low + (i + 1) * (high - low) / bins);
        const double top = yOf(m_histogram.bins.at(i));
        painter.drawRect(QRectF(x0, top, qMax(1.0, x1 - x0 - (x1 - x0 > 3 ? 1 : 0)), area.bottom() - top));
    }

    // The count axis: a tick and its count at each round number.
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(area.topLeft(), area.bottomLeft());
    for (double c : counts) {
        const double y = yOf(c);
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(QPointF(area.left() - 3, y), QPointF(area.left(), y));
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(QRectF(0, y - fm.height() / 2.0, area.left() - 5, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, locale.toString(qint64(c)));
    }
    painter.setPen(pal.color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setPen(pal.color(QPalette::WindowText));
    const QRectF labels(area.left(), area.bottom() + 2, area.width(), fm.height());
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, DegreesText::of(m_histogram.low, m_unit));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, DegreesText::of(m_histogram.high, m_unit));
}
