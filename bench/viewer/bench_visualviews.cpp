// The viewer's views with the visual photo, for a 640 x 480 radiometric JPEG
// carrying a 2592 x 1944 visual JPEG, shown at 1280 x 960: switching from
// the thermal view to a view with the visual photo the first time (the
// visual photo decoded, aligned and, for Edges, its outlines found), and the
// repaint in each view at two zooms against the thermal view's repaint in
// the same loop.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QImage>
#include <QStandardPaths>

#include <cmath>
#include <ctime>
#include <memory>

#include "fakeimagefile.h"
#include "imageviewer.h"
#include "threadclock.h"
#include "vieweractions.h"
#include "visualcomposer.h"

namespace {

const QSize View(1280, 960);

// The photo's decoded record, made once: a 640 x 480 scene of bands and
// blobs, and a visual JPEG of a camera's size with shapes and lines to find
// edges in, placed by a picture-in-picture record.
const ImageFileData &record()
{
    static std::unique_ptr<ImageFileData> data;
    if (!data) {
        data.reset(new ImageFileData);
        ImageFileData &d = *data;
        d.width = 640;
        d.height = 480;
        for (int k = 0; k < 256; ++k)
            d.paletteColors.append(QColor::fromHsv((255 - k) * 300 / 255, 220, 60 + k * 3 / 4));
        d.samples.resize(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const double r = std::hypot(x - 320.0, y - 240.0);
                const int s = qBound(0, int(255 - r / 2 + ((x / 40 + y / 40) % 2) * 20), 255);
                d.samples[y * 640 + x] = char(s);
                d.pixelColors.append(d.paletteColors.at(255 - s));
                d.celsius.append(20.0 + s * 0.1);
                d.fahrenheit.append((20.0 + s * 0.1) * 1.8 + 32);
            }
        }
        d.unitText = QStringLiteral("℃");
        QImage visual(2592, 1944, QImage::Format_RGB32);
        visual.fill(QColor(120, 170, 230));
        QPainter painter(&visual);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(0, 700, 2592, 1244), QColor(70, 90, 60));
        for (int i = 0; i < 40; ++i) {
            painter.setBrush(QColor::fromHsv(i * 9, 120, 90 + i * 4));
            painter.drawRect(QRect(200 + (i * 331) % 2100, 500 + (i * 197) % 1300, 120 + i * 7, 90 + i * 5));
        }
        painter.end();
        QBuffer buffer(&d.radiometric.visualPicture);
        buffer.open(QIODevice::WriteOnly);
        visual.save(&buffer, "JPG", 85);
        d.radiometric.pip.present = true;
        d.radiometric.pip.real2IR = 1.3;
        d.radiometric.pip.offsetX = 24;
        d.radiometric.pip.offsetY = -16;
    }
    return *data;
}

struct Scene
{
    FakeImageFile file;
    ImageViewer viewer;
    QImage target{View, QImage::Format_ARGB32_Premultiplied};

    explicit Scene(int zoomSteps = 0)
    {
        file.record = record();
        viewer.resize(View);
        viewer.setImageFile(&file);
        for (int i = 0; i < zoomSteps; ++i)
            viewer.zoomIn();
    }
    void show(VisualComposer::View view) { viewer.actions()->views[view]->trigger(); }
    void paint() { viewer.render(&target); }
};

// From the thermal view of a photo just opened to the view range(0), the
// first time for this photo, up to the first frame drawn. Counters: the GUI
// thread's CPU time, the whole process's (the toolkit decodes and converts
// large pictures on helper threads) and the wall time of the switch and its frame.
void BM_FirstSwitch(benchmark::State &state)
{
    const auto view = VisualComposer::View(state.range(0));
    Scene scene;
    double cpu = 0, process = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.show(VisualComposer::Thermal);
        scene.viewer.setImageFile(&scene.file);   // the photo afresh: nothing of it decoded
        scene.paint();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double t = ThreadClock::cpuMs();
        const std::clock_t all = std::clock();
        scene.show(view);
        scene.paint();
        cpu += ThreadClock::cpuMs() - t;
        process += double(std::clock() - all) * 1000.0 / CLOCKS_PER_SEC;
        wall += clock.nsecsElapsed() / 1e6;
    }
    state.counters["cpu_ms"] = cpu / state.iterations();
    state.counters["process_cpu_ms"] = process / state.iterations();
    state.counters["wall_ms"] = wall / state.iterations();
}
BENCHMARK(BM_FirstSwitch)
    ->Arg(VisualComposer::Visual)->Arg(VisualComposer::Blend)->Arg(VisualComposer::PictureInPicture)
    ->Arg(VisualComposer::Edges)->Unit(benchmark::kMillisecond);

// Between two views of a photo whose visual photo is already decoded.
void BM_SwitchAgain(benchmark::State &state)
{
    Scene scene;
    scene.show(VisualComposer::Edges);
    scene.paint();
    bool blend = true;
    double cpu = 0;
    for (auto _ : state) {
        const double t = ThreadClock::cpuMs();
        scene.show(blend ? VisualComposer::Blend : VisualComposer::Edges);
        scene.paint();
        cpu += ThreadClock::cpuMs() - t;
        blend = !blend;
    }
    state.counters["cpu_ms"] = cpu / state.iterations();
}
BENCHMARK(BM_SwitchAgain)->Unit(benchmark::kMillisecond);

// A repaint after the plate moved (nothing cached: the view is composed
// again from the new thermal colours) in view range(0) at range(1) wheel
// steps from fit, against the same repaint of the thermal view in the same
// loop. Counter "ratio" = view / thermal.
void BM_ViewRepaint(benchmark::State &state)
{
    const auto view = VisualComposer::View(state.range(0));
    const int steps = int(state.range(1));
    Scene thermal(steps);
    Scene shown(steps);
    shown.show(view);
    shown.paint();   // the visual photo decoded once, as when the user chose the view
    int step = 0;
    double inView = 0, yardstick = 0;
    for (auto _ : state) {
        ++step;
        double t = ThreadClock::cpuMs();
        thermal.viewer.setRange(254 + step % 2, 1);
        thermal.paint();
        yardstick += ThreadClock::cpuMs() - t;
        t = ThreadClock::cpuMs();
        shown.viewer.setRange(254 + step % 2, 1);
        shown.paint();
        inView += ThreadClock::cpuMs() - t;
    }
    state.counters["view_ms"] = inView / state.iterations();
    state.counters["thermal_ms"] = yardstick / state.iterations();
    state.counters["ratio"] = inView / yardstick;
}
BENCHMARK(BM_ViewRepaint)
    ->ArgsProduct({{VisualComposer::Visual, VisualComposer::Blend, VisualComposer::PictureInPicture,
                    VisualComposer::Edges}, {0, 6}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);   // the viewer reads the store of kept shapes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
