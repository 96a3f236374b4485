#include "imageviewer.h"

#include "circle.h"
#include "dot.h"
#include "iimagefile.h"
#include "imagefiledata.h"
#include "line.h"
#include "picturepainter.h"
#include "rectangle.h"
#include "selparam.h"
#include "thermalpicture.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>
#include <cstring>

namespace {

const QColor Background(58, 58, 60);
// A BMP picture beyond this many pixels is not decoded: its header is bad.
constexpr qint64 MaxBmpPixels = 4096 * 4096;
constexpr int LabelPixelSize = 13;

// floor(a / b) for b > 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The source index that target index i samples when `source` pixels are
// stretched over `target` pixels: the one under the target pixel's centre.
int sourceIndex(int i, int source, int target)
{
    return int(floorDiv((2 * qint64(i) + 1) * source, 2 * qint64(target)));
}

// Through the paint engine's own stroker, much faster than strokePath();
// square caps and mitre joins keep it on the engine's fast path for lines.
void stroke(QPainter &painter, const QPainterPath &path, const QPen &pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A dark halo, or a light one round very dark colours, so that shapes and
// names stay readable on any part of a thermal picture.
QColor haloFor(const QColor &colour)
{
    return colour.lightness() < 70 ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 170);
}

// The halo colour at full opacity, for text drawn several times over.
QColor opaqueHalo(const QColor &halo)
{
    return halo.lightness() > 128 ? QColor(245, 245, 245) : QColor(25, 25, 25);
}

} // namespace

ImageViewer::ImageViewer(QWidget *parent)
    : QFrame(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);   // paintEvent covers every pixel
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
}

ImageViewer::~ImageViewer() = default;

IImageFile *ImageViewer::imageFile() const
{
    return m_fileObject ? m_file : nullptr;
}

const ImageFileData *ImageViewer::fileData() const
{
    return m_fileObject ? m_file->data() : nullptr;
}

void ImageViewer::setImageFile(IImageFile *file)
{
    dropAllShapes();
    if (m_fileObject)
        disconnect(m_fileObject, SIGNAL(updateUnit(int)), this, SLOT(slotFileUnitChanged(int)));
    m_file = file;
    m_fileObject = file ? file->object() : nullptr;
    if (m_fileObject)
        connect(m_fileObject, SIGNAL(updateUnit(int)), this, SLOT(slotFileUnitChanged(int)));
    m_minV = ThermalPicture::FullMin;
    m_maxV = ThermalPicture::FullMax;
    m_cursorPixel = QPoint(-1, -1);
    rebuildPicture();
    update();
    emit fileUpdated(file);
    restoreShapes();
}

void ImageViewer::rebuildPicture()
{
    const ImageFileData *data = fileData();
    m_thermal = ThermalPicture::hasTemperatures(data);
    if (ThermalPicture::hasSamples(data)) {
        // The file's own colours are kept: the plate returns to them often.
        m_filePicture = ThermalPicture::render(data, ThermalPicture::FullMin, ThermalPicture::FullMax);
        m_picture = m_minV == ThermalPicture::FullMin && m_maxV == ThermalPicture::FullMax
            ? m_filePicture : ThermalPicture::render(data, m_minV, m_maxV);
        m_scaledValid = false;
        return;
    }
    m_filePicture = QImage();
    m_picture = QImage();
    m_scaledValid = false;
    if (!data)
        return;
    // Without samples the camera's own BMP picture is all there is to show.
    QImageReader reader(m_file->fileInfo().absoluteFilePath());
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() <= MaxBmpPixels)
        m_picture = reader.read().convertToFormat(QImage::Format_RGB32);
}

void ImageViewer::setTool(int tool)
{
    if (tool < ToolSelect || tool > ToolCircle)
        return;
    cancelDrag();
    m_tool = tool;
    updateCursorShape(mapFromGlobal(QCursor::pos()));
}

void ImageViewer::setRange(int minV, int maxV)
{
    minV = qBound(0, minV, 255);
    maxV = qBound(0, maxV, 255);
    if (maxV > minV)
        qSwap(minV, maxV);
    if (minV == m_minV && maxV == m_maxV)
        return;
    m_minV = minV;
    m_maxV = maxV;
    const ImageFileData *data = fileData();
    if (ThermalPicture::hasSamples(data)) {
        const bool full = m_minV == ThermalPicture::FullMin && m_maxV == ThermalPicture::FullMax;
        m_picture = QImage();   // unshare the re-map buffer, so that it is reused
        if (!full || m_filePicture.isNull())
            ThermalPicture::renderInto(m_remapped, data, m_minV, m_maxV);
        m_picture = full && !m_filePicture.isNull() ? m_filePicture : m_remapped;
        m_scaledValid = false;
        update();
    }
}

void ImageViewer::removeAllShapes()
{
    dropAllShapes();
    keepShapes();
}

void ImageViewer::setShapeColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_shapeColor = color;
    update();
}

bool ImageViewer::selectShape(QObject *shape)
{
    for (::Shape *s : qAsConst(m_shapes)) {
        if (s == shape) {
            m_selected = s;
            update();
            return true;
        }
    }
    return false;
}

void ImageViewer::removeSelectedShape()
{
    removeShape(m_selected);
    keepShapes();
}

QList<QObject *> ImageViewer::shapes() const
{
    QList<QObject *> list;
    for (::Shape *s : m_shapes)
        list.append(s);
    return list;
}

QObject *ImageViewer::selectedShapeObject() const
{
    return m_selected;
}

QPixmap ImageViewer::snapshot()
{
    if (m_picture.isNull()) {
        m_snapshot = QPixmap();
        return m_snapshot;
    }
    // Drawn at twice the photo's size whatever the widget's size, so that a
    // report gets the same picture whether or not the viewer is on screen.
    const int scale = m_picture.width() <= 2048 && m_picture.height() <= 2048 ? 2 : 1;
    QImage out;
    scalePicture(out, m_picture.size() * scale);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter, QTransform::fromScale(scale, scale), false);
    painter.end();
    // A report shows what the colours mean: the scale of the range on show.
    const IImageFile *file = imageFile();
    const PicturePainter scaleOf(fileData(), file ? file->unit() : 0, m_minV, m_maxV);
    m_snapshot = QPixmap::fromImage(scaleOf.withScale(out));
    return m_snapshot;
}

// --- Geometry ---

QRect ImageViewer::pictureRect() const
{
    if (m_picture.isNull())
        return QRect();
    const QRect area = contentsRect();
    const QSize size = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return QRect();
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

QTransform ImageViewer::toWidget() const
{
    const QRect r = pictureRect();
    if (r.isEmpty())
        return QTransform();
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(qreal(r.width()) / m_picture.width(), qreal(r.height()) / m_picture.height());
    return t;
}

QPoint ImageViewer::pixelAt(const QPoint &widgetPos) const
{
    // The widget pixel whose centre falls in a picture pixel shows it; exact
    // integer arithmetic, the same as the drawing's.
    const QRect r = pictureRect();
    if (r.isEmpty())
        return QPoint(-1, -1);
    return QPoint(sourceIndex(widgetPos.x() - r.x(), m_picture.width(), r.width()),
                  sourceIndex(widgetPos.y() - r.y(), m_picture.height(), r.height()));
}

QPoint ImageViewer::widgetPoint(const QPoint &pixel) const
{
    const QRect r = pictureRect();
    if (r.isEmpty())
        return QPoint();
    const double sx = double(r.width()) / m_picture.width();
    const double sy = double(r.height()) / m_picture.height();
    return QPoint(r.x() + int(std::floor((pixel.x() + 0.5) * sx)),
                  r.y() + int(std::floor((pixel.y() + 0.5) * sy)));
}

bool ImageViewer::insidePicture(const QPoint &pixel) const
{
    return QRect(QPoint(0, 0), m_picture.size()).contains(pixel);
}

// --- Temperatures and shapes ---

const double *ImageViewer::temperatures() const
{
    const ImageFileData *data = fileData();
    if (!m_thermal || !data)
        return nullptr;
    const int unit = m_file->unit();
    return unit == 0 || unit == -1 ? data->celsius.constData() : data->fahrenheit.constData();
}

QString ImageViewer::unitText() const
{
    const ImageFileData *data = fileData();
    if (data && !data->unitText.isEmpty())
        return data->unitText;
    const int unit = m_fileObject ? m_file->unit() : 0;
    return unit == 0 || unit == -1 ? QStringLiteral("℃") : QStringLiteral("℉");
}

void ImageViewer::reportCursor(const QPoint &pixel)
{
    const double *values = temperatures();
    if (!values || !insidePicture(pixel))
        return;
    m_cursorPixel = pixel;
    emit cursorInfo(pixel, values[qint64(pixel.y()) * m_picture.width() + pixel.x()], unitText());
}

::Shape *ImageViewer::shapeAt(const QPoint &widgetPos) const
{
    // An outline under the cursor wins over the inside of a larger shape, so
    // that a dot in a rectangle can still be picked; then the topmost wins.
    const QTransform t = toWidget();
    ::Shape *best = nullptr;
    int bestRank = 0;
    for (int i = m_shapes.size() - 1; i >= 0; --i) {
        const int rank = m_shapes.at(i)->hit(widgetPos, t);
        if (rank > bestRank) {
            best = m_shapes.at(i);
            bestRank = rank;
        }
    }
    return best;
}

::Shape *ImageViewer::createShape(const QPoint &pixel) const
{
    switch (m_tool) {
    case ToolDot:
        return new Dot(pixel, const_cast<ImageViewer *>(this));
    case ToolLine:
        return new Line(pixel, const_cast<ImageViewer *>(this));
    case ToolRectangle:
        return new Rectangle(pixel, const_cast<ImageViewer *>(this));
    case ToolCircle:
        return new Circle(pixel, const_cast<ImageViewer *>(this));
    default:
        return nullptr;
    }
}

void ImageViewer::addShape(::Shape *shape)
{
    m_shapes.append(shape);
    m_selected = shape;
    connect(shape, &::Shape::nameChanged, this, QOverload<>::of(&QWidget::update));
    measureAndReport(shape);
}

void ImageViewer::measureAndReport(::Shape *shape)
{
    if (const double *values = temperatures())
        shape->measure(values, m_picture.size());
    update();
    emit shapeParamUpdate(shape, shape->param());
}

void ImageViewer::removeShape(::Shape *shape)
{
    if (!shape || !m_shapes.contains(shape))
        return;
    if (shape == m_active) {
        m_active = nullptr;
        m_drag = Drag::None;
    }
    if (shape == m_selected) {
        m_selected = nullptr;
        if (m_drag == Drag::Moving)
            m_drag = Drag::None;
    }
    m_shapes.removeOne(shape);
    // The main window reads the record until it hears of the removal.
    emit removedShape(shape);
    delete shape;
    update();
}

void ImageViewer::dropAllShapes()
{
    cancelDrag();
    while (!m_shapes.isEmpty())
        removeShape(m_shapes.first());
    m_drag = Drag::None;
}

void ImageViewer::cancelDrag()
{
    // A move broken off stays where it got to.
    if (m_drag == Drag::Moving)
        keepShapes();
    if (m_drag == Drag::Drawing && m_active) {
        ::Shape *active = m_active;
        m_active = nullptr;
        if (m_shapes.contains(active))
            removeShape(active);
        else
            delete active;
    }
    m_active = nullptr;
    m_drag = Drag::None;
}

void ImageViewer::finishDrag(const QPoint &pixel)
{
    if (m_drag == Drag::Moving) {
        moveSelected(pixel);
        m_drag = Drag::None;
        return;
    }
    if (m_drag != Drag::Drawing || !m_active)
        return;
    // A drag keeps its end in reach of the picture, so that a shape can be
    // partly outside it but not lost far away.
    const QSize size = m_picture.size();
    const QPoint end(qBound(-size.width(), pixel.x(), 2 * size.width() - 1),
                     qBound(-size.height(), pixel.y(), 2 * size.height() - 1));
    if (end != m_dragPixel || !m_shapes.contains(m_active)) {
        m_dragPixel = end;
        m_active->setEnd(end);
        if (m_shapes.contains(m_active))
            measureAndReport(m_active);
        else if (end != m_active->start())
            addShape(m_active);
    }
}

void ImageViewer::moveSelected(const QPoint &pixel)
{
    if (!m_selected)
        return;
    const QPoint delta = coveringMove(m_selected, pixel.x() - m_dragPixel.x(), pixel.y() - m_dragPixel.y());
    if (delta.isNull())
        return;
    m_selected->moveBy(delta);
    m_dragPixel += delta;
    measureAndReport(m_selected);
}

QPoint ImageViewer::coveringMove(const ::Shape *shape, int dx, int dy) const
{
    // The bounds touching the picture first; then, since a circle's bounds
    // can touch it with no pixel inside, the covered pixels decide: each
    // step is given up only as far as needed, along one axis if that will do.
    const QRect b = shape->pixelBounds();
    const QSize size = m_picture.size();
    dx = qBound(-b.right(), dx, size.width() - 1 - b.left());
    dy = qBound(-b.bottom(), dy, size.height() - 1 - b.top());
    const auto covers = [&](int x, int y) {
        return !ShapeGeometry::spans(shape->kind(), shape->start() + QPoint(x, y),
                                     shape->end() + QPoint(x, y), size).isEmpty();
    };
    if (covers(dx, dy))
        return QPoint(dx, dy);
    const auto towardZero = [](int v) { return v > 0 ? v - 1 : v + 1; };
    for (int x = dx, y = dy; x != 0 || y != 0;) {
        if (x != 0) {
            x = towardZero(x);
            if (covers(x, dy))
                return QPoint(x, dy);
        }
        if (y != 0) {
            y = towardZero(y);
            if (covers(dx, y))
                return QPoint(dx, y);
        }
        if (covers(x, y))
            return QPoint(x, y);
    }
    return QPoint();   // where it is, it covers a pixel
}

void ImageViewer::restoreShapes()
{
    // In their old order, each reported as drawn, with the name it had.
    const QVector<KeptShape> kept = m_keeper.open(m_thermal ? m_file : nullptr, m_picture.size());
    for (const KeptShape &k : kept) {
        if (::Shape *shape = ShapeKeeper::create(k, this))
            addShape(shape);
    }
}

void ImageViewer::slotFileUnitChanged(int unit)
{
    if (!fileData())
        return;
    // Records change in place; the main window re-reads them on updateUnit.
    if (const double *values = temperatures()) {
        for (::Shape *s : qAsConst(m_shapes))
            s->measure(values, m_picture.size());
    }
    update();
    if (insidePicture(m_cursorPixel))
        reportCursor(m_cursorPixel);
    emit updateUnit(unit);
}

// --- Events ---

void ImageViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag != Drag::None) {
        QFrame::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pixel = pixelAt(event->pos());
    if (m_tool == ToolSelect) {
        // A click beside every shape keeps the selection, so the table's
        // current row, the eraser and Remove still mean the same shape.
        ::Shape *hit = shapeAt(event->pos());
        if (hit) {
            m_selected = hit;
            update();
            emit selectedShape(hit);
            m_drag = Drag::Moving;
            m_dragPixel = pixel;
        }
        updateCursorShape(event->pos());
        return;
    }
    if (!m_thermal || !insidePicture(pixel))
        return;
    ::Shape *shape = createShape(pixel);
    if (!shape)
        return;
    if (m_tool == ToolDot) {
        addShape(shape);
        keepShapes();
        return;
    }
    m_active = shape;
    m_drag = Drag::Drawing;
    m_dragPixel = pixel;
}

void ImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelAt(event->pos());
    if (m_thermal && insidePicture(pixel)) {
        if (pixel != m_cursorPixel)
            reportCursor(pixel);
    } else {
        m_cursorPixel = QPoint(-1, -1);
    }
    if (m_drag == Drag::Drawing)
        finishDrag(pixel);
    else if (m_drag == Drag::Moving)
        moveSelected(pixel);
    updateCursorShape(event->pos());
}

void ImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const QPoint pixel = pixelAt(event->pos());
    finishDrag(pixel);
    if (m_drag == Drag::Drawing) {
        // Released where it started: a shape of no extent is not kept.
        if (m_active && !m_shapes.contains(m_active))
            delete m_active;
        m_active = nullptr;
    }
    m_drag = Drag::None;
    keepShapes();
    updateCursorShape(event->pos());
}

void ImageViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        removeSelectedShape();
        break;
    case Qt::Key_Escape:
        cancelDrag();
        break;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ImageViewer::leaveEvent(QEvent *event)
{
    m_cursorPixel = QPoint(-1, -1);
    QFrame::leaveEvent(event);
}

void ImageViewer::updateCursorShape(const QPoint &widgetPos)
{
    Qt::CursorShape wanted = Qt::ArrowCursor;
    if (m_drag == Drag::Moving)
        wanted = Qt::ClosedHandCursor;
    else if (m_tool == ToolSelect)
        wanted = shapeAt(widgetPos) ? Qt::OpenHandCursor : Qt::ArrowCursor;
    else if (m_thermal && insidePicture(pixelAt(widgetPos)))
        wanted = Qt::CrossCursor;
    if (cursor().shape() != wanted)
        setCursor(wanted);
}

// --- Painting ---

void ImageViewer::scalePicture(QImage &out, const QSize &size) const
{
    // Nearest neighbour by the same rule as pixelAt(), so that every thermal
    // pixel is a crisp block and the read-out names the pixel the eye sees.
    // The buffer is reused while the size stays, sparing fresh pages per frame.
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    if (out.isNull() || m_picture.isNull())
        return;
    const QImage source = m_picture.format() == QImage::Format_RGB32
        ? m_picture : m_picture.convertToFormat(QImage::Format_RGB32);
    QVector<int> columns(size.width());
    for (int i = 0; i < size.width(); ++i)
        columns[i] = sourceIndex(i, source.width(), size.width());
    const int *column = columns.constData();
    int lastRow = -1;
    for (int j = 0; j < size.height(); ++j) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(j));
        const int row = sourceIndex(j, source.height(), size.height());
        if (row == lastRow) {   // a repeated row is a copy of the one above
            memcpy(line, out.constScanLine(j - 1), size_t(size.width()) * sizeof(QRgb));
            continue;
        }
        lastRow = row;
        const QRgb *src = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        for (int i = 0; i < size.width(); ++i)
            line[i] = src[column[i]];
    }
}

void ImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = pictureRect();
    // Only the margins need the background: the picture covers the rest.
    for (const QRect &margin : QRegion(rect()).subtracted(r))
        painter.fillRect(margin, Background);
    if (frameWidth() > 0)
        drawFrame(&painter);
    if (r.isEmpty())
        return;
    if (!m_scaledValid || m_scaled.size() != r.size()) {
        scalePicture(m_scaled, r.size());
        m_scaledValid = true;
    }
    painter.drawImage(r.topLeft(), m_scaled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(contentsRect());
    paintOverlay(painter, toWidget(), true);
}

void ImageViewer::paintOverlay(QPainter &painter, const QTransform &toView, bool marking) const
{
    if (m_thermal)
        paintMarkers(painter, toView);
    for (const ::Shape *s : m_shapes)
        paintShape(painter, s, toView, marking && s == m_selected);
}

void ImageViewer::paintMarkers(QPainter &painter, const QTransform &toView) const
{
    const ImageFileData *data = fileData();
    if (!data)
        return;
    const QPoint markers[] = {{data->spot1X, data->spot1Y}, {data->spot2X, data->spot2Y},
                              {data->spot3X, data->spot3Y}};
    for (const QPoint &m : markers) {
        if (!insidePicture(m))
            continue;
        const QPointF c = toView.map(::Shape::centreOf(m));
        QPainterPath cross;
        cross.moveTo(c - QPointF(5, 0));
        cross.lineTo(c + QPointF(5, 0));
        cross.moveTo(c - QPointF(0, 5));
        cross.lineTo(c + QPointF(0, 5));
        stroke(painter, cross, QPen(QColor(0, 0, 0, 160), 4, Qt::SolidLine, Qt::SquareCap));
        stroke(painter, cross, QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap));
    }
}

void ImageViewer::paintShape(QPainter &painter, const ::Shape *shape, const QTransform &toView,
                             bool selected) const
{
    const QColor colour = m_shapeColor;
    const QColor halo = haloFor(colour);
    const QPainterPath path = shape->outline(toView);
    // Two view pixels wide on the picture's pixel edges: a rectangle stays
    // crisp. The selected shape is drawn bolder and gets grips.
    // What lies off the picture measures nothing, so it is not drawn either;
    // the few pixels of slack keep an outline on the picture's edge whole.
    painter.save();
    const QRectF picture = toView.mapRect(QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
    painter.setClipRect(picture.adjusted(-3, -3, 3, 3), Qt::IntersectClip);
    stroke(painter, path, QPen(halo, selected ? 5 : 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    stroke(painter, path, QPen(colour, selected ? 3 : 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.restore();

    if (selected) {
        // Square grips at the shape's key points mark the selection.
        painter.setPen(QPen(QColor(20, 20, 20), 1));
        painter.setBrush(Qt::white);
        for (const QPointF &h : shape->handles(toView))
            painter.drawRect(QRectF(h - QPointF(3.5, 3.5), QSizeF(7, 7)));
        painter.setBrush(Qt::NoBrush);
    }

    const QString name = shape->name();
    if (name.isEmpty())
        return;
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(LabelPixelSize);
    const QFontMetricsF metrics(font);
    // A label that would leave the picture goes to the other side of its
    // shape, and is kept on the picture in any case.
    const QRectF area = toView.mapRect(QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
    const QPointF centre = path.boundingRect().center();
    const qreal width = metrics.horizontalAdvance(name);
    QPointF at = shape->labelAnchor(toView);
    if (at.x() + width > area.right() - 2)
        at.setX(2 * centre.x() - at.x() - width);
    if (at.y() - metrics.ascent() < area.top() + 2)
        at.setY(2 * centre.y() - at.y() + metrics.ascent());
    at.setX(qMax(area.left() + 2, qMin(at.x(), area.right() - width - 2)));
    at.setY(qMax(area.top() + metrics.ascent() + 2, qMin(at.y(), area.bottom() - metrics.descent() - 2)));
    // The halo is the name drawn around itself: glyphs come from the font
    // cache, far cheaper than stroking their outlines.
    // A soft plate under the name lifts it off a busy picture.
    const QRectF plate(at.x() - 3, at.y() - metrics.ascent() - 1, width + 6,
                       metrics.ascent() + metrics.descent() + 2);
    QColor plateColour = opaqueHalo(halo);
    plateColour.setAlpha(150);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plateColour);
    painter.drawRoundedRect(plate, 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.setPen(opaqueHalo(halo));
    for (const QPointF &d : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0),
                             QPointF(1, 0), QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)})
        painter.drawText(at + d, name);
    painter.setPen(colour);
    painter.drawText(at, name);
}
