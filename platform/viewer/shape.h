#ifndef SHAPE_H
#define SHAPE_H

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTransform>
#include <QVector>

#include "selparam.h"
#include "shapegeometry.h"
#include "shapefinding.h"
#include "shapeoutline.h"

class QPainterPath;

// A measurement shape on a thermal picture: its geometry in picture pixels,
// the pixels it covers and the temperature record of those pixels.
// Pixel (x, y) covers the square [x, x + 1) x [y, y + 1) of picture coordinates.
class Shape : public QObject
{
    Q_OBJECT
    // Where it lies, for the window's report to outline it on the visual photo.
    Q_PROPERTY(QPoint start READ start)
    Q_PROPERTY(QPoint end READ end)

public:
    using Span = ShapeGeometry::Span;

    explicit Shape(const QPoint &start, QObject *parent = nullptr);
    // A new shape of kind whose both ends are at start.
    static Shape *create(ShapeKind kind, const QPoint &start, QObject *parent);

    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }
    // The point the mouse drags while the shape is drawn (picture pixels).
    void setEnd(const QPoint &end) { m_end = end; }
    void moveBy(const QPoint &delta);

    // Its own parameters, reference mark and comment.
    const ShapeFinding &finding() const { return m_finding; }
    void setFinding(const ShapeFinding &finding) { m_finding = finding; }

    SelParam *param() { return &m_param; }
    const SelParam *param() const { return &m_param; }
    QString name() const;

    virtual ShapeKind kind() const = 0;

    // The covered pixels of a picture of the given size, clipped to it;
    // each pixel appears once.
    QVector<Span> spans(const QSize &picture) const;

    // Recomputes the record from one value per picture pixel, row-major.
    void measure(const double *values, const QSize &picture);

    // The smallest rectangle of pixels the shape reaches, unclipped.
    QRect pixelBounds() const;

    // Outline in view coordinates; toView maps picture coordinates to the view.
    QPainterPath outline(const QTransform &toView) const;
    // Points where the selection marks go, in view coordinates.
    QVector<QPointF> handles(const QTransform &toView) const;
    // Where the name label starts (its bottom-left), in view coordinates.
    QPointF labelAnchor(const QTransform &toView) const;
    // How well a click at pos (view coordinates) picks this shape: 2 on its
    // outline, 1 inside it, 0 not at all.
    virtual int hit(const QPointF &pos, const QTransform &toView) const;

    // Centre of a pixel in picture coordinates.
    static QPointF centreOf(const QPoint &pixel) { return ShapeOutline::centreOf(pixel); }

signals:
    // The "name" property was set or changed.
    void nameChanged();

protected:
    bool event(QEvent *event) override;

    QPoint m_start;
    QPoint m_end;

private:
    SelParam m_param;
    ShapeFinding m_finding;
};

#endif // SHAPE_H
