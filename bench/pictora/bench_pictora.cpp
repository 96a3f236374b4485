// Speed and memory of the photo reader, each against the simplest fast code
// that does the same work, measured in the same run.
#include "closedthermal.h"
#include "fffreader.h"
#include "imagefile.h"
#include "photogen.h"
#include "photometadata.h"
#include "pictora.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"
#include "processmemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SampleCount = 76800;
constexpr int ScanPhotos = 10000;
constexpr int ScanFolders = 20;

QString photoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        PhotoGen::PhotoSpec recipe;
        recipe.modelCode = 1;
        const QString p = dir.filePath(QStringLiteral("photo.bmp"));
        PhotoGen::writePhoto(p, recipe);
        return p;
    }();
    return path;
}

// 10,000 photo-sized files in 20 nested folders, made once and reused. A
// scan reads no content, so the files hold only the picture header and are
// sparse after it, which keeps 2.3 GB off the disk.
QString scanTree()
{
    const QString root = QStringLiteral("/tmp/pyrelle-bench-scan-%1").arg(ScanPhotos);
    const QString done = root + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return root;
    QDir(root).removeRecursively();
    const QByteArray header = PhotoGen::photoBytes(PhotoGen::PhotoSpec()).left(4096);
    for (int i = 0; i < ScanPhotos; ++i) {
        const QString folder = PhotoGen::nestedFolder(i % ScanFolders);
        QDir().mkpath(root + QLatin1Char('/') + folder);
        QFile f(root + QLatin1Char('/') + folder + QStringLiteral("/IMG_%1.bmp").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(header) != header.size() || !f.resize(PhotoGen::ShortSize))
            qFatal("cannot write the scan tree under %s", qPrintable(root));
    }
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

void BM_Load(benchmark::State &state)
{
    const QFileInfo info(photoPath());
    for (auto _ : state) {
        ImageFile photo(info);
        if (!photo.load())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(photo.data()->celsius.constData());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The yardstick: read the file, then one lookup-table pass that writes every
// per-sample array. Like BM_Load, which decodes into the buffers the previous
// photo gave up, it reads and writes into buffers sized once, so that both
// sides meet memory already touched and neither pays the allocator's page
// faults.
void BM_LoadYardstick(benchmark::State &state)
{
    const QString path = photoPath();
    QByteArray raw(PhotoGen::LongSize + 1, Qt::Uninitialized);
    QByteArray samples(SampleCount, Qt::Uninitialized);
    QVector<double> celsius(SampleCount), fahrenheit(SampleCount);
    QVector<QColor> colors(SampleCount);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        if (file.read(raw.data(), raw.size()) < 153657 + SampleCount + 512 + 7)
            state.SkipWithError("short read");
        const uchar *bytes = reinterpret_cast<const uchar *>(raw.constData());
        const uchar *stored = bytes + 153657;
        const uchar *palette = stored + SampleCount;
        const uchar *trailer = palette + 512;
        const double hi = qFromLittleEndian<qint16>(trailer + 1), lo = qFromLittleEndian<qint16>(trailer + 3);
        const double hs = trailer[5], ls = trailer[6];
        double c[256], f[256];
        QColor col[256];
        for (int v = 0; v < 256; ++v) {
            c[v] = (lo + (hi - lo) * (v - ls) / (hs - ls)) / 10;
            f[v] = c[v] * 1.8 + 32;
            const quint16 e = qFromLittleEndian<quint16>(palette + 2 * v);
            col[v] = QColor((e >> 11) * 8, ((e >> 5) & 63) * 4, (e & 31) * 8);
        }
        uchar *s = reinterpret_cast<uchar *>(samples.data());
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                s[y * 320 + x] = stored[(319 - x) * 240 + y];
        double *cOut = celsius.data();
        double *fOut = fahrenheit.data();
        QColor *colOut = colors.data();
        for (int i = 0; i < SampleCount; ++i) {
            cOut[i] = c[s[i]];
            fOut[i] = f[s[i]];
            colOut[i] = col[s[i]];
        }
        benchmark::DoNotOptimize(celsius.constData());
        benchmark::DoNotOptimize(fahrenheit.constData());
        benchmark::DoNotOptimize(colors.constData());
    }
}
BENCHMARK(BM_LoadYardstick)->Unit(benchmark::kMicrosecond);

void BM_Scan(benchmark::State &state)
{
    const QString root = scanTree();
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pictora = std::make_unique<Pictora>();
        state.ResumeTiming();
        pictora->setFolder(root, false);
        found = pictora->files().size();
        state.PauseTiming();
        pictora.reset();
        state.ResumeTiming();
    }
    state.counters["photos"] = found;
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

struct PosixEntry
{
    long long birth;   // nanoseconds since the epoch
    std::string path;
};

bool bmpSuffix(const char *name)
{
    const size_t n = std::strlen(name);
    return n > 4 && strcasecmp(name + n - 4, ".bmp") == 0;
}

void posixWalk(const std::string &folder, std::vector<PosixEntry> &out)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::string path = folder + '/' + e->d_name;
        struct statx st;
        if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_BTIME | STATX_CTIME, &st) != 0)
            continue;
        if (S_ISDIR(st.stx_mode)) {
            posixWalk(path, out);
        } else if (S_ISREG(st.stx_mode) && bmpSuffix(e->d_name)) {
            const statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
            out.push_back({t.tv_sec * 1000000000LL + t.tv_nsec, std::move(path)});
        }
    }
    closedir(dir);
}

// The yardstick: readdir + statx + sort by birth time, newest first.
void BM_ScanPosix(benchmark::State &state)
{
    const std::string root = scanTree().toStdString();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<PosixEntry> entries;
        posixWalk(root, entries);
        std::sort(entries.begin(), entries.end(),
                  [](const PosixEntry &a, const PosixEntry &b) { return b.birth < a.birth; });
        found = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["photos"] = double(found);
}
BENCHMARK(BM_ScanPosix)->Unit(benchmark::kMillisecond);

size_t heapInUse()
{
    // Small blocks come from the heap arena, large ones are mapped on their own.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Heap bytes held by one ImageFile, before and after decoding. Each gets its
// own QFileInfo with its metadata cached, as the objects of a scan do.
void BM_Memory(benchmark::State &state)
{
    const QString path = photoPath();
    constexpr int Count = 200;
    double undecoded = 0, decoded = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<ImageFile>> photos;
        photos.reserve(Count);
        const size_t before = heapInUse();
        for (int i = 0; i < Count; ++i) {
            QFileInfo info(path);
            info.exists();
            photos.emplace_back(new ImageFile(info, true));
        }
        const size_t created = heapInUse();
        undecoded = double(created - before) / Count;
        // The first load may take arrays an earlier benchmark gave up; the
        // next ones, as many as are kept decoded, take fresh memory.
        photos[0]->load();
        const size_t first = heapInUse();
        constexpr int Loaded = RecordKeeper::KeptPhotos - 1;
        for (int i = 1; i <= Loaded; ++i)
            photos[size_t(i)]->load();
        const size_t loaded = heapInUse();
        decoded = undecoded + double(loaded - first) / Loaded;
    }
    state.counters["undecoded_bytes"] = undecoded;
    state.counters["decoded_bytes"] = decoded;
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory that photos opened one after another add, objects
// included, as the window opens them: each is loaded, then watched (shown
// by the viewer and the plate) until the next one is. Read after 300 and
// after 1,000 opens, which parts the growth into a fixed part (the photos
// kept decoded, the one on show, a spare set) and a slope per photo opened.
void BM_ResidentAfterOpens(benchmark::State &state)
{
    constexpr int FirstOpens = 300;
    constexpr int Opens = 1000;
    const QString path = photoPath();
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = ProcessMemory::residentBytes();
        size_t atFirst = before;
        std::vector<std::unique_ptr<ImageFile>> photos;
        photos.reserve(Opens);
        QObject viewer;
        ImageFile *shown = nullptr;
        for (int i = 0; i < Opens; ++i) {
            QFileInfo info(path);
            info.exists();
            photos.emplace_back(new ImageFile(info, true));
            if (!photos.back()->load())
                state.SkipWithError("load failed");
            if (shown)
                QObject::disconnect(shown, nullptr, &viewer, nullptr);
            shown = photos.back().get();
            QObject::connect(shown, &ImageFile::updateUnit, &viewer, [] {});
            if (i + 1 == FirstOpens)
                atFirst = ProcessMemory::residentBytes();
        }
        const size_t after = ProcessMemory::residentBytes();
        const double grownFirst = atFirst > before ? double(atFirst - before) : 0.0;
        const double grown = after > before ? double(after - before) : 0.0;
        const double slope = (grown - grownFirst) / (Opens - FirstOpens);
        state.counters["resident_300_MB"] = grownFirst / 1e6;
        state.counters["resident_1000_MB"] = grown / 1e6;
        state.counters["slope_kB_per_photo"] = slope / 1e3;
        state.counters["fixed_MB"] = (grownFirst - slope * FirstOpens) / 1e6;
    }
}
BENCHMARK(BM_ResidentAfterOpens)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// A drone's visual picture as the scan meets it: a 640 x 480 JPEG with its
// maker's EXIF record, longer than the 64 KB the scan reads.
QString visualJpegPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 95);
        PhotoMetadata metadata;
        metadata.addCamera(QStringLiteral("DJI"), QStringLiteral("FC6310"));
        const QString p = dir.filePath(QStringLiteral("DJI_0001_W.JPG"));
        PhotoGen::writeBytes(p, metadata.writeInto(bytes), QDateTime());
        return p;
    }();
    return path;
}

QString closedJpegPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("DJI_0001_T.JPG"));
        PhotoGen::writeBytes(p, RadiometricJpeg::closedFileBytes(RadiometricJpeg::Recipe()), QDateTime());
        return p;
    }();
    return path;
}

// What the scan does with each JPEG: told apart as radiometric, closed
// thermal or neither, from the first 64 KB.
void BM_SniffVisualJpeg(benchmark::State &state)
{
    const QFileInfo info(visualJpegPath());
    for (auto _ : state) {
        if (RadiometricFile::classify(info) != RadiometricFile::Other)
            state.SkipWithError("taken for a thermal photo");
    }
}
BENCHMARK(BM_SniffVisualJpeg)->Unit(benchmark::kMicrosecond);

// The yardstick: the same 64 KB read and the FLIR segment looked for, no more.
void BM_SniffYardstick(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(visualJpegPath());
    std::vector<char> head(RadiometricFile::SniffSize);
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = ::read(fd, head.data(), head.size());
        ::close(fd);
        benchmark::DoNotOptimize(FffReader::looksRadiometric(head.data(), got));
    }
}
BENCHMARK(BM_SniffYardstick)->Unit(benchmark::kMicrosecond);

// What the closed-format check adds to the sniff of a visual JPEG: the walk
// over the segments of the 64 KB already read.
void BM_ClosedCheckOfVisualJpeg(benchmark::State &state)
{
    QFile file(visualJpegPath());
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.read(RadiometricFile::SniffSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(ClosedThermal::maker(head.constData(), head.size()));
}
BENCHMARK(BM_ClosedCheckOfVisualJpeg)->Unit(benchmark::kMicrosecond);

// A closed thermal photo: its maker read from the EXIF record by Exiv2.
void BM_SniffClosedJpeg(benchmark::State &state)
{
    const QFileInfo info(closedJpegPath());
    for (auto _ : state) {
        if (RadiometricFile::classify(info) != RadiometricFile::Closed)
            state.SkipWithError("not told apart");
    }
}
BENCHMARK(BM_SniffClosedJpeg)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
