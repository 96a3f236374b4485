#include "pictora.h"

#include "keptrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <atomic>

#include "imagefile.h"
#include "radiometricfile.h"

// A listing on its own thread: the stop flag it watches, and what it found.
struct PictoraScanJob
{
    std::atomic_bool stop{false};
    QThread *thread = nullptr;
    FolderScan::Result result;
};

Pictora::Pictora(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
    m_reaper.setInterval(0);
    connect(&m_reaper, &QTimer::timeout, this, &Pictora::reap);
    // The plug-in's collection lives as long as the process: no scan thread
    // may still be walking when the program ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Pictora::endScans);
    scan(true);
}

Pictora::~Pictora()
{
    endScans();
    qDeleteAll(m_doomed);
    qDeleteAll(m_watched);
    qDeleteAll(m_earlier);
    qDeleteAll(m_listed);
}

bool Pictora::setFolder(const QString &path, bool thisFolderOnly)
{
    m_path = path;
    return scan(thisFolderOnly);
}

IImageFile *Pictora::file(int index) const
{
    return index >= 0 && index < m_files.size() ? m_files.at(index) : nullptr;
}

QObject *Pictora::createPhoto(const QFileInfo &info)
{
    if (RadiometricFile::hasJpegSuffix(info))
        return new RadiometricFile(info);
    return new ImageFile(info);
}

bool Pictora::setDrive(const QString &path)
{
    m_path = path;
    return scan(false, true);
}

void Pictora::startScan(const QString &path, bool thisFolderOnly, bool onDrive)
{
    cancelScan();
    m_path = path;
    auto job = std::make_shared<PictoraScanJob>();
    QThread *owner = thread();
    // The job stays in m_scans until its thread has ended, also when a later
    // listing has taken its place.
    job->thread = QThread::create([job = job.get(), path, thisFolderOnly, onDrive, owner] {
        FolderScan scan(path, thisFolderOnly, onDrive);
        scan.setStopCheck([job] { return job->stop.load(); });
        job->result = scan.run(owner);
    });
    // Posted to the thread object, so that deleting an ended scan's thread
    // also drops its result still on the way (at quit, where endScans has
    // taken the photos already).
    connect(job->thread, &QThread::finished, job->thread, [this, job] { scanFinished(job); });
    m_scans.append(job);
    m_current = job;
    job->thread->start();
}

void Pictora::endScans()
{
    for (const auto &job : qAsConst(m_scans)) {
        job->stop = true;
        job->thread->wait();
        // With the thread go its connection and its queued finish: events
        // run after the quit must not hand out, or delete, these photos again.
        delete job->thread;
        qDeleteAll(job->result.objects);
    }
    m_scans.clear();
    m_current.reset();
}

void Pictora::cancelScan()
{
    if (!m_current)
        return;
    m_current->stop = true;
    m_current.reset();
}

void Pictora::scanFinished(const std::shared_ptr<PictoraScanJob> &job)
{
    job->thread->wait();
    delete job->thread;
    job->thread = nullptr;
    m_scans.removeOne(job);
    if (job != m_current) {
        m_doomed.append(job->result.objects);
        reap();
        return;
    }
    m_current.reset();
    // The photos of the listing before the last may be tens of thousands:
    // they are deleted a part per pass of the event loop.
    reclaim(false);
    install(job->result);
    emit scanned(job->result.ok);
}

void Pictora::install(FolderScan::Result &found)
{
    m_files = found.files;
    m_listed = found.objects;
    m_unreadable = found.unreadable;
    m_closed = found.closed;
    found.files.clear();
    found.objects.clear();
}

void Pictora::reclaim(bool now)
{
    // The listers hold the last scan's photos until they are given the new
    // ones; the viewer and the plate listen to the photo they show, which is
    // also the window's current file. Nobody can hold any other photo: the
    // photos of the scan before the last, and those kept earlier because
    // they were on show, go unless they are on show now.
    m_doomed.append(m_earlier);
    m_doomed.append(m_watched);
    m_watched.clear();
    m_earlier = m_listed;
    m_listed.clear();
    if (now) {
        while (!m_doomed.isEmpty())
            reapOne();
    } else {
        reap();
    }
}

void Pictora::reapOne()
{
    QObject *photo = m_doomed.takeLast();
    const auto *record = dynamic_cast<const KeptRecord *>(photo);
    if (record && record->isWatched())
        m_watched.append(photo);
    else
        delete photo;
}

void Pictora::reap()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_doomed.isEmpty() && clock.elapsed() < ReapBudgetMs) {
        for (int i = 0; i < ReapStep && !m_doomed.isEmpty(); ++i)
            reapOne();
    }
    if (m_doomed.isEmpty())
        m_reaper.stop();
    else if (!m_reaper.isActive())
        m_reaper.start();
}

bool Pictora::scan(bool thisFolderOnly, bool onDrive)
{
    // A listing asked for here and now replaces one still at work.
    cancelScan();
    reclaim(true);
    // Consumers may still hold the previous photos, so they are only forgotten here.
    m_files.clear();
    m_unreadable.clear();
    m_closed.clear();

    FolderScan folder(m_path, thisFolderOnly, onDrive);
    folder.setStopCheck(m_stop);
    FolderScan::Result found = folder.run(thread());
    install(found);
    return found.ok;
}
