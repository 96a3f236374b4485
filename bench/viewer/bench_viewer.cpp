// Cost of the viewer's frames for a 320 x 240 photo shown at 1280 x 960,
// against one QImage::scaled of the same picture as the yardstick.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <ctime>

#include "fakeimagefile.h"
#include "imageviewer.h"
#include "photogen.h"
#include "rectangle.h"

namespace {

constexpr int W = PhotoGen::Width;
constexpr int H = PhotoGen::Height;
const QSize View(1280, 960);

QColor rgb565(quint16 v)
{
    return QColor((v >> 11) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8);
}

// A generated scene in a decoded record, as the reader would fill it.
void fillRecord(FakeImageFile &file)
{
    PhotoGen::PhotoSpec recipe;
    const QByteArray grid = PhotoGen::sceneGrid(recipe);
    const QVector<quint16> entries = PhotoGen::paletteEntries(recipe.palette);
    ImageFileData &d = file.record;
    d.width = W;
    d.height = H;
    d.samples = grid;
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(rgb565(entries.at(255 - k)));
    for (char c : grid) {
        const int s = quint8(c);
        d.pixelColors.append(rgb565(entries.at(s)));
        const double celsius = PhotoGen::celsiusOf(recipe, s);
        d.celsius.append(celsius);
        d.fahrenheit.append(celsius * 1.8 + 32);
    }
    d.unitText = QStringLiteral("℃");
    d.spot1X = 160;
    d.spot1Y = 120;
}

// A viewer of the view's size showing the photo with four named shapes.
struct Scene
{
    FakeImageFile file;
    ImageViewer viewer;
    QImage target{View, QImage::Format_ARGB32_Premultiplied};

    Scene()
    {
        fillRecord(file);
        viewer.resize(View);
        viewer.setImageFile(&file);
        QObject::connect(&viewer, &ImageViewer::shapeParamUpdate, &viewer,
                         [](QObject *shape, SelParam *) { shape->setProperty("name", QStringLiteral("S1")); });
        const struct { int tool; QPoint a, b; } shapes[] = {
            {ToolDot, {100, 80}, {100, 80}}, {ToolLine, {20, 200}, {300, 30}},
            {ToolRectangle, {40, 40}, {140, 120}}, {ToolCircle, {220, 150}, {260, 180}}};
        for (const auto &s : shapes) {
            viewer.setTool(s.tool);
            drag(s.a, s.b);
        }
    }

    void drag(const QPoint &a, const QPoint &b)
    {
        QMouseEvent press(QEvent::MouseButtonPress, viewer.widgetPoint(a), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &press);
        QMouseEvent move(QEvent::MouseMove, viewer.widgetPoint(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, viewer.widgetPoint(b), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &release);
    }

    void paint() { viewer.render(&target); }
};

// Milliseconds of this thread's CPU time: the machine is shared, and time
// spent waiting for a core is no cost of the code.
double threadMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The yardstick alone.
void BM_QImageScaled(benchmark::State &state)
{
    Scene scene;
    const QImage picture = scene.viewer.picture();
    for (auto _ : state) {
        QImage scaled = picture.scaled(View, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageScaled)->Unit(benchmark::kMillisecond);

// A full repaint after the plate moved: re-map the picture, scale it to the
// view, draw it with markers, shapes and names. Timed against the yardstick
// in the same loop; the "ratio" counter is repaint / QImage::scaled.
void BM_FullRepaint(benchmark::State &state)
{
    Scene scene;
    const QImage picture = scene.viewer.picture();
    double repaint = 0, yardstick = 0;
    int step = 0;
    for (auto _ : state) {
        double t = threadMs();
        scene.viewer.setRange(255, ++step % 2);   // a new range each time: nothing cached
        scene.paint();
        repaint += threadMs() - t;
        t = threadMs();
        QImage scaled = picture.scaled(View, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
        yardstick += threadMs() - t;
    }
    state.counters["repaint_ms"] = repaint / state.iterations();
    state.counters["scaled_ms"] = yardstick / state.iterations();
    state.counters["ratio"] = repaint / yardstick;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// The picture alone, re-mapped and scaled, without shapes.
void BM_FullRepaintNoShapes(benchmark::State &state)
{
    Scene scene;
    scene.viewer.removeAllShapes();
    int step = 0;
    for (auto _ : state) {
        scene.viewer.setRange(255, ++step % 2);
        scene.paint();
    }
}
BENCHMARK(BM_FullRepaintNoShapes)->Unit(benchmark::kMillisecond);

// A frame while a shape is dragged: the scaled picture is kept, the shapes are drawn again.
void BM_DragFrame(benchmark::State &state)
{
    Scene scene;
    scene.paint();
    for (auto _ : state)
        scene.paint();
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// Recomputing the record of a rectangle over the whole picture.
void BM_MeasureWholeRectangle(benchmark::State &state)
{
    Scene scene;
    Rectangle rect(QPoint(0, 0));
    rect.setEnd(QPoint(W - 1, H - 1));
    const double *values = scene.file.record.celsius.constData();
    for (auto _ : state) {
        rect.measure(values, QSize(W, H));
        benchmark::DoNotOptimize(rect.param()->avg);
    }
    state.counters["pixels"] = rect.param()->count;
}
BENCHMARK(BM_MeasureWholeRectangle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
