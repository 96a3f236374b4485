#ifndef PROFILEPLOT_H
#define PROFILEPLOT_H

#include <QVector>
#include <QWidget>

// The temperature along a line, pixel by pixel from its start, with the
// line's high and low and the value of one marked pixel (the one under the
// mouse, on the picture or on the plot). Without values it shows a hint.
class ProfilePlot : public QWidget
{
    Q_OBJECT

public:
    explicit ProfilePlot(QWidget *parent = nullptr);

    // values in the unit whose sign is given; an empty list shows the hint.
    // distances: of each value's pixel from the line's start, in picture
    // pixels along the line; without them the values lie one pixel apart.
    void setProfile(const QVector<double> &values, const QString &unit, const QVector<double> &distances = {});
    QVector<double> values() const { return m_values; }
    QVector<double> distances() const { return m_distances; }
    // The distances the horizontal axis marks: round numbers of pixels.
    QVector<double> distanceTicks() const;
    // The marked pixel's index along the line; -1 for none.
    void setMarker(int index);
    int marker() const { return m_marker >= 0 ? m_marker : m_hover; }
    QString hint() const;
    // The name of the line whose profile is shown, at the head of the caption.
    void setTitle(const QString &title);
    QString title() const { return m_title; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotArea() const;
    // Where value i stands along the horizontal axis, in widget coordinates.
    double xOf(int i, const QRectF &area) const;

    QVector<double> m_values;
    QVector<double> m_distances;
    QString m_unit;
    QString m_title;
    int m_marker = -1;
    int m_hover = -1;
};

#endif // PROFILEPLOT_H
