// Speed of the data out: the temperature matrices of 1,000 photos against a
// bare loop doing the same work in the same run, and an inspection report of
// 100 photos with its time and size per photo; then the command itself, as
// users run it: matrices and pictures of 1,000 photos with one job and with
// two, and the peak memory of a report of 2,000 photos.
#include "imagefile.h"
#include "imagefiledata.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"
#include "surveyreport.h"
#include "photogen.h"
#include "shapestore.h"
#include "temperaturecsv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int CsvPhotos = 1000;
constexpr int ReportPhotos = 100;
constexpr int PictureSize = 153657;
constexpr int SampleCount = 76800;

// 1,000 different photos of all four layouts, made once and reused.
QStringList photoSet()
{
    static const QStringList paths = [] {
        const QString root = QStringLiteral("/tmp/pyrelle-bench-export-%1").arg(CsvPhotos);
        const QString done = root + QStringLiteral("/.complete");
        QStringList list;
        if (!QFile::exists(done)) {
            QDir(root).removeRecursively();
            PhotoGen::PhotoSpec recipe;
            for (int i = 0; i < CsvPhotos; ++i) {
                recipe.modelCode = (int[]){1, 5, 6, 9}[i % 4];
                recipe.seed = quint32(i + 1);
                const QString path = root + QStringLiteral("/IR_%1.bmp").arg(i, 4, 10, QLatin1Char('0'));
                if (!PhotoGen::writePhoto(path, recipe))
                    qFatal("cannot write %s", qPrintable(path));
            }
            QFile(done).open(QIODevice::WriteOnly);
        }
        for (int i = 0; i < CsvPhotos; ++i)
            list.append(root + QStringLiteral("/IR_%1.bmp").arg(i, 4, 10, QLatin1Char('0')));
        return list;
    }();
    return paths;
}

QString outputFolder(const char *name)
{
    static QTemporaryDir dir(QStringLiteral("/tmp/pyrelle-bench-out-XXXXXX"));
    const QString path = dir.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

// What pyrelle-export does for each photo with --csv: decode, write the matrix.
void BM_TemperatureCsv(benchmark::State &state)
{
    const QStringList photos = photoSet();
    const QDir out(outputFolder("csv"));
    for (auto _ : state) {
        for (const QString &path : photos) {
            ImageFile photo{QFileInfo(path)};
            if (!photo.load()
                || !TemperatureCsv::write(photo.data(), 0, out.filePath(QFileInfo(path).completeBaseName() + ".csv")))
                state.SkipWithError("export failed");
        }
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(photos.size()), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemperatureCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: read each file, decode the samples through a lookup table
// of the 256 temperatures and format the 76,800 numbers with std::to_chars
// into one buffer written once.
void BM_TemperatureCsvYardstick(benchmark::State &state)
{
    const QStringList photos = photoSet();
    const QDir out(outputFolder("bare"));
    std::vector<std::string> targets;
    std::vector<std::string> sources;
    for (const QString &path : photos) {
        sources.push_back(QFile::encodeName(path).toStdString());
        targets.push_back(QFile::encodeName(out.filePath(QFileInfo(path).completeBaseName() + ".csv")).toStdString());
    }
    std::vector<unsigned char> raw(PhotoGen::LongSize + 1);
    std::vector<char> text(size_t(SampleCount) * 12);
    for (auto _ : state) {
        for (size_t i = 0; i < sources.size(); ++i) {
            const int in = ::open(sources[i].c_str(), O_RDONLY);
            const ssize_t got = ::read(in, raw.data(), raw.size());
            ::close(in);
            if (got != PhotoGen::ShortSize && got != PhotoGen::LongSize) {
                state.SkipWithError("read failed");
                break;
            }
            const unsigned char *t = raw.data() + PictureSize + SampleCount + 512;
            const double H = qFromLittleEndian<qint16>(t + 1), L = qFromLittleEndian<qint16>(t + 3);
            const double Hs = t[5], Ls = t[6];
            const int model = t[10];
            double table[256];
            for (int s = 0; s < 256; ++s)
                table[s] = ((H * Ls - L * Hs) / (Ls - Hs) + (L - H) / (Ls - Hs) * s) / 10.0;
            const unsigned char *stored = raw.data() + PictureSize;
            const bool rotated = model == 1 || model == 6;
            char *p = text.data();
            for (int y = 0; y < 240; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const int k = rotated ? (319 - x) * 240 + y : SampleCount - 1 - (y * 320 + x);
                    if (x > 0)
                        *p++ = ',';
                    p = std::to_chars(p, p + 32, table[stored[k]], std::chars_format::fixed, 2).ptr;
                }
                *p++ = '\n';
            }
            const int fd = ::open(targets[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (::write(fd, text.data(), size_t(p - text.data())) != p - text.data())
                state.SkipWithError("write failed");
            ::close(fd);
        }
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(sources.size()), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemperatureCsvYardstick)->Unit(benchmark::kMillisecond)->Iterations(3);

// An inspection report of 100 photos with four kept shapes each: decoding,
// measuring and painting, as pyrelle-export --report does.
void BM_SurveyReport(benchmark::State &state)
{
    const QStringList photos = photoSet().mid(0, ReportPhotos);
    const QVector<KeptShape> shapes = {{ShapeKind::Dot, QPoint(160, 120), QPoint(160, 120), QStringLiteral("S1")},
                                       {ShapeKind::Line, QPoint(10, 10), QPoint(300, 200), QStringLiteral("S2")},
                                       {ShapeKind::Rectangle, QPoint(40, 150), QPoint(120, 220), QStringLiteral("S3")},
                                       {ShapeKind::Circle, QPoint(250, 60), QPoint(280, 60), QStringLiteral("S4")}};
    const QString pdf = QDir(outputFolder("report")).filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        SurveyReport report;
        for (const QString &path : photos) {
            ImageFile photo{QFileInfo(path)};
            if (!photo.load())
                state.SkipWithError("load failed");
            report.addPhoto(SurveyReport::photo(QFileInfo(path), photo.data(), photo.unit(), shapes));
        }
        if (!report.write(pdf))
            state.SkipWithError("report failed");
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(photos.size()), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
    state.counters["KB_per_photo"] = QFileInfo(pdf).size() / 1024.0 / photos.size();
}
BENCHMARK(BM_SurveyReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 radiometric photos of 640 × 480, made once: with a visual photo (JPEG,
// the covered part moved off the centre) or the same scenes without one.
QStringList radiometricSet(bool visual)
{
    const QString root = QStringLiteral("/tmp/pyrelle-bench-export-rjpeg-%1").arg(visual ? "visual" : "plain");
    if (!QFile::exists(root + QStringLiteral("/.complete"))) {
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        RadiometricJpeg::Recipe recipe;
        recipe.visual = visual;
        recipe.pip = true;
        recipe.real2IR = 1.25;
        recipe.offsetX = 20;
        recipe.offsetY = -10;
        for (int i = 0; i < ReportPhotos; ++i) {
            recipe.seed = quint32(i + 1);
            QFile file(root + QStringLiteral("/IR_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly) || file.write(RadiometricJpeg::fileBytes(recipe)) <= 0)
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        QFile(root + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
    }
    QStringList list;
    for (int i = 0; i < ReportPhotos; ++i)
        list.append(root + QStringLiteral("/IR_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    return list;
}

// The inspection report of 100 radiometric photos with four kept shapes
// each: /0 the photos without a visual photo, whose pages are as they were
// before visual photos were printed; /1 the same scenes with one, printed
// beside each picture and in the contents.
void BM_SurveyReportVisual(benchmark::State &state)
{
    const bool visual = state.range(0) != 0;
    const QStringList photos = radiometricSet(visual);
    const QVector<KeptShape> shapes = {{ShapeKind::Dot, QPoint(320, 240), QPoint(320, 240), QStringLiteral("S1")},
                                       {ShapeKind::Line, QPoint(20, 20), QPoint(600, 400), QStringLiteral("S2")},
                                       {ShapeKind::Rectangle, QPoint(80, 300), QPoint(240, 440), QStringLiteral("S3")},
                                       {ShapeKind::Circle, QPoint(500, 120), QPoint(560, 120), QStringLiteral("S4")}};
    const QString pdf = QDir(outputFolder(visual ? "report-visual" : "report-plain")).filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        SurveyReport report;
        for (const QString &path : photos) {
            RadiometricFile photo{QFileInfo(path)};
            if (!photo.load())
                state.SkipWithError("load failed");
            report.addPhoto(SurveyReport::photo(QFileInfo(path), photo.data(), 0, shapes));
        }
        if (!report.write(pdf))
            state.SkipWithError("report failed");
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(photos.size()), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
    state.counters["KB_per_photo"] = QFileInfo(pdf).size() / 1024.0 / photos.size();
}
BENCHMARK(BM_SurveyReportVisual)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One run of the installed command: its wall time in seconds and its peak
// resident memory in KB; a negative time when it failed.
struct CommandRun
{
    double seconds = -1;
    long peakKB = 0;
};

CommandRun runCommand(const QStringList &args)
{
    QVector<QByteArray> encoded{QByteArrayLiteral(PYRELLE_EXPORT)};
    for (const QString &arg : args)
        encoded.append(QFile::encodeName(arg));
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CommandRun run;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.seconds = clock.nsecsElapsed() / 1e9;
        run.peakKB = usage.ru_maxrss;
    }
    return run;
}

// pyrelle-export --csv or --png on 1,000 photos with range(0) jobs: the
// whole command, the photo keys (SHA-256) it makes for the pictures' kept
// shapes included. Wall time: the jobs are the point.
void BM_ExportCommand(benchmark::State &state, const char *option)
{
    const QString folder = QFileInfo(photoSet().first()).absolutePath();
    const QString out = outputFolder(option + 2);
    const QString jobs = QString::number(state.range(0));
    for (auto _ : state) {
        const CommandRun run = runCommand({QString::fromLatin1(option), out, "--jobs", jobs, folder});
        if (run.seconds < 0)
            state.SkipWithError("the command failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(CsvPhotos), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ExportCommand, csv, "--csv")->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ExportCommand, png, "--png")->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak resident memory of pyrelle-export --report over 2,000 photos
// (the 1,000 twice, by hard links) with four kept shapes each, and of one
// over 200: the fixed part and the part per photo.
void BM_ReportMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString folder = QStringLiteral("/tmp/pyrelle-bench-export-report-%1").arg(count);
    const QStringList photos = photoSet();
    if (!QFile::exists(folder + QStringLiteral("/.complete"))) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            const QString source = photos.at(i % photos.size());
            const QString target = folder + QStringLiteral("/%1_%2").arg(i / photos.size()).arg(QFileInfo(source).fileName());
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
                state.SkipWithError("cannot link the photos");
        }
        QFile(folder + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
    }
    const QVector<KeptShape> shapes = {{ShapeKind::Dot, QPoint(160, 120), QPoint(160, 120), QStringLiteral("S1")},
                                       {ShapeKind::Line, QPoint(10, 10), QPoint(300, 200), QStringLiteral("S2")},
                                       {ShapeKind::Rectangle, QPoint(40, 150), QPoint(120, 220), QStringLiteral("S3")},
                                       {ShapeKind::Circle, QPoint(250, 60), QPoint(280, 60), QStringLiteral("S4")}};
    ShapeStore store;   // the bench's own data folder, set in main()
    for (int i = 0; i < qMin(count, photos.size()); ++i)
        store.setShapes(ShapeStore::keyOfFile(photos.at(i)), shapes);
    const QString pdf = QDir(outputFolder("report-memory")).filePath(QStringLiteral("report.pdf"));
    long peak = 0;
    for (auto _ : state) {
        const CommandRun run = runCommand({"--report", pdf, "--jobs", "1", folder});
        if (run.seconds < 0)
            state.SkipWithError("the command failed");
        state.SetIterationTime(run.seconds);
        peak = qMax(peak, run.peakKB);
    }
    state.counters["peak_MB"] = peak / 1024.0;
    state.counters["photos"] = count;
}
BENCHMARK(BM_ReportMemory)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Kept shapes in a folder of the bench's own, for it and the command.
    qputenv("XDG_DATA_HOME", QFile::encodeName(outputFolder("data")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
