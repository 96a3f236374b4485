// Feeds arbitrary bytes through the photo reader's decode, from memory by
// ImageFile::loadBytes() (the code that load() runs on what it has read): as
// files of both accepted sizes (padded with zeros or cut) and of the input's
// own size, then reads every array that a decode yields, as the program's
// consumers do. A short
// input is also laid over a generated photo (its picture header, then its
// palette and trailer), which reaches the decoding far more often than
// random bytes of a whole file do.
#include "imagefile.h"
#include "photogen.h"

#include <QFileInfo>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    // The file and its stored samples are copies of the input: their ends
    // are enough. What the decode made is read whole.
    for (const QByteArray *bytes : {&d.raw, &d.rawSamples})
        sum += bytes->isEmpty() ? 0 : uchar(bytes->front()) + uchar(bytes->back());
    for (const QByteArray *bytes : {&d.rawPalette, &d.samples, &d.palette})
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

void run(const QByteArray &bytes)
{
    // Each photo hands its arrays on to the next one's decode when it goes,
    // as released photos do in the program.
    ImageFile photo{QFileInfo(QStringLiteral("/nonexistent/fuzz.bmp")), true};
    if (photo.loadBytes(bytes)) {
        volatile double sink = consume(*photo.data());
        (void)sink;
        check(photo.loadBytes(QByteArray()));
        photo.setUnit(1);
        check(photo.data()->unitText.size() == 1);
    } else {
        check(photo.data()->samples.isEmpty());
    }
}

// The photo-sized buffers are made once and rewritten for every input:
// under ASan every fresh allocation of this size is a new mapping, and its
// page faults used to cost more than the decode itself.
QByteArray &buffer(int which)
{
    static QByteArray buffers[2];
    return buffers[which];
}

// bytes, cut or padded with zeros to size, in buffer which.
const QByteArray &sizedCopy(int which, const char *bytes, int count, int size)
{
    QByteArray &out = buffer(which);
    out.resize(size);
    const int kept = qMin(count, size);
    if (kept > 0)
        std::memcpy(out.data(), bytes, size_t(kept));
    if (size > kept)
        std::memset(out.data() + kept, 0, size_t(size - kept));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const int count = int(size);
    for (int target : {ShortSize, LongSize}) {
        // A short input padded to either size decodes alike; one of them is enough.
        if (target == LongSize && size <= size_t(ShortSize))
            continue;
        run(sizedCopy(0, bytes, count, target));
    }
    if (size != size_t(ShortSize) && size != size_t(LongSize))
        run(QByteArray::fromRawData(bytes, count));

    if (size <= OverlayMax) {
        static const QByteArray base = [] {
            PhotoGen::PhotoSpec recipe;
            recipe.longSize = true;
            return PhotoGen::photoBytes(recipe);
        }();
        // The last input bit picks the accepted size.
        const int length = size == 0 || !(data[size - 1] & 1) ? ShortSize : LongSize;
        QByteArray &photo = buffer(1);
        sizedCopy(1, base.constData(), base.size(), length);
        std::memcpy(photo.data(), bytes, size_t(qMin(count, HeaderBytes)));
        const int tail = qMin(count - HeaderBytes, length - TailOffset);
        if (tail > 0)
            std::memcpy(photo.data() + TailOffset, bytes + HeaderBytes, size_t(tail));
        run(photo);
    }
    return 0;
}
