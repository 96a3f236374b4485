#include "pictora.h"

#include "keptrecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "folderwalk.h"
#include "imagefile.h"
#include "radiometricfile.h"

namespace {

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

Pictora::Pictora(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
    scan(true);
}

Pictora::~Pictora()
{
    qDeleteAll(m_owned);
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

void Pictora::reclaim()
{
    // The listers hold the last scan's photos until they are given the new
    // ones; the viewer and the plate listen to the photo they show, which is
    // also the window's current file. Nobody can hold any other photo.
    QSet<IImageFile *> listed;
    for (IImageFile *photo : qAsConst(m_files))
        listed.insert(photo);
    QList<QObject *> kept;
    for (QObject *photo : qAsConst(m_owned)) {
        const auto *record = dynamic_cast<const KeptRecord *>(photo);
        if (listed.contains(qobject_cast<IImageFile *>(photo)) || (record && record->isWatched()))
            kept.append(photo);
        else
            delete photo;
    }
    m_owned.swap(kept);
}

bool Pictora::scan(bool thisFolderOnly, bool onDrive)
{
    reclaim();
    // Consumers may still hold the previous photos, so they are only forgotten here.
    m_files.clear();
    m_unreadable.clear();
    if (m_path.isEmpty() || !QFileInfo(m_path).isDir())
        return false;

    FolderWalk walk([](const QString &name) {
        return name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    });
    walk.setSubFolders(!thisFolderOnly);
    walk.setConfined(onDrive);
    walk.setStopCheck(m_stop);
    const QVector<QFileInfo> found = walk.walk(m_path);
    m_unreadable = walk.unreadable();

    QVector<Entry> entries;
    entries.reserve(found.size());
    for (int i = 0; i < found.size(); ++i) {
        bool exists = false;
        const qint64 created = createdMSecs(found.at(i), exists);
        entries.append({created, i, exists});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return b.created < a.created; });

    m_files.reserve(entries.size());
    for (const Entry &e : qAsConst(entries)) {
        // The file was looked at a moment ago; asking again would double the
        // system calls of a scan.
        const QFileInfo &info = found.at(e.index);
        if (RadiometricFile::hasJpegSuffix(info)) {
            // A drone writes its visual pictures beside the thermal ones: only
            // JPEGs with raw values are photos here.
            if (!e.exists || !RadiometricFile::sniff(info))
                continue;
            auto *photo = new RadiometricFile(info, e.exists);
            m_owned.append(photo);
            m_files.append(photo);
            continue;
        }
        auto *photo = new ImageFile(info, e.exists);
        if (!photo->isValid()) {
            delete photo;
            continue;
        }
        m_owned.append(photo);
        m_files.append(photo);
    }
    return true;
}
