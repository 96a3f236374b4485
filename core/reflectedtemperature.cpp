/*
 * Averages the temperatures under a shape after replacing the photo's emissivity and distance with
 * those of a black body at no distance.
 */
#include "reflectedtemperature.h"

#include "findings.h"
#include "imagefiledata.h"
#include "shapegeometry.h"

#include <cmath>

namespace ReflectedTemperature {

ObjectParameters readingParameters(const ObjectParameters &photo)
{
    ObjectParameters p = photo;
    // The other fields, window and reflected temperature among them, stay the photo's.
    p.emissivity = 1.0;
    p.distanceM = 0.0;
    return p;
}

double measuredC(const ImageFileData *data, const ObjectParameters &photo, const KeptShape &shape)
{
    const QVector<double> values = Findings::values(data, readingParameters(photo), 0);
    // This return comes before data is dereferenced for its width and height.
    if (values.isEmpty())
        return std::nan("");
    const QVector<ShapeGeometry::Span> spans
        = ShapeGeometry::spans(shape.kind, shape.start, shape.end, QSize(data->width, data->height));
    const ShapeGeometry::Stats stats = ShapeGeometry::measure(spans, values.constData(), data->width);
    return stats.count > 0 ? stats.avg : std::nan("");
}

} // namespace ReflectedTemperature
