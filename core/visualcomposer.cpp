#include "visualcomposer.h"

#include "visualalignment.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

const char *const ViewNames[VisualComposer::ViewCount] = {"thermal", "visual", "blend", "pip", "edges"};
// A visual photo beyond this many pixels is not decoded: cameras store at
// most some 50 megapixels, and a bad header must not cost gigabytes.
constexpr qint64 MaxVisualPixels = 8192LL * 8192LL;
// The edge strength (|gx| + |gy| of a Sobel on 0..255 grey) that counts as
// an outline: object borders, not the grain of a JPEG.
constexpr int EdgeThreshold = 120;

// Grey of a pixel in whole levels, as the eye weighs the channels.
inline int grey(QRgb c)
{
    return (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
}

} // namespace

QString VisualComposer::viewName(View view)
{
    return QLatin1String(ViewNames[view]);
}

bool VisualComposer::viewFromName(const QString &name, View *view)
{
    for (int i = 0; i < ViewCount; ++i) {
        if (name == QLatin1String(ViewNames[i])) {
            *view = View(i);
            return true;
        }
    }
    return false;
}

void VisualComposer::setPhoto(const QByteArray &visualBytes, const ::PictureInPicture &file, const QSize &thermal)
{
    m_bytes = visualBytes;
    m_pip = file;
    m_thermal = thermal;
    m_visualSize = QSize();
    m_decoded = QImage();
    m_reduced = QImage();
    m_decodeTried = false;
    m_aligned = QImage();
    m_edges = QImage();
    m_edgePixels.clear();
    if (m_bytes.isEmpty() || m_thermal.isEmpty())
        return;
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (reader.canRead() && size.isValid() && !size.isEmpty()
        && qint64(size.width()) * size.height() <= MaxVisualPixels)
        m_visualSize = size;
}

void VisualComposer::setAlignment(const ::PictureInPicture &pip)
{
    const bool same = pip.present == m_pip.present && pip.real2IR == m_pip.real2IR && pip.offsetX == m_pip.offsetX
        && pip.offsetY == m_pip.offsetY;
    m_pip = pip;
    if (!same) {
        m_aligned = QImage();
        m_edges = QImage();
        m_edgePixels.clear();
    }
}

void VisualComposer::decode()
{
    m_decodeTried = true;
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A JPEG decodes at a half, a quarter or an eighth of its size for
    // little more than the cost of reading it: the smallest that still
    // gives the covered part at least the thermal picture's pixels.
    const QRectF part = VisualAlignment::coveredArea(m_pip, m_thermal, m_visualSize);
    int denominator = 1;
    if (reader.format() == "jpeg" && !part.isEmpty()) {
        while (denominator < 8 && part.width() / (denominator * 2) >= m_thermal.width()
               && part.height() / (denominator * 2) >= m_thermal.height())
            denominator *= 2;
    }
    if (denominator > 1)
        reader.setScaledSize(QSize((m_visualSize.width() + denominator - 1) / denominator,
                                   (m_visualSize.height() + denominator - 1) / denominator));
    m_decoded = reader.read().convertToFormat(QImage::Format_RGB32);
    if (m_decoded.isNull())
        m_visualSize = QSize();   // the header promised what the data does not hold
}

QImage VisualComposer::aligned()
{
    if (!hasVisual())
        return QImage();
    if (!m_aligned.isNull())
        return m_aligned;
    if (!m_decodeTried)
        decode();
    if (m_decoded.isNull())
        return QImage();
    // The covered part of the visual photo is stretched over the thermal
    // picture; the rest of the photo falls outside and is clipped away.
    const QRectF part = VisualAlignment::coveredArea(m_pip, m_thermal, m_visualSize);
    m_aligned = QImage(m_thermal, QImage::Format_RGB32);
    m_aligned.fill(Qt::black);
    if (part.isEmpty())
        return m_aligned;
    const double sx = m_thermal.width() / part.width();     // thermal pixels per visual pixel
    const double sy = m_thermal.height() / part.height();
    // Shrinking averages whole areas first, so that a thin line of the visual
    // photo stays in the picture; the last step is then near one to one.
    const QImage *source = &m_decoded;
    const QSize reduced(int(std::lround(m_visualSize.width() * sx)), int(std::lround(m_visualSize.height() * sy)));
    if (reduced.width() < m_decoded.width() && reduced.height() < m_decoded.height() && !reduced.isEmpty()) {
        if (m_reduced.size() != reduced)
            m_reduced = m_decoded.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source = &m_reduced;
    }
    QPainter painter(&m_aligned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(-part.left() * sx, -part.top() * sy, m_visualSize.width() * sx,
                             m_visualSize.height() * sy),
                      *source);
    return m_aligned;
}

QImage VisualComposer::edges()
{
    if (m_edges.isNull()) {
        const QImage picture = aligned();
        m_edgePixels.clear();
        if (!picture.isNull()) {
            m_edges = edgeMap(picture);
            // The few pixels on an outline, so that each new thermal picture
            // visits only them.
            for (int y = 0; y < m_edges.height(); ++y) {
                const uchar *line = m_edges.constScanLine(y);
                for (int x = 0; x < m_edges.width(); ++x) {
                    if (line[x])
                        m_edgePixels.append(QPoint(x, y));
                }
            }
        }
    }
    return m_edges;
}

QRect VisualComposer::insetRect() const
{
    const QRect picture(QPoint(0, 0), m_thermal);
    // The camera's crop names its first and last pixels.
    const QRect crop(QPoint(m_pip.x1, m_pip.y1), QPoint(m_pip.x2, m_pip.y2));
    if (m_pip.present && crop.width() > 1 && crop.height() > 1 && picture.contains(crop) && crop != picture)
        return crop;
    return QRect(m_thermal.width() / 4, m_thermal.height() / 4, m_thermal.width() / 2, m_thermal.height() / 2);
}

QImage VisualComposer::compose(const QImage &thermal, View view, int blendShare)
{
    if (view == Thermal || !hasVisual() || thermal.size() != m_thermal)
        return thermal;
    const QImage visual = aligned();
    if (visual.isNull())
        return thermal;
    switch (view) {
    case Visual:
        return visual;
    case Blend:
        return blend(thermal, visual, blendShare);
    case PictureInPicture: {
        QImage out = visual.copy();
        const QRect inset = insetRect();
        QPainter(&out).drawImage(inset.topLeft(), thermal, inset);
        return out;
    }
    case Edges: {
        edges();
        QImage out = thermal.convertToFormat(QImage::Format_RGB32).copy();
        QRgb *pixels = reinterpret_cast<QRgb *>(out.bits());
        const int stride = out.bytesPerLine() / 4;
        for (const QPoint &p : qAsConst(m_edgePixels)) {
            QRgb &c = pixels[p.y() * stride + p.x()];
            // Light on dark colours, dark on light ones: readable in any palette.
            c = grey(c) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        return out;
    }
    case Thermal:
        break;
    }
    return thermal;
}

QImage VisualComposer::blend(const QImage &thermal, const QImage &visual, int share)
{
    share = qBound(0, share, 100);
    QImage out = thermal.convertToFormat(QImage::Format_RGB32).copy();
    // The painter's own blending: a blend is made again with every new plate
    // range, and this is the fastest there is; within one level of the exact share.
    QPainter painter(&out);
    painter.setOpacity((100 - share) / 100.0);
    painter.drawImage(0, 0, visual);
    return out;
}

QImage VisualComposer::edgeMap(const QImage &picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    QImage map(source.size(), QImage::Format_Grayscale8);
    map.fill(0);
    if (w < 3 || h < 3)
        return map;
    // Sobel strength per channel, the strongest channel's counting, so that
    // an edge between colours of one brightness is found too; and its main
    // direction: 0 across columns, 1 across rows, 2 and 3 the diagonals.
    std::vector<int> strength(size_t(w) * h, 0);
    std::vector<uchar> direction(size_t(w) * h, 0);
    for (int y = 1; y < h - 1; ++y) {
        const QRgb *u = reinterpret_cast<const QRgb *>(source.constScanLine(y - 1));
        const QRgb *m = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        const QRgb *d = reinterpret_cast<const QRgb *>(source.constScanLine(y + 1));
        for (int x = 1; x < w - 1; ++x) {
            int best = -1;
            int bx = 0;
            int by = 0;
            for (int shift : {16, 8, 0}) {
                const auto c = [shift](QRgb p) { return int((p >> shift) & 0xff); };
                const int gx = (c(u[x + 1]) + 2 * c(m[x + 1]) + c(d[x + 1])) - (c(u[x - 1]) + 2 * c(m[x - 1]) + c(d[x - 1]));
                const int gy = (c(d[x - 1]) + 2 * c(d[x]) + c(d[x + 1])) - (c(u[x - 1]) + 2 * c(u[x]) + c(u[x + 1]));
                const int s = std::abs(gx) + std::abs(gy);
                if (s > best) {
                    best = s;
                    bx = gx;
                    by = gy;
                }
            }
            const int ax = std::abs(bx);
            const int ay = std::abs(by);
            strength[size_t(y) * w + x] = best;
            // tan(22.5°) ~ 0.414: within it the gradient runs along an axis.
            direction[size_t(y) * w + x] = ay * 1000 <= ax * 414 ? 0 : ax * 1000 <= ay * 414 ? 1
                : (bx > 0) == (by > 0) ? 2 : 3;
        }
    }
    // Only the strongest pixel across an edge stays: an outline one pixel wide.
    const int step[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int y = 1; y < h - 1; ++y) {
        uchar *out = map.scanLine(y);
        for (int x = 1; x < w - 1; ++x) {
            const size_t i = size_t(y) * w + x;
            const int s = strength[i];
            if (s < EdgeThreshold)
                continue;
            const int dx = step[direction[i]][0];
            const int dy = step[direction[i]][1];
            const int before = strength[size_t(y - dy) * w + (x - dx)];
            const int after = strength[size_t(y + dy) * w + (x + dx)];
            if (s >= before && s > after)
                out[x] = 255;
        }
    }
    return map;
}
