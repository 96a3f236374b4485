#include "measurementcsv.h"

#include "atomicwrite.h"
#include "csvwriter.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

namespace MeasurementCsv {

ShapeGeometry::Stats measure(const ImageFileData *data, int unit, const KeptShape &shape)
{
    if (!ThermalPicture::hasTemperatures(data))
        return ShapeGeometry::Stats();
    const QSize picture(data->width, data->height);
    const QVector<ShapeGeometry::Span> spans = ShapeGeometry::spans(shape.kind, shape.start, shape.end, picture);
    const double *values = unit == 0 ? data->celsius.constData() : data->fahrenheit.constData();
    return ShapeGeometry::measure(spans, values, data->width);
}

QString unitCode(int unit)
{
    return unit == 0 ? QStringLiteral("C") : QStringLiteral("F");
}

void appendHeader(CsvWriter &csv)
{
    for (const char *name : {"file", "name", "type", "high", "low", "avg", "pixels", "unit"})
        csv.addField(QString::fromLatin1(name));
    csv.endRow();
}

void appendRows(CsvWriter &csv, const Photo &photo)
{
    for (const KeptShape &shape : photo.shapes) {
        const ShapeGeometry::Stats stats = measure(photo.data, photo.unit, shape);
        csv.addField(photo.fileName);
        csv.addField(shape.name);
        csv.addField(ShapeGeometry::kindName(shape.kind));
        if (stats.count > 0) {
            csv.addNumber(stats.high, 1);
            csv.addNumber(stats.low, 1);
            csv.addNumber(stats.avg, 1);
        } else {
            csv.addEmpty();
            csv.addEmpty();
            csv.addEmpty();
        }
        csv.addNumber(stats.count, 0);
        csv.addField(unitCode(photo.unit));
        csv.endRow();
    }
}

QByteArray table(const QVector<Photo> &photos)
{
    CsvWriter csv;
    appendHeader(csv);
    for (const Photo &photo : photos)
        appendRows(csv, photo);
    return csv.data();
}

bool write(const QVector<Photo> &photos, const QString &path, QString *error)
{
    return AtomicWrite::writeFile(path, table(photos), error);
}

} // namespace MeasurementCsv
