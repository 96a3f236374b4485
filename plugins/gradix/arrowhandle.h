#ifndef ARROWHANDLE_H
#define ARROWHANDLE_H

#include <QColor>
#include <QPixmap>
#include <QWidget>

class Gradix;

// One arrow beside the plate's bar, standing at a palette index; shaped by
// the alpha of the arrow picture and filled with a single colour.
class ArrowHandle : public QWidget
{
    Q_OBJECT

public:
    explicit ArrowHandle(Gradix *plate);

    int value() const { return m_value; }
    // Stores the value and emits valueChanged, even when it is unchanged.
    void setValue(int value);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Gradix *m_plate;
    QPixmap m_arrow;
    int m_value = 0;
    QColor m_color = Qt::lightGray;
};

#endif // ARROWHANDLE_H
