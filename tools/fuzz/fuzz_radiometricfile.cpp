// Feeds arbitrary bytes through the radiometric JPEG reader's decode, from
// memory by RadiometricFile::loadBytes() (the code that load() runs on what
// it has read): once as a whole file, and once as an FFF block wrapped in a
// JPEG's FLIR segments, which reaches the block's directory and records far
// more often than random bytes before a JPEG's segments do. Every array a
// decode yields is then read, as the program's consumers do. The listing's
// check for a maker's closed thermal photo reads the same bytes.
#include "camerashapes.h"
#include "closedthermal.h"
#include "fffreader.h"
#include "radiometricfile.h"
#include "shapegeometry.h"
#include "visualalignment.h"

#include <QFileInfo>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SegmentData = 65000;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

double consume(const ImageFileData &d)
{
    const int n = d.width * d.height;
    check(n > 0 && d.samples.size() == n && d.celsius.size() == n && d.fahrenheit.size() == n
          && d.pixelColors.isEmpty() && d.radiometric.rawValues.size() == n);
    check(d.paletteColors.size() == 256 && d.radiometric.sampleCelsius.size() == 256);
    double sum = d.highTemp + d.lowTemp + d.centerTemp + d.emissivity;
    for (int i = 0; i < n; ++i) {
        const double c = d.celsius.at(i);
        // No temperature is NaN; anything else is a number.
        check(!std::isinf(c));
        sum += d.paletteColors.at(255 - uchar(d.samples.at(i))).red() + (std::isnan(c) ? 0 : c);
    }
    const RadiometricData &r = d.radiometric;
    sum += r.cameraModel.size() + r.visualPicture.size() + r.paletteName.size();
    // The camera's tools become shapes measured on the picture, as on opening.
    for (const KeptShape &shape : CameraShapes::of(r.cameraTools))
        sum += ShapeGeometry::spans(shape.kind, shape.start, shape.end, QSize(d.width, d.height)).size();
    const QRect part = VisualAlignment::coveredPart(r.pip, QSize(d.width, d.height), QSize(640, 480));
    sum += part.width() + part.height() + (r.hasGps ? r.latitude + r.longitude : 0);
    return sum;
}

void run(const QByteArray &bytes)
{
    RadiometricFile photo{QFileInfo(QStringLiteral("/nonexistent/fuzz.jpg")), true};
    if (photo.loadBytes(bytes)) {
        volatile double sink = consume(*photo.data());
        (void)sink;
    } else {
        check(photo.data()->samples.isEmpty());
    }
}

// The input as the FFF block of a JPEG: SOI, numbered FLIR segments, EOI.
QByteArray wrapped(const char *bytes, int count)
{
    const int segments = qMax(1, (count + SegmentData - 1) / SegmentData);
    QByteArray out("\xFF\xD8", 2);
    for (int i = 0; i < segments; ++i) {
        const int from = i * SegmentData;
        const int part = qMin(SegmentData, count - from);
        const int length = 2 + 8 + qMax(part, 0);
        out.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
        out.append("FLIR", 4).append('\0').append(char(1)).append(char(i)).append(char(segments - 1));
        if (part > 0)
            out.append(bytes + from, part);
    }
    out.append("\xFF\xD9", 2);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const int count = int(size);
    run(QByteArray::fromRawData(bytes, count));
    volatile bool closed = !ClosedThermal::maker(bytes, count).isEmpty();
    (void)closed;
    if (size >= 4 && std::memcmp(bytes, "FFF", 3) == 0)
        run(wrapped(bytes, count));
    return 0;
}
