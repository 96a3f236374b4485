#ifndef VISUALCOMPOSER_H
#define VISUALCOMPOSER_H

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include "radiometricdata.h"

// Composes the views of a photo with its visual photo: the thermal colour
// picture alone, the aligned visual photo, the two blended, the thermal
// picture inset into the visual one, or the visual photo's edges over the
// thermal picture. Every view is a picture of the thermal picture's size,
// pixel for pixel over the thermal pixels, so that whatever is drawn or
// read on it keeps its place. The visual photo is decoded once, at the
// resolution the thermal picture needs, and its aligned picture and edge
// map are kept until the alignment changes.
class VisualComposer
{
public:
    enum View { Thermal, Visual, Blend, PictureInPicture, Edges };
    static constexpr int ViewCount = 5;
    static constexpr int DefaultBlendShare = 50;   // percent thermal

    // The name of a view on the command line and in the settings: "thermal",
    // "visual", "blend", "pip", "edges".
    static QString viewName(View view);
    // False for any other name.
    static bool viewFromName(const QString &name, View *view);

    // The photo: its visual photo as stored (JPEG or PNG; may be empty), the
    // camera's record and the thermal picture's size. Only the picture's
    // header is read here.
    void setPhoto(const QByteArray &visualBytes, const ::PictureInPicture &file, const QSize &thermal);
    void clear() { setPhoto(QByteArray(), ::PictureInPicture(), QSize()); }
    // The record in force: the file's, or one the user set.
    void setAlignment(const ::PictureInPicture &pip);
    ::PictureInPicture alignment() const { return m_pip; }

    // True when the photo has a visual photo that can be decoded.
    bool hasVisual() const { return !m_visualSize.isEmpty(); }
    bool canShow(View view) const { return view == Thermal || hasVisual(); }
    QSize visualSize() const { return m_visualSize; }
    QSize thermalSize() const { return m_thermal; }

    // The aligned visual photo at the thermal picture's size, black where
    // the visual photo does not reach; null without one.
    QImage aligned();
    // The outlines of the aligned visual photo, thin (one pixel), 255 on an
    // edge, 0 elsewhere (Grayscale8); null without a visual photo.
    QImage edges();
    // Where the thermal picture shows in the picture-in-picture view, in
    // thermal pixels: the camera's crop when it lies in the picture, else
    // the centre half.
    QRect insetRect() const;

    // The view of thermal (the thermal colour picture of thermalSize(), as
    // shown: any range, any isotherm). blendShare is the thermal share in
    // percent, 0 to 100. Thermal, or any view without a visual photo, gives
    // thermal itself.
    QImage compose(const QImage &thermal, View view, int blendShare = DefaultBlendShare);

    // The thermal share of a blend, pixel by pixel: share percent of thermal
    // and the rest of visual, each channel within one level of the exact mix.
    static QImage blend(const QImage &thermal, const QImage &visual, int share);
    // Thin edges (Sobel, the strongest along the gradient) of a picture.
    static QImage edgeMap(const QImage &picture);

private:
    void decode();

    QByteArray m_bytes;
    ::PictureInPicture m_pip;
    QSize m_thermal;
    QSize m_visualSize;       // the visual photo's own size; empty without one
    QImage m_decoded;         // the visual photo, decoded at a reduced size where that suffices
    QImage m_reduced;         // m_decoded shrunk to the thermal picture's scale, when that is smaller
    bool m_decodeTried = false;
    QImage m_aligned;
    QImage m_edges;
    QVector<QPoint> m_edgePixels;   // the pixels of m_edges on an outline
};

#endif // VISUALCOMPOSER_H
