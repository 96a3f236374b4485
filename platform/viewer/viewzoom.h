#ifndef VIEWZOOM_H
#define VIEWZOOM_H

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

// Where a picture lies in a view: fitted into the view's area (the picture
// whole, centred, aspect kept) or zoomed to a scale and panned. Maps between
// widget coordinates (logical pixels) and picture pixels with one rule, used
// by drawing and by the read-out alike, so the pixel named is the one drawn.
class ViewZoom
{
public:
    static constexpr double Step = 1.25;        // one wheel notch
    static constexpr double MaxScale = 32.0;    // screen pixels per picture pixel

    // The picture's size in pixels and the view's area in widget coordinates;
    // a new picture or area keeps the zoom but re-clamps the pan.
    void setPicture(const QSize &size);
    void setArea(const QRect &area);
    QSize picture() const { return m_picture; }
    QRect area() const { return m_area; }

    bool isFit() const { return m_fit; }
    // Widget pixels per picture pixel, horizontally (equal to the vertical
    // scale except for the rounding of a fitted picture).
    double scale() const;
    double fitScale() const;

    // Back to the whole picture in the area.
    void fit();
    // The given scale with the picture point under `anchor` (widget
    // coordinates) kept under it, as far as the pan limits allow.
    void zoomTo(double scale, const QPointF &anchor);
    // `steps` notches in (> 0) or out (< 0) around anchor; zooming out
    // stops at the fitted view.
    void zoomBy(int steps, const QPointF &anchor);
    // Moves the picture by delta widget pixels within the pan limits.
    void panBy(const QPointF &delta);

    // Where the whole picture lies, in widget coordinates; may reach past
    // the area when zoomed. Empty without a picture or area.
    QRectF pictureRect() const;
    // The fitted rectangle, whole widget pixels.
    QRect fitRect() const;
    // The part of the area the picture covers, in whole widget pixels.
    QRect visibleRect() const;
    // Picture coordinates to widget coordinates.
    QTransform toWidget() const;

    // The picture column (row) shown at widget x (y); a widget pixel x
    // shows column columnAt(x + 0.5). Outside the picture the result lies
    // outside 0 .. width - 1.
    int columnAt(double x) const;
    int rowAt(double y) const;
    // The picture pixel a widget pixel shows.
    QPoint pixelAt(const QPoint &widgetPos) const;
    // The widget pixel at the centre of a picture pixel.
    QPoint widgetPoint(const QPoint &pixel) const;

    // The visible part of picture into out, one pixel per device pixel at
    // the given device pixel ratio; out is drawn at visibleRect().topLeft().
    // Its buffer is reused while the size stays.
    void render(QImage &out, const QImage &picture, qreal dpr, QRgb background) const;

private:
    void clampPan();

    QSize m_picture;
    QRect m_area;
    bool m_fit = true;
    double m_scale = 1.0;
    QPointF m_origin;   // top left of the picture when zoomed, widget coordinates
};

#endif // VIEWZOOM_H
