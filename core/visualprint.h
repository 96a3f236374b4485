#ifndef VISUALPRINT_H
#define VISUALPRINT_H

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

#include "keptphoto.h"
#include "keptshape.h"

class QPainter;
class QRectF;
struct ImageFileData;

// The visual photo of a thermal photo as the reports print it: the part the
// thermal picture covers, decoded once at print resolution and kept
// JPEG-compressed until its page is painted (a survey of thousands of photos
// waits for its last one), drawn with the thermal picture's shapes and
// notes at the places they cover. Thermal picture pixel (x, y) maps to the
// covered part scaled to the thermal picture's size.
class VisualPrint
{
public:
    // The longest side the covered part is kept at, in pixels: about 150
    // pixels an inch at the 82 mm a report page prints it, sharp on paper,
    // and a page no more than half again as large as without it.
    static constexpr int MaxSide = 480;

    VisualPrint() = default;
    // The visual photo of a decoded record, aligned as kept for the photo (as
    // the camera recorded it when nothing is kept); null when the record has
    // none, or one that cannot be decoded or that the thermal picture misses.
    explicit VisualPrint(const ImageFileData *data, const KeptPhoto &kept = KeptPhoto());

    bool isNull() const { return m_kept.isEmpty(); }
    // The thermal picture's size, whose aspect the covered part has.
    QSize thermalSize() const { return m_thermal; }
    // The size the covered part is kept at.
    QSize keptSize() const { return m_size; }

    // The covered part decoded at most pixels large (its own size when not
    // given); null when it is null.
    QImage picture(const QSize &pixels = QSize()) const;

    // Draws the covered part over target (the painter's coordinates; target
    // has the thermal picture's aspect) and on it the shapes in colour and
    // the notes, as PicturePainter draws them on the thermal picture twice
    // enlarged.
    void paint(QPainter &painter, const QRectF &target, const QVector<KeptShape> &shapes,
               const QColor &colour, const QVector<KeptNote> &notes = QVector<KeptNote>()) const;

    // The part of data's visual picture (visual pixels) that its thermal
    // picture covers; the one place that says how the two are aligned.
    static QRect coveredPart(const ImageFileData *data, const QSize &visual, const KeptPhoto &kept = KeptPhoto());

private:
    QByteArray m_kept;   // JPEG
    QSize m_size;
    QSize m_thermal;
};

#endif // VISUALPRINT_H
