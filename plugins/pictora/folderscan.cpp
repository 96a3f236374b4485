#include "folderscan.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QVector>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "folderwalk.h"
#include "imagefile.h"
#include "radiometricfile.h"

namespace {

// How many files are looked at between two stop checks.
constexpr int StopCheckEvery = 256;

struct Entry
{
    qint64 created;   // milliseconds since the epoch, UTC
    int index;        // into the collected file infos
    bool exists;
};

// Creation time in milliseconds since the epoch; file systems without a
// birth time give the metadata change time instead, as QFileInfo::created()
// does. QFileInfo hands file times out in local time, and with TZ unset every
// such conversion makes glibc stat /etc/localtime, four times per file; on
// Linux the time is therefore read with statx() and kept in UTC. Sets exists
// to whether the file could be looked at just now.
qint64 createdMSecs(const QFileInfo &info, bool &exists)
{
#if defined(Q_OS_LINUX) && defined(STATX_BTIME)
    struct statx st;
    const QByteArray path = QFile::encodeName(info.filePath());
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BTIME | STATX_CTIME, &st) == 0) {
        const struct statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
        exists = true;
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
#endif
    exists = info.exists();
    QDateTime t = info.birthTime();
    if (!t.isValid())
        t = info.metadataChangeTime();
    return t.toMSecsSinceEpoch();
}

} // namespace

FolderScan::FolderScan(const QString &path, bool thisFolderOnly, bool onDrive)
    : m_path(path), m_thisFolderOnly(thisFolderOnly), m_onDrive(onDrive)
{
}

FolderScan::Result FolderScan::run(QThread *owner) const
{
    Result result;
    if (m_path.isEmpty() || !QFileInfo(m_path).isDir())
        return result;
    result.ok = true;

    FolderWalk walk([](const QString &name) {
        return name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    });
    walk.setSubFolders(!m_thisFolderOnly);
    walk.setConfined(m_onDrive);
    walk.setStopCheck(m_stop);
    const QVector<QFileInfo> found = walk.walk(m_path);
    result.unreadable = walk.unreadable();

    QVector<Entry> entries;
    entries.reserve(found.size());
    for (int i = 0; i < found.size(); ++i) {
        if (i % StopCheckEvery == 0 && stopNow())
            return result;
        bool exists = false;
        const qint64 created = createdMSecs(found.at(i), exists);
        entries.append({created, i, exists});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return b.created < a.created; });

    result.files.reserve(entries.size());
    result.objects.reserve(entries.size());
    const bool handOver = owner && owner != QThread::currentThread();
    for (int i = 0; i < entries.size(); ++i) {
        if (i % StopCheckEvery == 0 && stopNow()) {
            qDeleteAll(result.objects);
            result.objects.clear();
            result.files.clear();
            return result;
        }
        const Entry &e = entries.at(i);
        // The file was looked at a moment ago; asking again would double the
        // system calls of a scan.
        const QFileInfo &info = found.at(e.index);
        PhotoFile *photo = nullptr;
        if (RadiometricFile::hasJpegSuffix(info)) {
            // A drone writes its visual pictures beside the thermal ones: only
            // JPEGs with raw values are photos here. Thermal photos in a
            // maker's closed format are not either, but they are counted.
            if (!e.exists)
                continue;
            QString maker;
            const RadiometricFile::Kind kind = RadiometricFile::classify(info, &maker);
            if (kind == RadiometricFile::Closed)
                result.closed.append({info.filePath(), maker});
            if (kind != RadiometricFile::Radiometric)
                continue;
            photo = new RadiometricFile(info, e.exists);
        } else {
            photo = new ImageFile(info, e.exists);
            if (!photo->isValid()) {
                delete photo;
                continue;
            }
        }
        if (handOver)
            photo->moveToThread(owner);
        result.files.append(photo);
        result.objects.append(photo);
    }
    return result;
}
