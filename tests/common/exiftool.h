#ifndef EXIFTOOL_H
#define EXIFTOOL_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "cameraconstants.h"

// ExifTool, the tests' independent reader of the files the generator and
// the program write.
namespace ExifTool {

// The installed exiftool; empty when there is none.
QString program();
// Its standard output for these arguments; empty when it failed.
QByteArray run(const QStringList &args);
// The tags of one file, as numbers (-j -n) with any further options.
QJsonObject tags(const QString &path, const QStringList &options = QStringList());
// The raw thermal image of a radiometric JPEG, row-major; empty when it
// is not width x height 16-bit values. bigEndian: the values' byte order
// in the file, which ExifTool does not tell.
QVector<quint16> rawThermalImage(const QString &path, int width, int height, bool bigEndian);
// The camera's calibration and conditions from tags().
CameraConstants constants(const QJsonObject &tags);

} // namespace ExifTool

#endif // EXIFTOOL_H
