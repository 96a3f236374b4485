#include "temperaturecsv.h"

#include "atomicwrite.h"
#include "csvwriter.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

#include <QCoreApplication>

namespace TemperatureCsv {

QByteArray matrix(const ImageFileData *data, int unit)
{
    if (!ThermalPicture::hasTemperatures(data))
        return QByteArray();
    const int w = data->width;
    const int h = data->height;
    const double *values = unit == 0 ? data->celsius.constData() : data->fahrenheit.constData();

    // Formatted straight into one buffer sized for the longest possible
    // value, then cut to what was written: no per-value allocation.
    QByteArray out;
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
    const QByteArray bytes = matrix(data, unit);
    if (bytes.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("TemperatureCsv", "The photo has no temperatures.");
        return false;
    }
    return AtomicWrite::writeFile(path, bytes, error);
}

} // namespace TemperatureCsv
