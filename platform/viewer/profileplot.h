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
    void setProfile(const QVector<double> &values, const QString &unit);
    QVector<double> values() const { return m_values; }
    // The marked pixel's index along the line; -1 for none.
    void setMarker(int index);
    int marker() const { return m_marker >= 0 ? m_marker : m_hover; }
    QString hint() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotArea() const;

    QVector<double> m_values;
    QString m_unit;
    int m_marker = -1;
    int m_hover = -1;
};

#endif // PROFILEPLOT_H
