/*
 * Works out which rectangle of the visual photo the thermal picture covers. coveredArea holds the
 * geometry, and the rounded variants and explicitRecord build on it; inForce first picks the
 * file's record or the kept alignment.
 */
#include "visualalignment.h"

#include "keptphoto.h"

#include <cmath>
#include <cstdlib>

namespace VisualAlignment {

QRect coveredPart(const PictureInPicture &pip, const QSize &thermal, const QSize &visual)
{
    const QRectF area = coveredArea(pip, thermal, visual);
    if (area.isEmpty())
        return QRect();
    return QRect(int(std::lround(area.left())), int(std::lround(area.top())), int(std::lround(area.width())),
                 int(std::lround(area.height())));
}

QRectF coveredArea(const PictureInPicture &pip, const QSize &thermal, const QSize &visual)
{
    if (thermal.isEmpty() || visual.isEmpty())
        return QRectF();
    const double aspect = double(thermal.height()) / thermal.width();
    const bool usable = pip.present && std::isfinite(pip.real2IR) && pip.real2IR > 0;
    double width = usable ? visual.width() / pip.real2IR : visual.width();
    double height = width * aspect;
    // Only the fallback is fitted to the height; a usable record may reach past the photo. Thermal
    // 320x240 in visual 1600x900 starts at 1600x1200 and shrinks to 1200x900, with left at 200.
    if (!usable && height > visual.height()) {
        height = visual.height();
        width = height / aspect;
    }
    const double left = (visual.width() - width) / 2 + (usable ? pip.offsetX : 0);
    const double top = (visual.height() - height) / 2 + (usable ? pip.offsetY : 0);
    return QRectF(left, top, width, height);
}

bool isGoodAlignment(double real2IR, int offsetX, int offsetY)
{
    return std::isfinite(real2IR) && real2IR >= MinReal2IR && real2IR <= MaxReal2IR && std::abs(offsetX) <= MaxOffset
        && std::abs(offsetY) <= MaxOffset;
}

PictureInPicture inForce(const PictureInPicture &file, const KeptPhoto &kept)
{
    if (!kept.ownAlignment)
        return file;
    PictureInPicture pip = file;
    // The file may have no record, and coveredArea ignores the ratio unless present is set.
    pip.present = true;
    pip.real2IR = kept.alignment.real2IR;
    pip.offsetX = kept.alignment.offsetX;
    pip.offsetY = kept.alignment.offsetY;
    return pip;
}

QRect alignedPart(const PictureInPicture &file, const KeptPhoto &kept, const QSize &thermal, const QSize &visual)
{
    return coveredPart(inForce(file, kept), thermal, visual);
}

PictureInPicture explicitRecord(const PictureInPicture &pip, const QSize &thermal, const QSize &visual)
{
    const QRectF area = coveredArea(pip, thermal, visual);
    if (area.isEmpty() || (pip.present && std::isfinite(pip.real2IR) && pip.real2IR > 0))
        return pip;
    PictureInPicture made = pip;
    made.present = true;
    // Inverts coveredArea's width: 1600 / 1200 = 1.333 leads back to 1200. The offsets are zero
    // because the fallback part is centred, and the empty check above keeps the divisor from being
    // zero.
    made.real2IR = visual.width() / area.width();
    made.offsetX = 0;
    made.offsetY = 0;
    return made;
}

} // namespace VisualAlignment
