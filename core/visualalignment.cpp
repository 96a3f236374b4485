#include "visualalignment.h"

#include <cmath>

namespace VisualAlignment {

QRect coveredPart(const PictureInPicture &pip, const QSize &thermal, const QSize &visual)
{
    if (thermal.isEmpty() || visual.isEmpty())
        return QRect();
    const double aspect = double(thermal.height()) / thermal.width();
    const bool usable = pip.present && std::isfinite(pip.real2IR) && pip.real2IR > 0;
    double width = usable ? visual.width() / pip.real2IR : visual.width();
    double height = width * aspect;
    if (!usable && height > visual.height()) {
        height = visual.height();
        width = height / aspect;
    }
    const double left = (visual.width() - width) / 2 + (usable ? pip.offsetX : 0);
    const double top = (visual.height() - height) / 2 + (usable ? pip.offsetY : 0);
    return QRect(int(std::lround(left)), int(std::lround(top)), int(std::lround(width)), int(std::lround(height)));
}

} // namespace VisualAlignment
