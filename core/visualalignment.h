#ifndef VISUALALIGNMENT_H
#define VISUALALIGNMENT_H

#include <QRect>
#include <QRectF>
#include <QSize>

#include "radiometricdata.h"

struct KeptPhoto;

// Where the thermal picture lies in the visual photo taken beside it.
// The camera's picture-in-picture record gives the visual photo's width over
// the width the thermal picture covers (Real2IR) and how far that part is
// moved from the visual photo's centre, in visual pixels; the part has the
// thermal picture's aspect. Without a usable record the thermal picture
// covers the largest centre part of the visual photo in its own aspect.
namespace VisualAlignment {

// The covered part in visual pixels, its corner and size each rounded to the nearest pixel;
// it may reach past the visual photo's edges when the camera says so. An
// empty rectangle when either size is empty.
QRect coveredPart(const PictureInPicture &pip, const QSize &thermal, const QSize &visual);
// The same unrounded, for drawing.
QRectF coveredArea(const PictureInPicture &pip, const QSize &thermal, const QSize &visual);

// The bounds of an alignment the user sets: the ratio as the camera's
// record allows it, the offsets within a few visual photos' widths.
constexpr double MinReal2IR = 0.1;
constexpr double MaxReal2IR = 100.0;
constexpr int MaxOffset = 100000;
bool isGoodAlignment(double real2IR, int offsetX, int offsetY);

// The record in force for a photo: the file's, or the alignment kept for it
// with the file's crop.
PictureInPicture inForce(const PictureInPicture &file, const KeptPhoto &kept);
// The covered part under the alignment in force, in visual pixels, rounded
// as coveredPart: where the thermal picture lies in the visual photo.
QRect alignedPart(const PictureInPicture &file, const KeptPhoto &kept, const QSize &thermal, const QSize &visual);
// A present record covering the same part as pip does: a photo without a
// usable record gets the ratio and offsets of its centre part, so the user
// moves and scales from where the picture is.
PictureInPicture explicitRecord(const PictureInPicture &pip, const QSize &thermal, const QSize &visual);

} // namespace VisualAlignment

#endif // VISUALALIGNMENT_H
