// Reopening a photo that brings back many kept shapes, in the main window
// with the real plug-ins: the viewer makes and measures the shapes, the
// window's shape table lists them and fits its columns. The yardstick is
// the same reopening of the photo without kept shapes, from the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "iimageviewer.h"
#include "photogen.h"
#include "selmodel.h"
#include "shapestore.h"
#include "startup.h"
#include "threadclock.h"
#include "widget.h"

namespace {

// The window with the members a benchmark drives.
class BenchWidget : public Widget
{
public:
    using Widget::iconaraWidget;
    using Widget::selModel;
    using Widget::stopThumbnailThread;
    using Widget::viewer;
};

struct Session
{
    QTemporaryDir program;
    QTemporaryDir photos;
    QString photo;
    BenchWidget *window = nullptr;
};
Session *session = nullptr;

// n shapes of all four kinds spread over the 320 x 240 picture.
QVector<KeptShape> shapes(int n)
{
    QVector<KeptShape> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        KeptShape k;
        k.kind = ShapeKind(i % 4);
        k.start = QPoint(5 + (i * 37) % 290, 5 + (i * 53) % 210);
        k.end = k.kind == ShapeKind::Dot ? k.start : k.start + QPoint(3 + i % 20, 2 + i % 15);
        k.name = QStringLiteral("S%1").arg(i + 1);
        out.append(k);
    }
    return out;
}

// One reopening: the double-click on the photo, then the event loop until
// the table's deferred work is done, as the user waits for it.
void reopen()
{
    BenchWidget &w = *session->window;
    QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                              Q_ARG(QListWidgetItem *, w.iconaraWidget->item(0)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Reopening the photo with range(0) kept shapes. Counters: the time per
// shape beyond the reopening without shapes (µs), which stays flat when
// the work grows linearly with the shapes.
void BM_ReopenKeptShapes(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray key = ShapeStore::keyOfFile(session->photo);
    ShapeStore().setShapes(key, shapes(n));
    reopen();   // warm: the photo decoded once, the store read once
    double withShapes = 0, without = 0;
    for (auto _ : state) {
        double t = ThreadClock::cpuMs();
        reopen();
        withShapes += ThreadClock::cpuMs() - t;
        state.PauseTiming();
        const QVector<KeptShape> kept = ShapeStore().shapes(key);
        ShapeStore().setShapes(key, {});
        t = ThreadClock::cpuMs();
        reopen();
        without += ThreadClock::cpuMs() - t;
        ShapeStore().setShapes(key, kept);
        state.ResumeTiming();
    }
    reopen();
    if (session->window->selModel->rowCount() != n || session->window->viewer->shapes().size() != n)
        state.SkipWithError("the shapes did not all come back");
    state.counters["shapes"] = n;
    state.counters["reopen_ms"] = withShapes / state.iterations();
    state.counters["bare_ms"] = without / state.iterations();
    state.counters["us_per_shape"] = n ? 1000.0 * (withShapes - without) / state.iterations() / n : 0.0;
    ShapeStore().setShapes(key, {});
}
BENCHMARK(BM_ReopenKeptShapes)->Arg(0)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept shapes go to a store of the benchmark's own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    Session s;
    session = &s;
    QFile::link(QStringLiteral(PYRELLE_PLUGIN_DIR), s.program.filePath(QStringLiteral("Lib")));
    Startup::setProgramFolder(s.program.path());
    PhotoGen::PhotoSpec recipe;
    const QStringList written = PhotoGen::writeSeries(s.photos.path(), recipe, 1, 1,
                                                      QDateTime::currentDateTime().addDays(-1), 60, false);
    if (written.size() != 1)
        qFatal("cannot write the photo");
    s.photo = written.first();

    BenchWidget w;
    w.resize(1280, 900);
    w.show();
    w.openFolder(s.photos.path(), true);
    w.stopThumbnailThread();
    s.window = &w;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    s.window = nullptr;
    return 0;
}
