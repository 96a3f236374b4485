// Speed of reading temperatures under other object parameters: a photo's
// 256-entry table for a new parameter set against today's straight-line
// table, a shape's row after its emissivity changed on a 320 x 240 photo,
// and an inspection report with findings against one without, per photo.
#include "findingcriteria.h"
#include "findings.h"
#include "imagefile.h"
#include "imagefiledata.h"
#include "objectcorrection.h"
#include "photogen.h"
#include "surveyreport.h"
#include "thermalpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int ReportPhotos = 100;

// Photos made once per run in a folder of the run's own.
const QStringList &photoSet()
{
    static QTemporaryDir dir;
    static const QStringList paths = [] {
        QStringList list;
        for (int i = 0; i < ReportPhotos; ++i) {
            PhotoGen::PhotoSpec recipe;
            recipe.modelCode = i % 2 ? 1 : 5;
            recipe.highTemp = qint16(600 + 10 * i);
            recipe.lowTemp = 150;
            recipe.seed = quint32(100 + i);
            const QString path = dir.filePath(QStringLiteral("IR_%1.bmp").arg(i, 4, 10, QLatin1Char('0')));
            PhotoGen::writePhoto(path, recipe);
            list.append(path);
        }
        return list;
    }();
    return paths;
}

ImageFile &firstPhoto()
{
    static ImageFile photo{QFileInfo(photoSet().first())};
    photo.load();
    return photo;
}

// A new parameter set each time, so nothing can be reused.
ObjectParameters nextParameters()
{
    static int n = 0;
    ObjectParameters p;
    p.emissivity = 0.5 + (n++ % 40) / 100.0;
    p.reflectedC = 15.0 + n % 20;
    return p;
}

void BM_SampleTable(benchmark::State &state)
{
    const ImageFileData *data = firstPhoto().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectCorrection::sampleTable(data, nextParameters()));
}
BENCHMARK(BM_SampleTable)->Unit(benchmark::kMicrosecond);

// Yardstick: the table the camera's own calibration gives, a straight line.
void BM_StraightLineTable(benchmark::State &state)
{
    const ImageFileData *data = firstPhoto().data();
    for (auto _ : state) {
        QVector<double> table(256);
        for (int s = 0; s < 256; ++s)
            table[s] = ThermalPicture::celsiusOfSample(data, s);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_StraightLineTable)->Unit(benchmark::kMicrosecond);

// What a shape's row needs after its emissivity changed: the findings of a
// photo's shapes, one of them (a 200 x 150 rectangle) with the new
// parameters, the others following the photo, ΔT against a reference.
void BM_ShapeEmissivityChange(benchmark::State &state)
{
    const ImageFileData *data = firstPhoto().data();
    KeptPhoto photo;
    photo.shapes = {{ShapeKind::Rectangle, QPoint(60, 40), QPoint(259, 189), QStringLiteral("S1")},
                    {ShapeKind::Rectangle, QPoint(10, 10), QPoint(50, 50), QStringLiteral("S2")},
                    {ShapeKind::Line, QPoint(0, 239), QPoint(319, 0), QStringLiteral("S3")}};
    photo.shapes[0].ownParameters = true;
    photo.shapes[1].reference = true;
    const FindingCriteria criteria;
    for (auto _ : state) {
        photo.shapes[0].parameters = nextParameters();
        benchmark::DoNotOptimize(Findings::evaluate(data, 0, photo, criteria));
    }
}
BENCHMARK(BM_ShapeEmissivityChange)->Unit(benchmark::kMillisecond);

// The report of ReportPhotos photos with four shapes each: without findings
// as before, and with a reference, an ambient, a shape of its own
// parameters and a comment per photo; then also with parameters of the
// photo's own, under which its picture's scale and every other shape read.
void report(benchmark::State &state, bool withFindings, bool photoParameters = false)
{
    const QStringList &photos = photoSet();
    KeptPhoto kept;
    kept.shapes = {{ShapeKind::Dot, QPoint(160, 120), QPoint(160, 120), QStringLiteral("S1")},
                   {ShapeKind::Line, QPoint(10, 10), QPoint(300, 200), QStringLiteral("S2")},
                   {ShapeKind::Rectangle, QPoint(40, 150), QPoint(120, 220), QStringLiteral("S3")},
                   {ShapeKind::Circle, QPoint(250, 60), QPoint(280, 60), QStringLiteral("S4")}};
    if (withFindings) {
        kept.ambientC = 20.0;
        kept.shapes[2].reference = true;
        kept.shapes[0].ownParameters = true;
        kept.shapes[0].parameters.emissivity = 0.8;
        kept.shapes[0].parameters.reflectedC = 25.0;
        kept.shapes[1].comment = QStringLiteral("Loose terminal on the left feeder");
    }
    if (photoParameters) {
        kept.ownParameters = true;
        kept.parameters.emissivity = 0.9;
        kept.parameters.reflectedC = 22.0;
    }
    const FindingCriteria criteria;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        SurveyReport report;
        for (const QString &path : photos) {
            ImageFile photo{QFileInfo(path)};
            if (!photo.load())
                state.SkipWithError("load failed");
            report.addPhoto(withFindings ? SurveyReport::photo(QFileInfo(path), photo.data(), photo.unit(), kept, criteria)
                                         : SurveyReport::photo(QFileInfo(path), photo.data(), photo.unit(), kept.shapes));
        }
        if (!report.write(pdf))
            state.SkipWithError("report failed");
    }
    state.counters["time_per_photo"] = benchmark::Counter(double(photos.size()), benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

void BM_ReportWithoutFindings(benchmark::State &state)
{
    report(state, false);
}
BENCHMARK(BM_ReportWithoutFindings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportWithFindings(benchmark::State &state)
{
    report(state, true);
}
BENCHMARK(BM_ReportWithFindings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportWithFindingsAndPhotoParameters(benchmark::State &state)
{
    report(state, true, true);
}
BENCHMARK(BM_ReportWithFindingsAndPhotoParameters)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
