/*
 * Turns a photo's temperatures into CSV text in memory and, for write, hands the finished bytes to
 * the atomic file writer. The overloads without parameters fill in the camera's own and forward to
 * the others, so both ways share one path.
 */
#include "temperaturecsv.h"

#include "atomicwrite.h"
#include "csvwriter.h"
#include "findings.h"
#include "objectcorrection.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

#include <QCoreApplication>

namespace TemperatureCsv {

QByteArray matrix(const ImageFileData *data, int unit)
{
    return matrix(data, unit, ObjectCorrection::cameraParameters(data));
}

QByteArray matrix(const ImageFileData *data, int unit, const ObjectParameters &parameters)
{
    if (!ThermalPicture::hasTemperatures(data))
        return QByteArray();
    const int w = data->width;
    const int h = data->height;
    // One value per pixel, row after row, already corrected and in the chosen unit.
    const QVector<double> corrected = Findings::values(data, parameters, unit);
    const double *values = corrected.constData();

    // Formatted straight into one buffer sized for the longest possible
    // value, then cut to what was written: no per-value allocation.
    QByteArray out;
    // Each value takes one separator: a row of 3 has 2 commas and 1 newline, hence the + 1. The
    // loop writes through a bare pointer with no bounds check, so this size must stay an upper
    // limit.
    out.resize(int(qint64(w) * h * (CsvWriter::MaxNumberLength + 1)));
    char *p = out.data();
    for (int y = 0; y < h; ++y) {
        const double *row = values + qint64(y) * w;
        for (int x = 0; x < w; ++x) {
            if (x > 0)
                *p++ = ',';
            p = CsvWriter::formatNumber(p, row[x], 2);
        }
        *p++ = '\n';
    }
    out.resize(int(p - out.constData()));
    return out;
}

bool write(const ImageFileData *data, int unit, const QString &path, QString *error)
{
    return write(data, unit, ObjectCorrection::cameraParameters(data), path, error);
}

bool write(const ImageFileData *data, int unit, const ObjectParameters &parameters, const QString &path,
           QString *error)
{
    const QByteArray bytes = matrix(data, unit, parameters);
    // Tested before the writer is called, so a photo without temperatures leaves path untouched.
    if (bytes.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("TemperatureCsv", "The photo has no temperatures.");
        return false;
    }
    return AtomicWrite::writeFile(path, bytes, error);
}

} // namespace TemperatureCsv
