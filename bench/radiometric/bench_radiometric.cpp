// Speed of the radiometric JPEG reader, each against the simplest fast code
// that does the same work, measured in the same run.
#include "fffreader.h"
#include "photogen.h"
#include "pictora.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ScanFiles = 1000;

QString photoPath()
{
    static const QString path = [] {
        const QString p = QStringLiteral("/tmp/pyrelle-bench-rjpeg/photo.jpg");
        RadiometricJpeg::Recipe recipe;   // 640 x 480, PNG raw values, little-endian
        PhotoGen::writeBytes(p, RadiometricJpeg::fileBytes(recipe));
        return p;
    }();
    return path;
}

// 1,000 radiometric JPEGs in one folder, made once and reused; all alike,
// since a scan reads only their first 64 KB.
QString scanFolder()
{
    const QString root = QStringLiteral("/tmp/pyrelle-bench-rjpeg-scan-%1").arg(ScanFiles);
    const QString done = root + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return root;
    QDir(root).removeRecursively();
    RadiometricJpeg::Recipe recipe;
    const QByteArray bytes = RadiometricJpeg::fileBytes(recipe);
    for (int i = 0; i < ScanFiles; ++i)
        PhotoGen::writeBytes(root + QStringLiteral("/IR_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), bytes);
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

void BM_OpenRadiometric(benchmark::State &state)
{
    const QFileInfo info(photoPath());
    for (auto _ : state) {
        RadiometricFile photo(info);
        if (!photo.load())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(photo.data()->celsius.constData());
    }
}
BENCHMARK(BM_OpenRadiometric)->Unit(benchmark::kMillisecond);

// The yardstick: read the file, decode the same PNG with Qt and map every
// value through a 65,536-entry table of temperatures.
void BM_YardstickPngLut(benchmark::State &state)
{
    QFile file(photoPath());
    file.open(QIODevice::ReadOnly);
    QByteArray fff;
    FffReader::collect(file.readAll(), fff);
    const QByteArray png = fff.mid(fff.indexOf("\x89PNG"));
    std::vector<double> lut(65536);
    for (int i = 0; i < 65536; ++i)
        lut[size_t(i)] = 1501.0 / std::log(21106.77 / (0.012545 * (i + 1)) + 1) - 273.15;
    std::vector<double> out;
    for (auto _ : state) {
        QFile f(photoPath());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        QImage image;
        image.loadFromData(png, "PNG");
        const int w = image.width(), h = image.height();
        out.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const quint16 *line = reinterpret_cast<const quint16 *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[size_t(y) * size_t(w) + size_t(x)] = lut[line[x]];
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_YardstickPngLut)->Unit(benchmark::kMillisecond);

void BM_ScanRadiometric(benchmark::State &state)
{
    const QString root = scanFolder();
    for (auto _ : state) {
        Pictora collection;
        collection.setFolder(root, true);
        if (collection.files().size() != ScanFiles)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ScanRadiometric)->Unit(benchmark::kMillisecond);

// The yardstick: a POSIX walk of the folder reading the first 64 KB of each file.
void BM_YardstickPosixRead64k(benchmark::State &state)
{
    const std::string root = scanFolder().toStdString();
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        int count = 0;
        DIR *dir = opendir(root.c_str());
        while (dirent *e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            const int fd = open((root + '/' + e->d_name).c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            count += read(fd, buffer.data(), buffer.size()) > 0;
            close(fd);
        }
        closedir(dir);
        if (count != ScanFiles)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_YardstickPosixRead64k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
