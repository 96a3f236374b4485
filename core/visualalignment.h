#ifndef VISUALALIGNMENT_H
#define VISUALALIGNMENT_H

#include <QRect>
#include <QSize>

#include "radiometricdata.h"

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

} // namespace VisualAlignment

#endif // VISUALALIGNMENT_H
