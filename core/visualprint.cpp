#include "visualprint.h"

#include "imagefiledata.h"
#include "picturepainter.h"
#include "printpicture.h"
#include "visualalignment.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace {

// Kept at a quality that printing cannot tell from the camera's own.
constexpr int KeptQuality = 90;

} // namespace

VisualPrint::VisualPrint(const ImageFileData *data, const KeptPhoto &keptPhoto)
{
    if (!data || data->radiometric.visualPicture.isEmpty() || data->width <= 0 || data->height <= 0)
        return;
    QByteArray bytes = data->radiometric.visualPicture;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QSize visual = reader.size();
    // A damaged header could ask for any size; a picture of another kind is not a camera's.
    if ((format != "jpeg" && format != "png") || !visual.isValid()
        || qint64(visual.width()) * visual.height() > PrintPicture::MaxPixels)
        return;
    const QRect covered = coveredPart(data, visual, keptPhoto);
    const QRect inside = covered & QRect(QPoint(0, 0), visual);
    if (covered.isEmpty() || inside.isEmpty())
        return;

    // Never enlarged: the page scales what is kept.
    const QSize keep = covered.width() > MaxSide || covered.height() > MaxSide
                           ? covered.size().scaled(MaxSide, MaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                           : covered.size();
    const double fx = double(keep.width()) / covered.width();
    const double fy = double(keep.height()) / covered.height();
    const QRect place(int(std::lround((inside.x() - covered.x()) * fx)), int(std::lround((inside.y() - covered.y()) * fy)),
                      qMax(1, int(std::lround(inside.width() * fx))), qMax(1, int(std::lround(inside.height() * fy))));
    // Only the covered part is decoded, shrunk while decoding where the reader can.
    reader.setClipRect(inside);
    reader.setScaledSize(place.size());
    const QImage part = reader.read();
    if (part.isNull())
        return;

    // What the camera's photo does not reach of the covered part stays white, as the page.
    QImage out = part;
    if (place != QRect(QPoint(0, 0), keep) || part.size() != keep) {
        out = QImage(keep, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(place, part);
    }

    QBuffer kept(&m_kept);
    kept.open(QIODevice::WriteOnly);
    QImageWriter writer(&kept, "jpeg");
    writer.setQuality(KeptQuality);
    if (!writer.write(out)) {
        m_kept.clear();
        return;
    }
    m_size = keep;
    m_thermal = QSize(data->width, data->height);
}

QImage VisualPrint::picture(const QSize &pixels) const
{
    if (isNull())
        return QImage();
    QByteArray bytes = m_kept;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // A thumbnail is decoded small straight away.
    if (pixels.isValid() && (pixels.width() < m_size.width() || pixels.height() < m_size.height()))
        reader.setScaledSize(m_size.scaled(pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

void VisualPrint::paint(QPainter &painter, const QRectF &target, const QVector<KeptShape> &shapes,
                        const QColor &colour, const QVector<KeptNote> &notes) const
{
    if (isNull() || target.isEmpty())
        return;
    const QImage image = picture();
    if (image.isNull())
        return;
    painter.save();
    // Without the lossless hint the PDF writer keeps the photo as a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image);
    // The shapes as on the thermal picture twice enlarged, that layout stretched over target.
    const QSize layout = m_thermal * 2;
    painter.translate(target.topLeft());
    painter.scale(target.width() / layout.width(), target.height() / layout.height());
    PicturePainter::paintShapes(painter, shapes, colour, m_thermal, 2);
    // The customer reads the visual photo: the inspector's notes belong there too.
    PicturePainter::paintNotes(painter, notes, colour, m_thermal, 2);
    painter.restore();
}

QRect VisualPrint::coveredPart(const ImageFileData *data, const QSize &visual, const KeptPhoto &kept)
{
    return VisualAlignment::alignedPart(data->radiometric.pip, kept, QSize(data->width, data->height), visual);
}
