// Listing a memory card of 2,000 photos in nested folders and letting the
// thumbnail loader fill both listers, measured in one run: the listing, the
// last picture applied, the loader's cost per photo against a bare read and
// two scalings of the same files, the longest stall of the GUI thread's event
// loop, and the resident memory per listed photo. A plain program, because
// the work is spread over the event loop of one window.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "diplaythumbnailthread.h"
#include "itemroles.h"
#include "photogen.h"
#include "processmemory.h"
#include "startup.h"
#include "widget.h"

namespace {

constexpr int CardPhotos = 2000;
constexpr int CardFolders = 31;
constexpr double CostLimit = 1.3;
constexpr double StallLimitMs = 30.0;
constexpr double KbPerPhotoLimit = 100.0;
constexpr int TickMs = 5;

class BenchWidget : public Widget
{
public:
    using Widget::iconara2Widget;
    using Widget::iconaraWidget;
    using Widget::thumbnailThread;

    // --no-relayout: what the stall would be without laying the icon list out
    // anew at every tenth row.
    bool relayout = true;

protected:
    void relayoutIconRow(int row) override
    {
        if (relayout)
            Widget::relayoutIconRow(row);
    }
};

// The card is written once and reused: /tmp/pyrelle-bench-card-2000.
QStringList cardPhotos(const QString &card)
{
    QStringList paths;
    QDirIterator it(card, {QStringLiteral("*.bmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    if (paths.size() == CardPhotos)
        return paths;
    QDir(card).removeRecursively();
    PhotoGen::PhotoSpec recipe;
    return PhotoGen::writeSeries(card, recipe, CardPhotos, CardFolders,
                                 QDateTime::currentDateTime().addDays(-30), 60, true);
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double residentKb()
{
    return ProcessMemory::residentBytes() / 1024.0;
}

double peakKb()
{
    return ProcessMemory::peakBytes() / 1024.0;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

const char *verdict(bool ok)
{
    return ok ? "ok" : "OVER";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir program;
    QFile::link(QStringLiteral(PYRELLE_PLUGIN_DIR), program.filePath(QStringLiteral("Lib")));
    Startup::setProgramFolder(program.path());

    const QString card = QDir::tempPath() + QStringLiteral("/pyrelle-bench-card-2000");
    const QStringList paths = cardPhotos(card);
    if (paths.size() != CardPhotos)
        qFatal("cannot write the card %s", qPrintable(card));

    // The bare work for each photo: read the file, scale it for both views.
    // Run first, so that both it and the loader find the files cached.
    QElapsedTimer clock;
    clock.start();
    const double bareCpu0 = threadCpuMs();
    qint64 sink = 0;
    for (const QString &path : paths) {
        const QImage picture(path);
        sink += DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::iconSize()).width();
        sink += DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::tableSize()).width();
    }
    const double bareCpuPerPhoto = (threadCpuMs() - bareCpu0) / paths.size();
    const double bareWallPerPhoto = double(clock.nsecsElapsed()) / 1e6 / paths.size();
    // The same, keeping the scaled pictures as the window keeps its icons:
    // each then needs memory that has never been touched.
    double keptCpuPerPhoto = 0;
    {
        QVector<QImage> kept;
        kept.reserve(2 * paths.size());
        const double cpu0 = threadCpuMs();
        for (const QString &path : paths) {
            const QImage picture(path);
            kept.append(DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::iconSize()));
            kept.append(DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::tableSize()));
        }
        keptCpuPerPhoto = (threadCpuMs() - cpu0) / paths.size();
    }

    BenchWidget w;
    w.relayout = !QCoreApplication::arguments().contains(QStringLiteral("--no-relayout"));
    w.resize(1280, 900);
    w.show();
    settle(300);
    const double baselineKb = residentKb();
    ProcessMemory::resetPeak();

    // A timer every 5 ms: how late it fires is how long the event loop stalled.
    QElapsedTimer tick;
    double firstLate = -1;
    double maxLate = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(TickMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double late = tick.nsecsElapsed() / 1e6 - TickMs;
        tick.restart();
        if (firstLate < 0)
            firstLate = late;   // the first pass after the listing lays out and paints the new rows
        else
            maxLate = std::max(maxLate, late);
    });

    clock.restart();
    w.openFolder(card, false);
    const double listedMs = clock.nsecsElapsed() / 1e6;
    DiplayThumbnailThread *loader = w.thumbnailThread;
    const int rows = w.iconara2Widget->rowCount();

    // Watched from the loader's thread: its own CPU time when it hands over the last label.
    double loaderCpu = 0;
    double loaderDoneMs = 0;
    QObject::connect(loader, &DiplayThumbnailThread::addLabel, loader, [&](int row, QLabel *) {
        if (row == rows - 1) {
            loaderCpu = threadCpuMs();
            loaderDoneMs = clock.nsecsElapsed() / 1e6;
        }
    }, Qt::DirectConnection);
    // Queued after the window's own connection: runs once the last picture is in.
    double appliedMs = -1;
    QObject receiver;
    QObject::connect(loader, &DiplayThumbnailThread::addLabel, &receiver, [&](int row, QLabel *) {
        if (row == rows - 1)
            appliedMs = clock.nsecsElapsed() / 1e6;
    });

    tick.start();
    probe.start();
    QCoreApplication::processEvents();
    const double shownMs = clock.nsecsElapsed() / 1e6;
    while (appliedMs < 0 && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.stop();
    settle(500);

    int missing = 0;
    for (int row = 0; row < rows; ++row) {
        missing += !w.iconaraWidget->item(row)->data(ThumbnailLoadedRole).toBool();
        missing += !w.iconara2Widget->item(row, 1)->data(ThumbnailLoadedRole).toBool();
    }
    const double kbPerPhoto = (residentKb() - baselineKb) / rows;
    const double peakPerPhoto = (peakKb() - baselineKb) / rows;
    const int worked = std::max(1, rows - 10);
    const double loaderCpuPerPhoto = loaderCpu / worked;
    const double ratio = loaderCpuPerPhoto / bareCpuPerPhoto;

    std::printf("card: %s, %d photos listed, %d rows without their picture, platform %s%s\n",
                qPrintable(card), rows, missing, qPrintable(QGuiApplication::platformName()),
                w.relayout ? "" : ", no relayout");
    std::printf("openFolder returned (both listers filled)  %9.1f ms\n", listedMs);
    std::printf("first event-loop pass done (shown)         %9.1f ms\n", shownMs);
    std::printf("loader ended                                %9.1f ms\n", loaderDoneMs);
    std::printf("last picture applied                        %9.1f ms\n", appliedMs);
    std::printf("bare read + 2 scalings, per photo           %9.3f ms CPU (%.3f ms wall)\n", bareCpuPerPhoto,
                bareWallPerPhoto);
    std::printf("bare, keeping the scaled pictures           %9.3f ms CPU\n", keptCpuPerPhoto);
    std::printf("loader, per photo (%d photos)             %9.3f ms CPU\n", worked, loaderCpuPerPhoto);
    std::printf("loader / bare                               %9.2f   (limit %.1f: %s)\n", ratio, CostLimit,
                verdict(ratio < CostLimit));
    std::printf("loader / bare keeping its pictures          %9.2f\n", loaderCpuPerPhoto / keptCpuPerPhoto);
    std::printf("first pass after the listing late by        %9.1f ms\n", firstLate);
    std::printf("longest stall while pictures load           %9.1f ms (limit %.0f: %s)\n", maxLate, StallLimitMs,
                verdict(maxLate < StallLimitMs));
    std::printf("resident memory per listed photo            %9.1f KB (limit %.0f: %s)\n", kbPerPhoto,
                KbPerPhotoLimit, verdict(kbPerPhoto < KbPerPhotoLimit));
    std::printf("peak resident memory per listed photo       %9.1f KB (limit %.0f: %s)\n", peakPerPhoto,
                KbPerPhotoLimit, verdict(peakPerPhoto < KbPerPhotoLimit));
    return sink > 0 ? 0 : 1;
}
