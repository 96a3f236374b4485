/*
 * Measures each kept shape of a photo and judges it. evaluate() works in two passes: the first
 * measures the shapes under the parameters in force for each and keeps their highest Celsius
 * values, the second takes the differences, since the reference shape may stand anywhere in the
 * list. Parameters fall through from the shape to the photo to the camera. Row i belongs to shape
 * i, with or without temperatures.
 */
#include "findings.h"

#include "imagefiledata.h"
#include "objectcorrection.h"
#include "thermalpicture.h"

#include <QList>
#include <QPair>

namespace Findings {

ObjectParameters photoParameters(const ImageFileData *data, const KeptPhoto &photo)
{
    return photo.ownParameters ? photo.parameters : ObjectCorrection::cameraParameters(data);
}

ObjectParameters shapeParameters(const ImageFileData *data, const KeptPhoto &photo, const KeptShape &shape)
{
    return shape.ownParameters ? shape.parameters : photoParameters(data, photo);
}

QVector<double> values(const ImageFileData *data, const ObjectParameters &parameters, int unit)
{
    if (!ThermalPicture::hasTemperatures(data))
        return {};
    // The record's own arrays stand for the camera's parameters, so equal parameters return them
    // without a new correction.
    if (parameters == ObjectCorrection::cameraParameters(data))
        return unit == 0 ? data->celsius : data->fahrenheit;
    QVector<double> v = ObjectCorrection::celsius(data, parameters);
    // The correction gives Celsius: 20 becomes 68, and a NaN pixel stays NaN.
    if (unit != 0) {
        for (double &t : v)
            t = t * 1.8 + 32;
    }
    return v;
}

int referenceIndex(const KeptPhoto &photo)
{
    // If more than one shape is marked, the first one counts.
    for (int i = 0; i < photo.shapes.size(); ++i) {
        if (photo.shapes.at(i).reference)
            return i;
    }
    return -1;
}

QVector<Row> evaluate(const ImageFileData *data, int unit, const KeptPhoto &photo,
                      const FindingCriteria &criteria)
{
    const int n = photo.shapes.size();
    // Default rows keep the indices in step with the shapes; their ΔT is NaN and their class -1.
    if (!ThermalPicture::hasTemperatures(data))
        return QVector<Row>(n);
    QVector<Row> rows;
    rows.reserve(n);
    const QSize picture(data->width, data->height);
    // Most shapes share the photo's parameters: each set is computed once.
    QList<QPair<QPair<ObjectParameters, int>, QVector<double>>> cache;
    auto valuesFor = [&](const ObjectParameters &p, int u) -> QVector<double> {
        for (const auto &entry : cache) {
            if (entry.first.first == p && entry.first.second == u)
                return entry.second;
        }
        cache.append(qMakePair(qMakePair(p, u), values(data, p, u)));
        return cache.last().second;
    };

    // ΔT is taken in Celsius, 1.8 times as many steps in ℉; the figures
    // shown are measured on the unit's own values.
    QVector<double> highC(n, std::nan(""));
    for (int i = 0; i < n; ++i) {
        const KeptShape &shape = photo.shapes.at(i);
        Row row;
        row.parameters = shapeParameters(data, photo, shape);
        const QVector<ShapeGeometry::Span> spans = ShapeGeometry::spans(shape.kind, shape.start, shape.end, picture);
        const QVector<double> inCelsius = valuesFor(row.parameters, 0);
        const ShapeGeometry::Stats celsius = ShapeGeometry::measure(spans, inCelsius.constData(), data->width);
        if (unit == 0) {
            row.stats = celsius;
        } else {
            const QVector<double> inUnit = valuesFor(row.parameters, 1);
            row.stats = ShapeGeometry::measure(spans, inUnit.constData(), data->width);
        }
        if (celsius.count > 0) {
            highC[i] = celsius.high;
            // f_Rsi rises with the surface temperature: the lowest is the coldest pixel's.
            row.lowestFactor = BuildingPhysics::temperatureFactor(celsius.low, photo.conditions);
            row.risk = BuildingPhysics::riskAt(celsius.low, photo.conditions);
        }
        rows.append(row);
    }

    const int reference = referenceIndex(photo);
    // A reference shape without a temperature makes the base NaN, so no shape gets a ΔT; the
    // ambient is not used in its place.
    const double base = reference >= 0 ? highC.at(reference) : photo.ambientC;
    Row *out = rows.data();
    for (int i = 0; i < n; ++i) {
        Row &row = out[i];
        if (i == reference || std::isnan(highC.at(i)) || std::isnan(base))
            continue;
        // A shape at 25.0 against a base of 21.0 has deltaK 4.0. In ℉ delta is 7.2, which meets
        // the built-in bound 4 × 1.8, so both units give class 2.
        row.deltaK = highC.at(i) - base;
        row.delta = unit == 0 ? row.deltaK : row.deltaK * 1.8;
        row.classIndex = criteria.classOf(row.delta, unit);
    }
    return rows;
}

} // namespace Findings
