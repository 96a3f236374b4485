/*
 * Turns the shapes kept for photos into CSV text and writes it to a file. write() builds the whole
 * table in memory through table(), which puts out one header and then calls appendRows() for each
 * photo. appendRows() hands the photo to Findings::evaluate() as a KeptPhoto and prints one line
 * per shape from the rows it gets back. measure() stands apart from that path and gives a single
 * shape's figures.
 */
#include "measurementcsv.h"

#include "atomicwrite.h"
#include "csvwriter.h"
#include "figures.h"
#include "findings.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

namespace MeasurementCsv {

// Rasterises the shape into spans clipped against the record's size, then evaluates them on the
// value array of the chosen unit, so Fahrenheit figures come from the decoded Fahrenheit values
// and are not converted here.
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

KeptPhoto Photo::kept() const
{
    // Photo carries no notes and no alignment, so these keep their defaults in the result.
    KeptPhoto k;
    k.ownParameters = ownParameters;
    k.parameters = parameters;
    k.ambientC = ambientC;
    k.conditions = conditions;
    k.shapes = shapes;
    return k;
}

void appendHeader(CsvWriter &csv)
{
    // The 15 names must stay in the order in which appendRows() adds its fields; a new column has
    // to go into both at the same place.
    for (const char *name : {"file", "name", "type", "high", "low", "avg", "pixels", "unit",
                             "emissivity", "reflected", "delta", "class", "comment",
                             "frsi", "risk"})
        csv.addField(QString::fromLatin1(name));
    csv.endRow();
}

void appendRows(CsvWriter &csv, const Photo &photo, const FindingCriteria &criteria)
{
    // Rows are matched to shapes by index below, which relies on one row per shape in the same
    // order.
    const QVector<Findings::Row> rows = Findings::evaluate(photo.data, photo.unit, photo.kept(), criteria);
    for (int i = 0; i < photo.shapes.size(); ++i) {
        const KeptShape &shape = photo.shapes.at(i);
        const Findings::Row &row = rows.at(i);
        const ShapeGeometry::Stats &stats = row.stats;
        csv.addField(photo.fileName);
        csv.addField(shape.name);
        csv.addField(ShapeGeometry::kindName(shape.kind));
        if (stats.count > 0) {
            csv.addNumber(stats.high, 1);
            csv.addNumber(stats.low, 1);
            csv.addNumber(stats.avg, 1);
        } else {
            // Three empty fields stand in for high, low and avg, so that the later columns keep
            // their places.
            csv.addEmpty();
            csv.addEmpty();
            csv.addEmpty();
        }
        csv.addNumber(stats.count, 0);
        csv.addField(unitCode(photo.unit));
        const double emissivity = row.parameters.emissivity;
        csv.addNumber(emissivity, Figures::decimals(Figures::Parameter::Emissivity, emissivity));
        // Converted first, because the number of decimals is chosen from the figure as printed: 20
        // °C counts as 68 in a Fahrenheit table.
        const double reflected = ThermalPicture::inUnit(row.parameters.reflectedC, photo.unit != 0);
        csv.addNumber(reflected, Figures::decimals(Figures::Parameter::Temperature, reflected));
        csv.addNumber(row.delta, FindingCriteria::DeltaDecimals);
        csv.addField(criteria.name(row.classIndex));
        csv.addField(shape.comment);
        csv.addNumber(row.lowestFactor, 2);
        csv.addField(BuildingPhysics::riskCode(row.risk));
        csv.endRow();
    }
}

QByteArray table(const QVector<Photo> &photos, const FindingCriteria &criteria)
{
    CsvWriter csv;
    appendHeader(csv);
    for (const Photo &photo : photos)
        appendRows(csv, photo, criteria);
    return csv.data();
}

bool write(const QVector<Photo> &photos, const QString &path, QString *error, const FindingCriteria &criteria)
{
    return AtomicWrite::writeFile(path, table(photos, criteria), error);
}

} // namespace MeasurementCsv
