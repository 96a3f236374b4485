#include "viewzoom.h"

#include <QImage>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

void ViewZoom::setPicture(const QSize &size)
{
    m_picture = size;
    clampPan();
}

void ViewZoom::setArea(const QRect &area)
{
    if (!m_fit && !m_area.isEmpty() && !area.isEmpty()) {
        // The picture stays where it was relative to the area's centre.
        m_origin += QPointF(area.center() - m_area.center());
    }
    m_area = area;
    clampPan();
}

QRect ViewZoom::fitRect() const
{
    if (m_picture.isEmpty() || m_area.isEmpty())
        return QRect();
    const QSize size = m_picture.scaled(m_area.size(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return QRect();
    return QRect(m_area.x() + (m_area.width() - size.width()) / 2,
                 m_area.y() + (m_area.height() - size.height()) / 2, size.width(), size.height());
}

double ViewZoom::fitScale() const
{
    const QRect r = fitRect();
    return r.isEmpty() ? 1.0 : double(r.width()) / m_picture.width();
}

double ViewZoom::scale() const
{
    return m_fit ? fitScale() : m_scale;
}

void ViewZoom::fit()
{
    m_fit = true;
}

void ViewZoom::zoomTo(double target, const QPointF &anchor)
{
    if (m_picture.isEmpty() || m_area.isEmpty())
        return;
    target = qBound(0.01, target, MaxScale);
    const QRectF now = pictureRect();
    const double old = scale();
    // The picture point under the anchor, in picture coordinates.
    const QPointF at((anchor.x() - now.x()) / old, (anchor.y() - now.y()) / (now.height() / m_picture.height()));
    m_fit = false;
    m_scale = target;
    m_origin = anchor - at * target;
    clampPan();
}

void ViewZoom::zoomBy(int steps, const QPointF &anchor)
{
    if (steps == 0)
        return;
    const double fitted = fitScale();
    const double from = scale();
    double to = from * std::pow(Step, steps);
    if (steps < 0 && to <= fitted * 1.0001) {
        // Out past the fitted view: the fitted view, unless the picture is
        // already smaller (actual pixels of a large photo).
        if (from > fitted * 1.0001)
            fit();
        return;
    }
    if (steps > 0 && from >= MaxScale)
        return;
    zoomTo(qMin(to, MaxScale), anchor);
}

void ViewZoom::panBy(const QPointF &delta)
{
    if (m_fit)
        return;
    m_origin += delta;
    clampPan();
}

void ViewZoom::clampPan()
{
    if (m_fit || m_picture.isEmpty() || m_area.isEmpty())
        return;
    // The picture may leave empty at most the margins of the fitted view on
    // each side: a picture smaller than that stays inside it, a larger one
    // keeps it covered. Zooming in around a point of the picture then never
    // needs a shift, so the point stays under the cursor.
    const QRect fitted = fitRect();
    const auto clampAxis = [](double origin, double length, int low, int size, int margin) {
        const double a = low + margin;
        const double b = low + size - margin - length;
        return qBound(qMin(a, b), origin, qMax(a, b));
    };
    m_origin.setX(clampAxis(m_origin.x(), m_picture.width() * m_scale, m_area.x(), m_area.width(),
                            fitted.x() - m_area.x()));
    m_origin.setY(clampAxis(m_origin.y(), m_picture.height() * m_scale, m_area.y(), m_area.height(),
                            fitted.y() - m_area.y()));
}

QRectF ViewZoom::pictureRect() const
{
    if (m_fit)
        return QRectF(fitRect());
    if (m_picture.isEmpty() || m_area.isEmpty())
        return QRectF();
    return QRectF(m_origin, QSizeF(m_picture) * m_scale);
}

QRect ViewZoom::visibleRect() const
{
    const QRectF r = pictureRect();
    if (r.isEmpty())
        return QRect();
    const QRect whole(QPoint(int(std::floor(r.left())), int(std::floor(r.top()))),
                      QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
    return whole & m_area;
}

QTransform ViewZoom::toWidget() const
{
    const QRectF r = pictureRect();
    if (r.isEmpty())
        return QTransform();
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(r.width() / m_picture.width(), r.height() / m_picture.height());
    return t;
}

int ViewZoom::columnAt(double x) const
{
    if (m_fit) {
        // Fitted: exact for the half-pixel centres, the rule the picture
        // was always drawn by.
        const QRect r = fitRect();
        if (r.isEmpty())
            return -1;
        return int(std::floor((x - r.x()) * m_picture.width() / r.width()));
    }
    return int(std::floor((x - m_origin.x()) / m_scale));
}

int ViewZoom::rowAt(double y) const
{
    if (m_fit) {
        const QRect r = fitRect();
        if (r.isEmpty())
            return -1;
        return int(std::floor((y - r.y()) * m_picture.height() / r.height()));
    }
    return int(std::floor((y - m_origin.y()) / m_scale));
}

QPoint ViewZoom::pixelAt(const QPoint &widgetPos) const
{
    if (pictureRect().isEmpty())
        return QPoint(-1, -1);
    return QPoint(columnAt(widgetPos.x() + 0.5), rowAt(widgetPos.y() + 0.5));
}

QPoint ViewZoom::widgetPoint(const QPoint &pixel) const
{
    const QRectF r = pictureRect();
    if (r.isEmpty())
        return QPoint();
    const double sx = r.width() / m_picture.width();
    const double sy = r.height() / m_picture.height();
    return QPoint(int(std::floor(r.x() + (pixel.x() + 0.5) * sx)),
                  int(std::floor(r.y() + (pixel.y() + 0.5) * sy)));
}

void ViewZoom::render(QImage &out, const QImage &picture, qreal dpr, QRgb background) const
{
    const QRect visible = visibleRect();
    const QSize size = visible.size() * dpr;
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    if (out.isNull() || picture.isNull())
        return;
    const QImage source = picture.format() == QImage::Format_RGB32
        ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // Each device pixel shows the picture pixel under its centre: crisp
    // blocks at any scale and device pixel ratio. -1 marks the sliver of
    // a widget pixel beyond the picture's edge.
    QVector<int> columns(size.width());
    for (int i = 0; i < size.width(); ++i) {
        const int c = columnAt(visible.x() + (i + 0.5) / dpr);
        columns[i] = c >= 0 && c < source.width() ? c : -1;
    }
    const int *column = columns.constData();
    int lastRow = -2;
    for (int j = 0; j < size.height(); ++j) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(j));
        int row = rowAt(visible.y() + (j + 0.5) / dpr);
        if (row < 0 || row >= source.height())
            row = -1;
        if (row == lastRow) {   // a repeated row is a copy of the one above
            memcpy(line, out.constScanLine(j - 1), size_t(size.width()) * sizeof(QRgb));
            continue;
        }
        lastRow = row;
        if (row < 0) {
            std::fill(line, line + size.width(), background);
            continue;
        }
        const QRgb *src = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        for (int i = 0; i < size.width(); ++i)
            line[i] = column[i] >= 0 ? src[column[i]] : background;
    }
}
