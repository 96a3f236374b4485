#ifndef MEASUREMENTCSV_H
#define MEASUREMENTCSV_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include "findingcriteria.h"
#include "keptphoto.h"
#include "keptshape.h"
#include "shapegeometry.h"

class CsvWriter;
struct ImageFileData;

// The kept shapes of photos as one CSV table: a header line
// file,name,type,high,low,avg,pixels,unit,emissivity,reflected,delta,class,comment,
// then one line per shape with its temperatures to one decimal (full stop),
// the count of covered pixels with a temperature, the unit C or F, the
// object parameters in force (emissivity with at least two decimals,
// reflected temperature in the unit with at least one: more where the
// value has them, as Figures writes them), ΔT in the unit's steps and its
// class as printed (empty without ΔT), and the comment; then the lowest
// temperature factor f_Rsi of the shape (two decimals, empty without the
// photo's indoor and outdoor temperatures) and its risk: "condensation" at
// or below the dew point of the indoor air, else "mould" at or below its
// mould temperature, else empty. A shape without temperatures has empty ones.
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
    // The photo's own object parameters and ambient, as kept.
    bool ownParameters = false;
    ObjectParameters parameters{};
    double ambientC = std::nan("");
    Conditions conditions{};

    KeptPhoto kept() const;
};

// What a kept shape measures on a record, in unit; count 0 when the record
// has no temperatures or the shape covers no pixel.
ShapeGeometry::Stats measure(const ImageFileData *data, int unit, const KeptShape &shape);

// "C" for unit 0, "F" for any other.
QString unitCode(int unit);

void appendHeader(CsvWriter &csv);
void appendRows(CsvWriter &csv, const Photo &photo, const FindingCriteria &criteria = FindingCriteria());

// The whole table of photos, header first.
QByteArray table(const QVector<Photo> &photos, const FindingCriteria &criteria = FindingCriteria());

// Writes table(photos) to path, atomically. False with a reason in error.
bool write(const QVector<Photo> &photos, const QString &path, QString *error = nullptr,
           const FindingCriteria &criteria = FindingCriteria());

} // namespace MeasurementCsv

#endif // MEASUREMENTCSV_H
