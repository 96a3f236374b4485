#ifndef TEMPERATURECSV_H
#define TEMPERATURECSV_H

#include <QByteArray>
#include <QString>

struct ImageFileData;
struct ObjectParameters;

// The temperature matrix of a photo as CSV: one line per picture row, top
// row first, one value per pixel left to right, the pixel's temperature in
// the chosen unit with two decimals and a full stop; no header, lines end
// with "\n". A pixel without temperature under the object parameters
// gives an empty field.
namespace TemperatureCsv {

// The matrix of a decoded record; unit 0 Celsius, any other Fahrenheit;
// under the camera's parameters, or the given ones.
// Empty when the record holds no temperatures.
QByteArray matrix(const ImageFileData *data, int unit);
QByteArray matrix(const ImageFileData *data, int unit, const ObjectParameters &parameters);

// Writes the matrix to path, atomically. False with a reason in error when
// the record has no temperatures or the file cannot be written.
bool write(const ImageFileData *data, int unit, const QString &path, QString *error = nullptr);
bool write(const ImageFileData *data, int unit, const ObjectParameters &parameters, const QString &path,
           QString *error = nullptr);

} // namespace TemperatureCsv

#endif // TEMPERATURECSV_H
