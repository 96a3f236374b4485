/*
 * Runs the exiftool command-line program on a photo and turns its output into tag objects, raw
 * sensor values and camera constants. Both readers go through one function that starts the process
 * and returns its standard output, which is then parsed as JSON or decoded as 16-bit pixels. The
 * constants are picked from a tag object that the caller has already read. Failures come back as
 * empty results, so callers must check for them.
 */
#include "exiftool.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QtEndian>

namespace ExifTool {

QString program()
{
    // Searches PATH; the string is empty when the program is not found.
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

QByteArray run(const QStringList &args)
{
    QProcess p;
    p.start(program(), args);
    // The wait, limited to 60 seconds, also fails if the process never started, so a missing
    // program ends here too.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

QJsonObject tags(const QString &path, const QStringList &options)
{
    // -n gives plain numbers instead of formatted text, which the conversion to double relies on.
    const QJsonArray all = QJsonDocument::fromJson(run(QStringList{"-j", "-n"} + options + QStringList{path})).array();
    return all.size() == 1 ? all.first().toObject() : QJsonObject();
}

QVector<quint16> rawThermalImage(const QString &path, int width, int height, bool bigEndian)
{
    const QByteArray image = run({"-b", "-RawThermalImage", path});
    const int n = width * height;
    QVector<quint16> values(n);
    if (image.startsWith("\x89PNG")) {
        // A 16-bit PNG is big-endian by definition; little-endian cameras
        // store theirs swapped all the same.
        const QImage decoded = QImage::fromData(image, "PNG");
        if (decoded.format() != QImage::Format_Grayscale16 || decoded.size() != QSize(width, height))
            return {};
        for (int y = 0; y < height; ++y) {
            // Rows are fetched one by one because QImage pads scan lines to 32 bits. Pixels are in
            // host order, so a swapped 0x3412 becomes 0x1234.
            const quint16 *line = reinterpret_cast<const quint16 *>(decoded.constScanLine(y));
            for (int x = 0; x < width; ++x)
                values[y * width + x] = bigEndian ? line[x] : quint16((line[x] >> 8) | (line[x] << 8));
        }
        return values;
    }
    // Plain values, with a TIFF header before them as some versions add.
    if (image.size() < n * 2)
        return {};
    // Counts back from the end, so a header of any length is skipped: 16 bytes for a 2 x 2 image
    // start at byte 8.
    const uchar *at = reinterpret_cast<const uchar *>(image.constData()) + image.size() - n * 2;
    for (int i = 0; i < n; ++i)
        values[i] = bigEndian ? qFromBigEndian<quint16>(at + 2 * i) : qFromLittleEndian<quint16>(at + 2 * i);
    return values;
}

CameraConstants constants(const QJsonObject &tags)
{
    // ExifTool quotes some small numbers in its JSON.
    const auto number = [&tags](const char *name) { return tags.value(QLatin1String(name)).toVariant().toDouble(); };
    // A tag that is absent reads as 0, not as an error.
    CameraConstants c;
    c.emissivity = number("Emissivity");
    c.distanceM = number("ObjectDistance");
    c.reflectedC = number("ReflectedApparentTemperature");
    c.atmosphericC = number("AtmosphericTemperature");
    c.windowC = number("IRWindowTemperature");
    c.windowTransmission = number("IRWindowTransmission");
    c.humidity = number("RelativeHumidity") * 100;   // a fraction with -n
    c.planckR1 = number("PlanckR1");
    c.planckR2 = number("PlanckR2");
    c.planckB = number("PlanckB");
    c.planckF = number("PlanckF");
    c.planckO = number("PlanckO");
    c.alpha1 = number("AtmosphericTransAlpha1");
    c.alpha2 = number("AtmosphericTransAlpha2");
    c.beta1 = number("AtmosphericTransBeta1");
    c.beta2 = number("AtmosphericTransBeta2");
    c.atmosphericX = number("AtmosphericTransX");
    return c;
}

} // namespace ExifTool
