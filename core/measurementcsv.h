#ifndef MEASUREMENTCSV_H
#define MEASUREMENTCSV_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include "keptshape.h"
#include "shapegeometry.h"

class CsvWriter;
struct ImageFileData;

// The kept shapes of photos as one CSV table: a header line
// file,name,type,high,low,avg,pixels,unit, then one line per shape with its
// temperatures to one decimal (full stop), the count of covered pixels and
// the unit C or F. A shape that covers no pixel has empty temperatures.
namespace MeasurementCsv {

// One photo's part of the table: its file name (without folder), its
// decoded record, the unit of the figures (0 Celsius, else Fahrenheit) and
// its kept shapes in the order they were drawn.
struct Photo
{
    QString fileName;
    const ImageFileData *data = nullptr;
    int unit = 0;
    QVector<KeptShape> shapes;
};

// What a kept shape measures on a record, in unit; count 0 when the record
// has no temperatures or the shape covers no pixel.
ShapeGeometry::Stats measure(const ImageFileData *data, int unit, const KeptShape &shape);

// "C" for unit 0, "F" for any other.
QString unitCode(int unit);

void appendHeader(CsvWriter &csv);
void appendRows(CsvWriter &csv, const Photo &photo);

// The whole table of photos, header first.
QByteArray table(const QVector<Photo> &photos);

// Writes table(photos) to path, atomically. False with a reason in error.
bool write(const QVector<Photo> &photos, const QString &path, QString *error = nullptr);

} // namespace MeasurementCsv

#endif // MEASUREMENTCSV_H
