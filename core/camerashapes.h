#ifndef CAMERASHAPES_H
#define CAMERASHAPES_H

#include <QVector>

#include "keptphoto.h"
#include "keptshape.h"
#include "radiometricdata.h"

// The measurement tools set on the camera as measurement shapes of the
// program's own kinds, so that a photo opens with what the camera showed.
// Each takes the camera's label, or else a name as the camera gives one:
// "Sp1", "Bx1", "El1", "Li1", numbered by kind in the camera's order.
namespace CameraShapes {

// In the camera's order; tools that make no shape (a box of no size) are
// left out. A box covers its width x height pixels from its corner; an
// ellipse becomes the circle round its centre through the nearer end of its
// half axes, which lies wholly inside it. Positions are raw pixels, which
// are picture pixels; ShapeStore::onPicture() drops what misses the picture.
QVector<KeptShape> of(const QVector<CameraTool> &tools);

// The shapes a photo opens with: those kept for it, or the camera's while
// the store holds no record of it (kept.stored false).
QVector<KeptShape> shapesOf(const KeptPhoto &kept, const RadiometricData &photo);

} // namespace CameraShapes

#endif // CAMERASHAPES_H
