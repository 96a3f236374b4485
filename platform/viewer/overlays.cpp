/*
 * Marks isotherm pixels and the hottest and coldest spots over a picture. isothermMask() turns
 * values into one byte per pixel, and paintIsotherm() copies the picture with the marked pixels
 * recoloured, so mask and picture must have the same pixel count. The spot markers and the text
 * plate go through a painter instead, and the painter's state is put back afterwards. Only a
 * spot's centre passes through toView; its ring and label keep their size at any zoom.
 */
#include "overlays.h"

#include "degreestext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace Overlays {

// The mask has count bytes even when values is null, all of them 0 then; a negative count gives an
// empty mask.
QByteArray isothermMask(const double *values, int count, const ThermalStats::Isotherm &isotherm)
{
    QByteArray mask(qMax(0, count), '\0');
    if (!values)
        return mask;
    char *m = mask.data();
    for (int i = 0; i < count; ++i)
        m[i] = isotherm.matches(values[i]) ? 1 : 0;
    return mask;
}

void paintIsotherm(QImage &out, const QImage &picture, const QByteArray &mask, const QColor &colour)
{
    // A mask of another size cannot be matched to the rows, so the picture goes out unmarked. The
    // product is taken in 64 bits so that it cannot overflow int.
    if (picture.isNull() || mask.size() != qint64(picture.width()) * picture.height()) {
        out = picture;
        return;
    }
    if (out.size() != picture.size() || out.format() != QImage::Format_RGB32)
        out = QImage(picture.size(), QImage::Format_RGB32);
    // The loop below reads each pixel as one QRgb, so a picture in another format is converted
    // first.
    const QImage source = picture.format() == QImage::Format_RGB32
        ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const QRgb mark = colour.rgb();
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        const char *m = mask.constData() + qint64(y) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = m[x] ? mark : src[x];
    }
}

namespace {

void paintSpot(QPainter &painter, const QPointF &c, const QColor &colour, const QString &text,
               const QFont &font, const QRectF &bounds)
{
    // A ring with a cross hair, dark-edged so it shows on any colour.
    QPainterPath mark;
    mark.addEllipse(c, 7, 7);
    mark.moveTo(c - QPointF(11, 0));
    mark.lineTo(c - QPointF(3, 0));
    mark.moveTo(c + QPointF(3, 0));
    mark.lineTo(c + QPointF(11, 0));
    mark.moveTo(c - QPointF(0, 11));
    mark.lineTo(c - QPointF(0, 3));
    mark.moveTo(c + QPointF(0, 3));
    mark.lineTo(c + QPointF(0, 11));
    painter.setBrush(Qt::NoBrush);
    // The dark stroke is 2 wider than the coloured one laid over it, which leaves an edge of 1 on
    // either side.
    painter.setPen(QPen(QColor(0, 0, 0, 190), 4));
    painter.drawPath(mark);
    painter.setPen(QPen(colour, 2));
    painter.drawPath(mark);

    const QFontMetricsF fm(font);
    const qreal width = fm.horizontalAdvance(text);
    QPointF at = c + QPointF(10, 14 + fm.ascent());
    // The label starts right of the mark and below it, and flips where it would cross the bounds.
    // With the mark at x 290, a text 80 wide and a right bound of 320, 300 + 80 passes 318, so the
    // text starts at 200.
    if (at.x() + width > bounds.right() - 2)
        at.setX(c.x() - 10 - width);
    if (at.y() + fm.descent() > bounds.bottom() - 2)
        at.setY(c.y() - 14 - fm.descent());
    const QRectF plate(at.x() - 3, at.y() - fm.ascent() - 1, width + 6, fm.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(plate, 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(at, text);
}

} // namespace

QString spotText(const QString &letter, double value, const QString &unit, const QString &region)
{
    return letter + QLatin1Char(' ') + DegreesText::of(value, unit) + QStringLiteral(" · ") + region;
}

void paintSpots(QPainter &painter, const QTransform &toView, const ThermalStats::HotCold &spots,
                const QString &unit, const QString &region, const QFont &font, const QRectF &bounds)
{
    if (!spots.valid)
        return;
    // The half pixel puts the mark on the middle of the pixel's square instead of its top left
    // corner.
    const auto centre = [&](const QPoint &p) { return toView.map(QPointF(p) + QPointF(0.5, 0.5)); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintSpot(painter, centre(spots.cold), QColor(90, 200, 255),
              spotText(QStringLiteral("L"), spots.low, unit, region), font, bounds);
    paintSpot(painter, centre(spots.hot), QColor(255, 90, 70),
              spotText(QStringLiteral("H"), spots.high, unit, region), font, bounds);
    painter.restore();
}

void paintTextPlate(QPainter &painter, const QRect &area, const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) + 16;
    const QRect plate(area.right() - 6 - width, area.y() + 6, width, metrics.height() + 8);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(plate, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace Overlays
