// Feeds arbitrary bytes through ImageFile::load(): as files of both accepted
// sizes (padded with zeros or cut) and of the input's own size, then reads
// every array that a load yields, as the program's consumers do. A short
// input is also laid over a generated photo (its picture header, then its
// palette and trailer), which reaches the decoding far more often than
// random bytes of a whole file do.
#include "imagefile.h"
#include "photogen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int ShortSize = 230995;
constexpr int LongSize = 231013;
constexpr int HeaderBytes = 64;
constexpr int TailOffset = ShortSize - 538;   // the palette, with w x h = 76800
constexpr size_t OverlayMax = HeaderBytes + 538 + 18;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

double consume(const ImageFileData &d)
{
    double sum = d.unitFlag + d.highTemp + d.lowTemp + d.highSample + d.lowSample + d.centerTemp
            + d.emissivity + d.modelCode + d.spot1X + d.spot1Y + d.spot2X + d.spot2Y + d.spot3X
            + d.spot3Y + d.width + d.height + d.unitText.size();
    for (const QByteArray *bytes : {&d.raw, &d.rawSamples, &d.rawPalette, &d.samples, &d.palette})
        for (char c : *bytes)
            sum += uchar(c);
    for (const QVector<QColor> *colors : {&d.pixelColors, &d.paletteColors})
        for (const QColor &c : *colors)
            sum += c.red() + c.green() + c.blue() + c.alpha();
    for (const QVector<double> *values : {&d.celsius, &d.fahrenheit}) {
        for (double v : *values) {
            check(std::isfinite(v));
            sum += v;
        }
    }
    // The arrays agree with each other and with the picture size.
    const int n = d.samples.size();
    check(n == 0 || qint64(d.width) * d.height == n);
    check(d.celsius.size() == n && d.fahrenheit.size() == n && d.pixelColors.size() == n);
    check(d.rawPalette.size() == 512 && d.palette.size() == 512 && d.paletteColors.size() == 256);
    return sum;
}

void run(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();

    ImageFile photo{QFileInfo(path)};
    if (photo.load()) {
        volatile double sink = consume(*photo.data());
        (void)sink;
        check(photo.load());
        photo.setUnit(1);
        check(photo.data()->unitText.size() == 1);
    } else {
        check(photo.data()->samples.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Memory-backed where there is such a folder: the files are rewritten for every input.
    static QTemporaryDir *dir = new QTemporaryDir(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/pyrelle-fuzz-XXXXXX") : QString());
    static const QString path = dir->filePath(QStringLiteral("fuzz.bmp"));

    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    for (int target : {ShortSize, LongSize}) {
        // A short input padded to either size decodes alike; one of them is enough.
        if (target == LongSize && size <= size_t(ShortSize))
            continue;
        QByteArray sized = input.left(target);
        sized.append(QByteArray(target - sized.size(), '\0'));
        run(path, sized);
    }
    if (size != size_t(ShortSize) && size != size_t(LongSize))
        run(path, input);

    if (size <= OverlayMax) {
        static const QByteArray base = [] {
            PhotoGen::PhotoSpec recipe;
            recipe.longSize = true;
            return PhotoGen::photoBytes(recipe);
        }();
        QByteArray photo = base;
        photo.replace(0, qMin(int(size), HeaderBytes), input.left(HeaderBytes));
        if (int(size) > HeaderBytes)
            photo.replace(TailOffset, int(size) - HeaderBytes, input.mid(HeaderBytes));
        // The last input bit picks the accepted size.
        if (size == 0 || !(data[size - 1] & 1))
            photo.truncate(ShortSize);
        run(path, photo);
    }
    return 0;
}
