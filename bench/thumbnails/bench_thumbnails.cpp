// Listing a memory card of 2,000 photos in nested folders (or, with
// --photos N, a drone survey's flat folder of N photos of one scene, hard
// links to one file; with --distinct N, a flat folder of N different
// photos) and letting the thumbnail loader fill both listers,
// measured in one run: the listing, the first and the last picture shown,
// the loader's cost per photo against a bare read and two scalings of the
// same files, the longest stall of the GUI thread's event loop, and the
// resident memory per listed photo. A plain program, because the work is
// spread over the event loop of one window.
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

#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include "diplaythumbnailthread.h"
#include "itemroles.h"
#include "photogen.h"
#include "processmemory.h"
#include "startup.h"
#include "threadclock.h"
#include "widget.h"

namespace {

constexpr int CardPhotos = 2000;
constexpr int CardFolders = 31;
constexpr double CostLimit = 1.3;
constexpr double StallLimitMs = 30.0;
constexpr double KbPerPhotoLimit = 30.0;
constexpr double FirstPicturesLimitMs = 2000.0;
constexpr double AllPicturesLimitMs = 60000.0;
constexpr int TickMs = 5;
// The bare loops read this many photos at most: their cost per photo does
// not depend on the folder's size, and kept pictures of 50,000 photos would
// not fit.
constexpr int BarePhotos = 2000;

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

// A survey's folder of count photos of one scene, as pyrelle-photogen
// --same-scene writes them, all but the first as hard links to it: the
// folder costs the disk one photo. Written once: /tmp/pyrelle-bench-survey-<count>.
QStringList surveyPhotos(const QString &folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(folder + QStringLiteral("/IMG_%1.bmp").arg(i + 1, 5, 10, QLatin1Char('0')));
    if (QFile::exists(folder + QStringLiteral("/.complete")))
        return paths;
    QDir(folder).removeRecursively();
    PhotoGen::PhotoSpec recipe;
    if (PhotoGen::writeSeries(folder, recipe, 1, 1, QDateTime::currentDateTime().addDays(-1), 1, false).isEmpty())
        return QStringList();
    for (int i = 1; i < count; ++i) {
        if (::link(QFile::encodeName(paths.first()).constData(), QFile::encodeName(paths.at(i)).constData()) != 0)
            return QStringList();
    }
    QFile marker(folder + QStringLiteral("/.complete"));
    marker.open(QIODevice::WriteOnly);
    return paths;
}

// A survey's flat folder of count different photos, each its own scene, as
// pyrelle-photogen --count writes them: every picture is read from its own
// file, as from a real card. Written once: /tmp/pyrelle-bench-distinct-<count>
// (231 KB a photo on disk).
QStringList distinctPhotos(const QString &folder, int count)
{
    const QString marker = folder + QStringLiteral("/.complete");
    if (QFile::exists(marker)) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
        QStringList paths;
        for (const QString &name : names)
            paths.append(folder + QLatin1Char('/') + name);
        if (paths.size() == count)
            return paths;
    }
    QDir(folder).removeRecursively();
    PhotoGen::PhotoSpec recipe;
    const QStringList paths = PhotoGen::writeSeries(folder, recipe, count, 1,
                                                    QDateTime::currentDateTime().addSecs(-qint64(count)), 1, true);
    if (paths.size() == count) {
        QFile done(marker);
        done.open(QIODevice::WriteOnly);
    }
    return paths;
}

// --cold: the photos' pages leave the page cache, so that they are read from
// the disk as from a card just put in. Only clean pages can go: the written
// photos are flushed first. Returns how many files could not be opened.
int evictFromCache(const QStringList &paths)
{
    int failed = 0;
    for (const QString &path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            ++failed;
            continue;
        }
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    return failed;
}

double monotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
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

// Times each event the application hands out, so that --stalls can say
// which handler a stall was spent in.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth > 0) {
            ++depth;
            const bool done = QApplication::notify(receiver, event);
            --depth;
            return done;
        }
        ++depth;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = ThreadClock::cpuMs();
        // The class name is static text: nothing is copied per event.
        const char *name = receiver->metaObject()->className();
        const int type = event->type();
        const bool done = QApplication::notify(receiver, event);
        const double ms = clock.nsecsElapsed() / 1e6;
        --depth;
        if (ms > longestMs) {
            longestMs = ms;
            longestCpuMs = ThreadClock::cpuMs() - cpu0;
            longestName = name;
            longestType = type;
        }
        return done;
    }

    // The longest event since the last call in milliseconds, the GUI
    // thread's processor time in it (less when the thread waited for a core
    // or for the display), and what it was.
    double takeLongest(const char *&name, int &type, double &cpuMs)
    {
        const double ms = longestMs;
        longestMs = 0;
        name = longestName;
        type = longestType;
        cpuMs = longestCpuMs;
        return ms;
    }

private:
    int depth = 0;
    double longestMs = 0;
    double longestCpuMs = 0;
    const char *longestName = "";
    int longestType = 0;
};

int main(int argc, char *argv[])
{
    Startup::fixLocalTimeZone();
    TimedApplication app(argc, argv);
    QTemporaryDir program;
    QFile::link(QStringLiteral(PYRELLE_PLUGIN_DIR), program.filePath(QStringLiteral("Lib")));
    Startup::setProgramFolder(program.path());

    const QStringList arguments = QCoreApplication::arguments();
    const int photosAt = arguments.indexOf(QStringLiteral("--photos"));
    const int distinctAt = arguments.indexOf(QStringLiteral("--distinct"));
    if (photosAt > 0 && distinctAt > 0)
        qFatal("--photos and --distinct exclude each other");
    const int countAt = std::max(photosAt, distinctAt);
    const int photos = countAt > 0 ? arguments.value(countAt + 1).toInt() : CardPhotos;
    if (photos < 11)
        qFatal("--photos and --distinct need a count of at least 11");
    QString card = QDir::tempPath() + QStringLiteral("/pyrelle-bench-card-2000");
    if (photosAt > 0)
        card = QDir::tempPath() + QStringLiteral("/pyrelle-bench-survey-%1").arg(photos);
    else if (distinctAt > 0)
        card = QDir::tempPath() + QStringLiteral("/pyrelle-bench-distinct-%1").arg(photos);
    const QStringList paths = photosAt > 0 ? surveyPhotos(card, photos)
                              : distinctAt > 0 ? distinctPhotos(card, photos)
                                               : cardPhotos(card);
    if (paths.size() != photos)
        qFatal("cannot write the photos into %s", qPrintable(card));
    const bool cold = arguments.contains(QStringLiteral("--cold"));
    if (cold && evictFromCache(paths) > 0)
        qFatal("cannot open the photos in %s", qPrintable(card));

    BenchWidget w;
    w.relayout = !arguments.contains(QStringLiteral("--no-relayout"));
    // --stalls: each stall over half the limit on stderr, with when it ended
    // and the longest event handled meanwhile.
    const bool showStalls = arguments.contains(QStringLiteral("--stalls"));
    w.resize(1280, 900);
    w.show();
    settle(300);
    // The window's growth is measured from here: heap left over from
    // earlier work must not be counted as the pictures' memory.
    malloc_trim(0);
    const double baselineKb = residentKb();
    ProcessMemory::resetPeak();

    // A timer every 5 ms, running from before the folder is chosen: how late
    // it fires is how long the event loop stalled, the listing's passes and
    // the first pass after it (which lays out and paints the new rows)
    // included.
    QElapsedTimer clock;
    QElapsedTimer tick;
    double firstLate = -1;
    double maxLate = 0;
    double maxLateListing = 0;   // until both listers are filled
    double shownMs = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(TickMs);
    double cpuAtTick = ThreadClock::cpuMs();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double late = tick.nsecsElapsed() / 1e6 - TickMs;
        tick.restart();
        const double cpu = ThreadClock::cpuMs();
        const double cpuMs = cpu - cpuAtTick;
        cpuAtTick = cpu;
        if (firstLate < 0)
            firstLate = late;
        maxLate = std::max(maxLate, late);
        const char *eventName = "";
        int eventType = 0;
        double eventCpuMs = 0;
        const double eventMs = app.takeLongest(eventName, eventType, eventCpuMs);
        if (showStalls && late > StallLimitMs / 2)
            // The monotonic clock's reading matches the samples of perf record -k CLOCK_MONOTONIC.
            std::fprintf(stderr, "stall of %.1f ms ending at %.1f ms (monotonic %.3f s)%s; window's thread busy %.1f ms; "
                                 "longest event %.1f ms (%.1f ms busy): %s, event %d\n",
                         late, clock.nsecsElapsed() / 1e6, monotonicSeconds(),
                         w.isListingPhotos() ? " (listing)" : "", cpuMs, eventMs, eventCpuMs, eventName, eventType);
        if (w.isListingPhotos())
            maxLateListing = std::max(maxLateListing, late);
        // The first rows come with their pictures; this pass has painted them.
        if (shownMs < 0 && w.iconara2Widget->rowCount() > 0)
            shownMs = clock.nsecsElapsed() / 1e6;
    });

    clock.start();
    tick.start();
    probe.start();
    w.openFolder(card, false);
    const double openMs = clock.nsecsElapsed() / 1e6;
    while (w.isListingPhotos() && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double listedMs = clock.nsecsElapsed() / 1e6;
    DiplayThumbnailThread *loader = w.thumbnailThread;
    const int rows = w.iconara2Widget->rowCount();

    // Watched from the loader's thread: its own CPU time when it hands over the last label.
    double loaderCpu = 0;
    double loaderDoneMs = 0;
    QObject::connect(loader, &DiplayThumbnailThread::addLabel, loader, [&](int row) {
        if (row == rows - 1) {
            loaderCpu = ThreadClock::cpuMs();
            loaderDoneMs = clock.nsecsElapsed() / 1e6;
        }
    }, Qt::DirectConnection);
    // Queued after the window's own connection: runs once the last picture is in.
    double appliedMs = -1;
    QObject receiver;
    QObject::connect(loader, &DiplayThumbnailThread::addLabel, &receiver, [&](int row) {
        if (row == rows - 1)
            appliedMs = clock.nsecsElapsed() / 1e6;
    });

    while (appliedMs < 0 && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.stop();
    settle(500);
    const double maxLateAll = maxLate;
    const double firstListingStall = maxLateListing;

    int missing = 0;
    for (int row = 0; row < rows; ++row) {
        missing += !w.iconaraWidget->item(row)->data(ThumbnailLoadedRole).toBool();
        missing += !w.iconara2Widget->item(row, 1)->data(ThumbnailLoadedRole).toBool();
    }
    const double kbPerPhoto = (residentKb() - baselineKb) / rows;
    const double peakPerPhoto = (peakKb() - baselineKb) / rows;
    const int worked = std::max(1, rows - 10);
    const double loaderCpuPerPhoto = loaderCpu / worked;
    w.stopThumbnailThread();

    // The same folder chosen twice more: the rows of the listing before go
    // a part at a time, and at the second time the photos of the first
    // listing too. The loader is stopped as soon as it starts.
    double relistStall = 0;
    double relistMs = 0;
    for (int round = 0; round < 2; ++round) {
        maxLate = 0;
        QElapsedTimer again;
        again.start();
        tick.restart();
        probe.start();
        w.openFolder(card, false);
        while (w.isListingPhotos() && again.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        relistMs = std::max(relistMs, again.nsecsElapsed() / 1e6);
        w.stopThumbnailThread();
        settle(300);
        probe.stop();
        relistStall = std::max(relistStall, maxLate);
    }

    // The bare work for each photo: read the file, scale it for both views.
    // Run after the window, whose memory it would otherwise blur.
    const QStringList bare = paths.mid(0, BarePhotos);
    // Read from the disk as the loader read them.
    if (cold)
        evictFromCache(bare);
    QElapsedTimer bareClock;
    bareClock.start();
    const double bareCpu0 = ThreadClock::cpuMs();
    qint64 sink = 0;
    for (const QString &path : bare) {
        const QImage picture(path);
        sink += DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::iconSize()).width();
        sink += DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::tableSize()).width();
    }
    const double bareCpuPerPhoto = (ThreadClock::cpuMs() - bareCpu0) / bare.size();
    const double bareWallPerPhoto = double(bareClock.nsecsElapsed()) / 1e6 / bare.size();
    // The same, keeping the scaled pictures as the window keeps its icons:
    // each then needs memory that has never been touched.
    double keptCpuPerPhoto = 0;
    if (cold)
        evictFromCache(bare);
    {
        QVector<QImage> kept;
        kept.reserve(2 * bare.size());
        const double cpu0 = ThreadClock::cpuMs();
        for (const QString &path : bare) {
            const QImage picture(path);
            kept.append(DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::iconSize()));
            kept.append(DiplayThumbnailThread::fitPicture(picture, DiplayThumbnailThread::tableSize()));
        }
        keptCpuPerPhoto = (ThreadClock::cpuMs() - cpu0) / bare.size();
    }
    const double ratio = loaderCpuPerPhoto / bareCpuPerPhoto;
    const double longestStall = std::max({openMs, maxLateAll, relistStall});

    std::printf("folder: %s, %d photos listed, %d rows without their picture, platform %s%s%s\n",
                qPrintable(card), rows, missing, qPrintable(QGuiApplication::platformName()),
                w.relayout ? "" : ", no relayout", cold ? ", read from the disk" : "");
    std::printf("openFolder returned                         %9.1f ms\n", openMs);
    std::printf("first rows and pictures shown               %9.1f ms (limit %.0f: %s)\n", shownMs,
                FirstPicturesLimitMs, verdict(shownMs >= 0 && shownMs < FirstPicturesLimitMs));
    std::printf("both listers filled                         %9.1f ms\n", listedMs);
    std::printf("loader ended                                %9.1f ms\n", loaderDoneMs);
    std::printf("last picture applied                        %9.1f ms (limit %.0f: %s)\n", appliedMs,
                AllPicturesLimitMs, verdict(appliedMs >= 0 && appliedMs < AllPicturesLimitMs));
    std::printf("bare read + 2 scalings, per photo           %9.3f ms CPU (%.3f ms wall)\n", bareCpuPerPhoto,
                bareWallPerPhoto);
    std::printf("bare, keeping the scaled pictures           %9.3f ms CPU\n", keptCpuPerPhoto);
    std::printf("loader, per photo (%d photos)             %9.3f ms CPU\n", worked, loaderCpuPerPhoto);
    std::printf("loader / bare                               %9.2f   (limit %.1f: %s)\n", ratio, CostLimit,
                verdict(ratio < CostLimit));
    std::printf("loader / bare keeping its pictures          %9.2f\n", loaderCpuPerPhoto / keptCpuPerPhoto);
    std::printf("first pass after choosing the folder late by%9.1f ms\n", firstLate);
    std::printf("longest stall while listing                 %9.1f ms\n", firstListingStall);
    std::printf("longest stall of the event loop             %9.1f ms (listing and pictures)\n", maxLateAll);
    std::printf("listing again, in place of the same photos  %9.1f ms, longest stall %.1f ms\n", relistMs,
                relistStall);
    std::printf("longest stall, the listing included         %9.1f ms (limit %.0f: %s)\n", longestStall,
                StallLimitMs, verdict(longestStall < StallLimitMs));
    std::printf("resident memory per listed photo            %9.1f KB (limit %.0f: %s)\n", kbPerPhoto,
                KbPerPhotoLimit, verdict(kbPerPhoto < KbPerPhotoLimit));
    std::printf("peak resident memory per listed photo       %9.1f KB (limit %.0f: %s)\n", peakPerPhoto,
                KbPerPhotoLimit, verdict(peakPerPhoto < KbPerPhotoLimit));
    return sink > 0 ? 0 : 1;
}
