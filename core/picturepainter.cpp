#include "picturepainter.h"

#include "imagefiledata.h"
#include "noteoutline.h"
#include "objectcorrection.h"
#include "shapeoutline.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The BMP part of a photo file: what is shown when there are no samples.
constexpr int BmpSize = 153657;
constexpr int MaxScale = 16;
constexpr qint64 MaxBmpPixels = 4096 * 4096;
const QColor TickColour(60, 60, 60);

// Font size of the scale's labels for a picture drawn this high.
int labelPixelSize(int height)
{
    return qBound(9, height / 26, 64);
}

QFont pixelFont(int pixels, bool bold = false)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

PicturePainter::PicturePainter(const ImageFileData *data, int unit, int minV, int maxV)
    : PicturePainter(data, unit, ObjectCorrection::cameraParameters(data), minV, maxV)
{
}

PicturePainter::PicturePainter(const ImageFileData *data, int unit, const ObjectParameters &parameters,
                               int minV, int maxV)
{
    m_unitSign = unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
    m_fahrenheit = unit != 0;
    if (ThermalPicture::hasSamples(data)) {
        m_picture = ThermalPicture::render(data, minV, maxV);
    } else if (data && data->raw.size() >= BmpSize) {
        // A bad header could ask for a picture far larger than the file.
        QBuffer buffer;
        buffer.setData(data->raw.left(BmpSize));
        QImageReader reader(&buffer, "BMP");
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() <= MaxBmpPixels)
            m_picture = reader.read().convertToFormat(QImage::Format_RGB32);
    }
    if (m_picture.isNull() || !ThermalPicture::hasTemperatures(data) || data->paletteColors.size() != 256)
        return;

    // The bar is the whole palette; what it spans is the plate range: its
    // top is the hot handle's sample, its bottom the cold handle's, and the
    // samples between spread evenly down it. Their temperatures need not:
    // a radiometric photo's samples, or any under other parameters than the
    // camera's, are not evenly spaced in degrees, so the bar keeps them.
    minV = qBound(0, minV, 255);
    maxV = qBound(0, maxV, 255);
    if (maxV > minV)
        qSwap(minV, maxV);
    const int hot = 255 - maxV;
    const int cold = 255 - minV;
    const QVector<double> table = ObjectCorrection::sampleTable(data, parameters);
    m_levels.resize(256);
    for (int k = 0; k < 256; ++k) {
        const double at = hot - (hot - cold) * (k / 255.0);
        const int below = qBound(0, int(std::floor(at)), 255);
        const double part = at - below;
        const double c = part > 0.0 && below < 255 ? table.at(below) * (1.0 - part) + table.at(below + 1) * part
                                                   : table.at(below);
        m_levels[k] = ThermalPicture::inUnit(c, m_fahrenheit);
    }
    // Sample values without a temperature (an object signal of nothing under
    // these parameters) stay on the bar, unlabelled.
    int first = 0;
    while (first < 256 && !std::isfinite(m_levels.at(first)))
        ++first;
    int last = 255;
    while (last >= first && !std::isfinite(m_levels.at(last)))
        --last;
    if (first > last) {
        m_levels.clear();
        return;
    }
    m_top = m_levels.at(first);
    m_bottom = m_levels.at(last);
    m_bar.reserve(256);
    for (const QColor &c : data->paletteColors)
        m_bar.append(c.rgb());
    m_hasScale = true;
}

void PicturePainter::setSpan(const ImageFileData *data, double lowC, double highC)
{
    setSpan(data, ObjectCorrection::cameraParameters(data), lowC, highC);
}

void PicturePainter::setSpan(const ImageFileData *data, const ObjectParameters &parameters,
                             double lowC, double highC)
{
    if (!ThermalPicture::hasSamples(data) || !ThermalPicture::hasTemperatures(data)
        || data->paletteColors.size() != 256 || !(highC > lowC))
        return;
    // Each sample's colour by where its temperature lies in the span,
    // coldest entry to hottest; paletteColors runs hot to cold.
    const QVector<double> celsius = ObjectCorrection::sampleTable(data, parameters);
    QVector<QRgb> table(256);
    for (int s = 0; s < 256; ++s) {
        const double at = (celsius.at(s) - lowC) / (highC - lowC);
        const int entry = std::isnan(at) ? 0 : qBound(0, int(std::lround(255.0 * qBound(0.0, at, 1.0))), 255);
        table[s] = data->paletteColors.at(255 - entry).rgb();
    }
    const int w = data->width;
    const int h = data->height;
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull())
        return;
    const uchar *samples = reinterpret_cast<const uchar *>(data->samples.constData());
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = table.at(samples[qint64(y) * w + x]);
    }
    m_picture = picture;
    m_bar.clear();
    for (const QColor &c : data->paletteColors)
        m_bar.append(c.rgb());
    m_levels.clear();
    m_top = ThermalPicture::inUnit(highC, m_fahrenheit);
    m_bottom = ThermalPicture::inUnit(lowC, m_fahrenheit);
    m_hasScale = true;
}

double PicturePainter::barPlace(double value) const
{
    if (m_levels.size() < 2)
        return m_top == m_bottom ? 0.0 : (m_top - value) / (m_top - m_bottom);
    // The first stretch between neighbouring levels that holds the value.
    const int n = m_levels.size();
    for (int k = 0; k + 1 < n; ++k) {
        const double a = m_levels.at(k);
        const double b = m_levels.at(k + 1);
        if (!std::isfinite(a) || !std::isfinite(b) || value < qMin(a, b) || value > qMax(a, b))
            continue;
        const double part = a == b ? 0.0 : (value - a) / (b - a);
        return (k + part) / (n - 1);
    }
    return std::nan("");
}

QVector<double> PicturePainter::roundTicks(double low, double high, int maxTicks)
{
    QVector<double> ticks;
    if (!(high > low) || maxTicks < 2 || !std::isfinite(low) || !std::isfinite(high))
        return ticks;
    // The smallest round step that keeps the ticks within maxTicks.
    double power = std::pow(10.0, std::floor(std::log10((high - low) / maxTicks)));
    double step = power;
    for (int guard = 0; guard < 40; ++guard) {
        for (const double m : {1.0, 2.0, 5.0}) {
            step = m * power;
            const double first = std::ceil(low / step - 1e-9);
            const double last = std::floor(high / step + 1e-9);
            if (last - first + 1 <= maxTicks) {
                for (double k = first; k <= last; ++k)
                    ticks.append(k * step == 0.0 ? 0.0 : k * step);   // no "-0.0"
                return ticks;
            }
        }
        power *= 10.0;
    }
    return ticks;
}

QString PicturePainter::label(double value) const
{
    return QLocale().toString(value, 'f', 1);
}

int PicturePainter::stripWidth(int height) const
{
    if (!m_hasScale)
        return 0;
    const int f = labelPixelSize(height);
    const QFontMetricsF fm(pixelFont(f));
    qreal labels = fm.horizontalAdvance(m_unitSign);
    for (double v : {m_top, m_bottom, (m_top + m_bottom) / 2})
        labels = qMax(labels, fm.horizontalAdvance(label(v)));
    // gap, bar, tick, gap, labels, margin
    return f / 2 + f + f / 3 + f / 3 + int(std::ceil(labels)) + f / 2;
}

void PicturePainter::setViewPicture(const QImage &view)
{
    if (!view.isNull() && view.size() == m_picture.size())
        m_picture = view.convertToFormat(QImage::Format_RGB32);
}

void PicturePainter::squeeze()
{
    if (m_picture.isNull() || m_picture.format() == QImage::Format_Indexed8)
        return;
    // A photo has at most the 256 colours of its palette, which an 8-bit
    // picture holds exactly; anything else stays as it is.
    const QImage small = m_picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (small.convertToFormat(m_picture.format()) == m_picture)
        m_picture = small;
}

void PicturePainter::setAlarms(const QByteArray &mask, const Conditions &conditions, const Alarms::Choice &choice,
                               const QLocale &locale)
{
    m_legendColours.clear();
    m_legend.clear();
    if (choice.isEmpty() || m_picture.isNull())
        return;
    m_picture = Alarms::painted(m_picture, mask);
    for (Alarms::Kind kind : Alarms::kindsOf(choice.kinds)) {
        m_legendColours.append(Alarms::colour(kind));
        m_legend.append(Alarms::legend(kind, conditions, choice.limits, m_fahrenheit, m_unitSign, locale));
    }
}

QSize PicturePainter::size(int scale) const
{
    if (m_picture.isNull())
        return QSize();
    scale = qBound(1, scale, MaxScale);
    const QSize picture = m_picture.size() * scale;
    return QSize(picture.width() + stripWidth(picture.height()), picture.height());
}

QImage PicturePainter::image(int scale) const
{
    scale = qBound(1, scale, MaxScale);
    const QSize total = size(scale);
    if (total.isEmpty())
        return QImage();
    QImage out(total, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    paintAt(painter, scale);
    painter.end();
    return out;
}

void PicturePainter::paint(QPainter &painter, const QRectF &target) const
{
    // Laid out as the twice-enlarged picture, whose line and text sizes
    // suit a page, and scaled to the target.
    const int scale = 2;
    const QSize total = size(scale);
    if (total.isEmpty() || target.isEmpty())
        return;
    const qreal k = qMin(target.width() / total.width(), target.height() / total.height());
    painter.save();
    painter.translate(target.x() + (target.width() - total.width() * k) / 2,
                      target.y() + (target.height() - total.height() * k) / 2);
    painter.scale(k, k);
    paintAt(painter, scale);
    painter.restore();
}

QImage PicturePainter::withScale(const QImage &drawn) const
{
    const int strip = stripWidth(drawn.height());
    if (drawn.isNull() || strip == 0)
        return drawn;
    QImage out(drawn.width() + strip, drawn.height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, drawn);
    paintScale(painter, QRect(drawn.width(), 0, strip, drawn.height()));
    painter.end();
    return out;
}

void PicturePainter::paintAt(QPainter &painter, int scale) const
{
    const QSize picture = m_picture.size() * scale;
    painter.save();
    // Enlarged without smoothing: every picture pixel stays one flat square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // A squeezed picture is widened for the moment only, so that every
    // device gets the very pixels it would have got unsqueezed.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture)),
                      m_picture.format() == QImage::Format_Indexed8 ? m_picture.convertToFormat(QImage::Format_RGB32)
                                                                    : m_picture);
    painter.restore();
    paintShapes(painter, m_shapes, m_shapeColour, m_picture.size(), scale);
    paintNotes(painter, m_notes, m_shapeColour, m_picture.size(), scale);
    Alarms::paintLegend(painter, QRect(QPoint(0, 0), picture), pixelFont(labelPixelSize(picture.height())),
                        m_legendColours, m_legend);
    if (m_hasScale)
        paintScale(painter, QRect(picture.width(), 0, stripWidth(picture.height()), picture.height()));
}

void PicturePainter::paintShapes(QPainter &painter, const QVector<KeptShape> &shapes, const QColor &colour,
                                 const QSize &picture, int scale)
{
    if (shapes.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), QSizeF(picture * scale));
    // An opaque halo as wide again as the line keeps the outline apart from
    // any palette, also where the palette takes the shape's own colour.
    const QColor halo = ShapeOutline::opaqueHalo(ShapeOutline::haloFor(colour));
    const qreal width = qMax<qreal>(2.0, scale);
    const QFont font = pixelFont(qMax(11, labelPixelSize(int(area.height())) * 4 / 5), true);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(area.adjusted(-3, -3, 3, 3));
    painter.setBrush(Qt::NoBrush);
    for (const KeptShape &shape : shapes) {
        const QTransform toView = QTransform::fromScale(scale, scale);
        const QPainterPath path = ShapeOutline::path(shape.kind, shape.start, shape.end, toView);
        painter.setPen(QPen(halo, 2 * width + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(path);
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(path);
        // Names stay on the picture, as the viewer places them.
        const QPointF at = ShapeOutline::namePlace(shape.kind, shape.start, shape.end, toView, path.boundingRect(),
                                                   area, QFontMetricsF(font), shape.name);
        ShapeOutline::paintName(painter, shape.name, at, font, colour);
    }
    painter.restore();
}

void PicturePainter::paintNotes(QPainter &painter, const QVector<KeptNote> &notes, const QColor &shapeColour,
                                const QSize &picture, int scale)
{
    if (notes.isEmpty())
        return;
    // The size of the shapes' names and lines, so that notes grow with the picture as they do.
    const QRectF area(QPointF(0, 0), QSizeF(picture * scale));
    const QFont font = pixelFont(qMax(11, labelPixelSize(int(area.height())) * 4 / 5), true);
    const qreal width = qMax<qreal>(2.0, scale);
    const QColor colour = NoteOutline::colourFor(shapeColour);
    const QTransform toView = QTransform::fromScale(scale, scale);
    painter.save();
    painter.setClipRect(area);
    for (const KeptNote &note : notes)
        NoteOutline::paint(painter, NoteOutline::layout(note, toView, font, width, area), font, colour, width);
    painter.restore();
}

void PicturePainter::paintScale(QPainter &painter, const QRect &strip) const
{
    const int f = labelPixelSize(strip.height());
    const QFont font = pixelFont(f);
    const QFontMetricsF fm(font);
    const int top = strip.top() + 2 * f;
    const int bottom = strip.bottom() - f;
    if (bottom - top < 16)
        return;
    const QRect bar(strip.left() + f / 2, top, f, bottom - top);

    painter.save();
    painter.fillRect(strip, Qt::white);
    QImage bands(1, m_bar.size(), QImage::Format_RGB32);
    for (int i = 0; i < m_bar.size(); ++i)
        bands.setPixel(0, i, m_bar.at(i));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(QRectF(bar), bands);
    painter.setPen(QPen(TickColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(bar).adjusted(-0.5, -0.5, 0.5, 0.5));

    // As many labelled ticks as fit without crowding, on round values.
    const int fit = qMax(2, int(bar.height() / (fm.height() * 1.6)) + 1);
    const double span = m_top - m_bottom;
    QVector<double> values = roundTicks(qMin(m_top, m_bottom), qMax(m_top, m_bottom), fit);
    if (values.isEmpty() || span == 0.0)
        values = {m_top};
    painter.setFont(font);
    const qreal tick = f / 3;
    const qreal labelX = bar.right() + 1 + tick + f / 3;
    // Hottest first; where the temperatures crowd together on the bar (near
    // colours of no temperature) a label that would touch the one above is left out.
    qreal lastY = -1e9;
    for (auto it = values.crbegin(); it != values.crend(); ++it) {
        const double value = *it;
        const double at = span == 0.0 ? 0.0 : barPlace(value);
        if (std::isnan(at))
            continue;
        const qreal y = bar.top() + qreal(bar.height()) * at;
        if (qAbs(y - lastY) < fm.height())
            continue;
        lastY = y;
        painter.drawLine(QPointF(bar.right() + 1, y), QPointF(bar.right() + 1 + tick, y));
        const QRectF box(labelX, y - fm.height() / 2, strip.right() - labelX, fm.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label(value));
    }
    painter.drawText(QRectF(bar.left(), strip.top() + f / 3, strip.right() - bar.left(), fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_unitSign);
    painter.restore();
}
