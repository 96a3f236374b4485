// Cost of the viewer's frames for a 320 x 240 photo shown at 1280 x 960,
// against one QImage::scaled of the same picture as the yardstick.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "fakeimagefile.h"
#include "imageviewer.h"
#include "photogen.h"
#include "rectangle.h"
#include "thermalstats.h"
#include "threadclock.h"
#include "viewzoom.h"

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

// A plate range other than the full one, a new one at each call: the full
// range's picture is cached, so it would measure nothing of the re-map.
void nextRange(ImageViewer &viewer, int &step)
{
    viewer.setRange(254 + (++step % 2), 1);
}

// Repaints after a new plate range each time (nothing cached), timed against
// the yardstick in the same loop; the "ratio" counter is repaint / QImage::scaled.
void repaintAgainstYardstick(benchmark::State &state, Scene &scene)
{
    const QImage picture = scene.viewer.picture();
    double repaint = 0, yardstick = 0;
    int step = 0;
    for (auto _ : state) {
        double t = ThreadClock::cpuMs();
        nextRange(scene.viewer, step);   // a new range each time: nothing cached
        scene.paint();
        repaint += ThreadClock::cpuMs() - t;
        t = ThreadClock::cpuMs();
        QImage scaled = picture.scaled(View, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
        yardstick += ThreadClock::cpuMs() - t;
    }
    state.counters["repaint_ms"] = repaint / state.iterations();
    state.counters["scaled_ms"] = yardstick / state.iterations();
    state.counters["ratio"] = repaint / yardstick;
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
    repaintAgainstYardstick(state, scene);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// The picture alone, re-mapped and scaled, without shapes.
void BM_FullRepaintNoShapes(benchmark::State &state)
{
    Scene scene;
    scene.viewer.removeAllShapes();
    int step = 0;
    for (auto _ : state) {
        nextRange(scene.viewer, step);
        scene.paint();
    }
}
BENCHMARK(BM_FullRepaintNoShapes)->Unit(benchmark::kMillisecond);

// A frame while a shape is dragged: the Select tool holds the rectangle by
// its left edge and each step moves it a pixel, to and fro, so that it is
// measured again and the frame drawn with the kept scaled picture.
void BM_DragFrame(benchmark::State &state)
{
    Scene scene;
    scene.viewer.setTool(ToolSelect);
    scene.paint();
    const QPoint grip(40, 80);
    QMouseEvent press(QEvent::MouseButtonPress, scene.viewer.widgetPoint(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&scene.viewer, &press);
    const QObject *held = scene.viewer.selectedShapeObject();
    int step = 0;
    for (auto _ : state) {
        const QPoint to = grip + QPoint(++step % 2, 0);
        QMouseEvent move(QEvent::MouseMove, scene.viewer.widgetPoint(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&scene.viewer, &move);
        scene.paint();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, scene.viewer.widgetPoint(grip), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&scene.viewer, &release);
    if (!held || QString::fromLatin1(held->metaObject()->className()) != QLatin1String("Rectangle"))
        state.SkipWithError("the drag held no rectangle");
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

// A repaint after the plate moved at a zoom of `steps` wheel notches from
// fit (around the view's centre), against one QImage::scaled of the visible
// part of the picture to the size it is drawn at, the yardstick at any zoom.
void BM_ZoomedRepaint(benchmark::State &state)
{
    Scene scene;
    const int steps = int(state.range(0));
    for (int i = 0; i < steps; ++i)
        scene.viewer.zoomIn();
    const ViewZoom &view = scene.viewer.view();
    const QRect visible = view.visibleRect();
    // The picture pixels that show, and the size they are drawn at.
    const QRect source(QPoint(view.columnAt(visible.left() + 0.5), view.rowAt(visible.top() + 0.5)),
                       QPoint(view.columnAt(visible.right() + 0.5), view.rowAt(visible.bottom() + 0.5)));
    const QImage picture = scene.viewer.picture();
    double repaint = 0, yardstick = 0;
    int step = 0;
    for (auto _ : state) {
        double t = ThreadClock::cpuMs();
        nextRange(scene.viewer, step);
        scene.paint();
        repaint += ThreadClock::cpuMs() - t;
        t = ThreadClock::cpuMs();
        QImage scaled = picture.copy(source).scaled(visible.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
        yardstick += ThreadClock::cpuMs() - t;
    }
    state.counters["scale"] = view.scale();
    state.counters["repaint_ms"] = repaint / state.iterations();
    state.counters["scaled_ms"] = yardstick / state.iterations();
    state.counters["ratio"] = repaint / yardstick;
}
BENCHMARK(BM_ZoomedRepaint)->Arg(0)->Arg(2)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

// The same with the isotherm on: its picture is re-made with each range.
void BM_IsothermRepaint(benchmark::State &state)
{
    Scene scene;
    ThermalStats::Isotherm iso;
    iso.first = 30.0;
    scene.viewer.setIsotherm(true, iso, Qt::magenta);
    repaintAgainstYardstick(state, scene);
}
BENCHMARK(BM_IsothermRepaint)->Unit(benchmark::kMillisecond);

// The hottest and coldest pixel of the whole photo.
void BM_HotColdSpots(benchmark::State &state)
{
    Scene scene;
    const double *values = scene.file.record.celsius.constData();
    for (auto _ : state) {
        const ThermalStats::HotCold spots = ThermalStats::hotCold(values, QSize(W, H), {});
        benchmark::DoNotOptimize(spots.high);
    }
}
BENCHMARK(BM_HotColdSpots)->Unit(benchmark::kMicrosecond);

// The histogram of the whole photo with mean, median and deviation, as the panel asks for it.
void BM_Histogram(benchmark::State &state)
{
    Scene scene;
    const double *values = scene.file.record.celsius.constData();
    for (auto _ : state) {
        const ThermalStats::Histogram h = ThermalStats::histogram(values, QSize(W, H), {}, 64);
        benchmark::DoNotOptimize(h.median);
    }
}
BENCHMARK(BM_Histogram)->Unit(benchmark::kMicrosecond);

// A profile of 400 pixels: the photo's diagonal there and part of the way back.
void BM_LineProfile400(benchmark::State &state)
{
    Scene scene;
    const double *values = scene.file.record.celsius.constData();
    QVector<ShapeGeometry::Span> line;
    for (int i = 0; i < 400; ++i) {
        const int k = i < 320 ? i : 639 - i;
        line.append({k * 3 / 4, k, k});
    }
    for (auto _ : state) {
        const QVector<double> p = ThermalStats::profile(values, QSize(W, H), line);
        benchmark::DoNotOptimize(p.constData());
    }
    state.counters["pixels"] = 400;
}
BENCHMARK(BM_LineProfile400)->Unit(benchmark::kMicrosecond);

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
