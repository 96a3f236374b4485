#ifndef HISTOGRAMPLOT_H
#define HISTOGRAMPLOT_H

#include <QWidget>

#include "thermalstats.h"

// The distribution of temperatures as bars, the plate's current range
// marked on it, and the mean, median and standard deviation beside it.
class HistogramPlot : public QWidget
{
    Q_OBJECT

public:
    explicit HistogramPlot(QWidget *parent = nullptr);

    // rangeLow .. rangeHigh: the temperatures at the plate's handles.
    void setHistogram(const ThermalStats::Histogram &histogram, const QString &unit,
                      double rangeLow, double rangeHigh);
    const ThermalStats::Histogram &histogram() const { return m_histogram; }
    // The figures written beside the bars, one per line.
    QStringList figures() const;
    // What the histogram counts: "Whole photo" or a shape's name.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The counts the vertical axis marks: round numbers from 0 to the
    // fullest bin.
    QVector<double> countTicks() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThermalStats::Histogram m_histogram;
    QString m_unit;
    QString m_title;
    double m_rangeLow = 0.0;
    double m_rangeHigh = 0.0;
};

#endif // HISTOGRAMPLOT_H
