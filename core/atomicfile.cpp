/*
 * Small writes gather in memory and go by positioned writes into a temporary file in the target's
 * folder, until a rename puts it over the target. The usual path is open(), write() and seek(),
 * finishWriting(), then commit(); cancelWriting() or the destructor drops the file instead. m_fd
 * tells whether a temporary file is still to be finished or removed, and m_errno holds the first
 * failure, after which writes and commit() refuse.
 */
#include "atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before a write to the system: small writes of image and
// PDF writers cost one system call per this many bytes.
constexpr int BufferSize = 64 * 1024;
// Links deeper than this are a loop.
constexpr int MaxLinkDepth = 40;

} // namespace

// With links a to b to c, a gives c after two steps. After MaxLinkDepth steps the path reached is
// returned as it stands.
QString AtomicFile::resolve(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

AtomicFile::AtomicFile(const QString &path, QObject *parent)
    : QIODevice(parent), m_path(path)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

QString AtomicFile::reason(int errorNumber)
{
    const char *text = nullptr;
    switch (errorNumber) {
    case ENOSPC: text = QT_TRANSLATE_NOOP("AtomicFile", "the disk is full"); break;
    case EDQUOT: text = QT_TRANSLATE_NOOP("AtomicFile", "the disk quota is used up"); break;
    case EFBIG: text = QT_TRANSLATE_NOOP("AtomicFile", "the file is larger than the size limit"); break;
    case EACCES:
    case EPERM: text = QT_TRANSLATE_NOOP("AtomicFile", "permission denied"); break;
    case EROFS: text = QT_TRANSLATE_NOOP("AtomicFile", "the disk is read-only"); break;
    case ENOENT: text = QT_TRANSLATE_NOOP("AtomicFile", "the folder does not exist"); break;
    case ENOTDIR: text = QT_TRANSLATE_NOOP("AtomicFile", "a part of the path is not a folder"); break;
    case EISDIR: text = QT_TRANSLATE_NOOP("AtomicFile", "a folder of that name is in the way"); break;
    case EIO: text = QT_TRANSLATE_NOOP("AtomicFile", "the disk reported an input/output error"); break;
    case ENAMETOOLONG: text = QT_TRANSLATE_NOOP("AtomicFile", "the name is too long"); break;
    case ELOOP: text = QT_TRANSLATE_NOOP("AtomicFile", "the links lead round in a circle"); break;
    case ECANCELED: text = QT_TRANSLATE_NOOP("AtomicFile", "the writing was stopped"); break;
    default:
        return QCoreApplication::translate("AtomicFile", "the file could not be written (system error %1: %2)")
            .arg(errorNumber).arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
    return QCoreApplication::translate("AtomicFile", text);
}

bool AtomicFile::open(OpenMode mode)
{
    // ReadWrite contains the ReadOnly bit, so it is refused here too.
    if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly)) {
        m_errno = EINVAL;
        setErrorString(reason(m_errno));
        return false;
    }
    m_errno = 0;
    m_target = resolve(m_path);
    const QFileInfo target(m_target);
    if (target.isDir())
        return fail(EISDIR);
    // A new name in the target's folder, so that the rename stays on one disk.
    const QString stem = target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".tmp-");
    // O_EXCL turns a name already in use into EEXIST, and another random suffix is tried; a
    // different error ends the search at once.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempName = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16));
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    // A replaced file keeps who may read it.
    struct stat old;
    // The mask drops the file type and keeps the permission bits. With no target yet, 0666 cut
    // down by the umask stays.
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    m_buffer.clear();
    m_buffer.reserve(BufferSize);
    m_bufferStart = 0;
    m_written = 0;
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 maxSize)
{
    if (m_fd < 0 || m_errno != 0)
        return -1;
    // Buffered bytes come earlier in the file and must go first: with 10 held at 0, a block of
    // 100000 lands at 10 and m_bufferStart ends at 100010.
    if (maxSize >= BufferSize) {
        // Large blocks go straight to the file, without a copy.
        if (!flushBuffer() || !writeAt(data, maxSize))
            return -1;
        return maxSize;
    }
    // Both parts are under 65536 bytes here, so the size fits an int and the buffer peaks at
    // 131070 bytes before its flush.
    m_buffer.append(data, int(maxSize));
    if (m_buffer.size() >= BufferSize && !flushBuffer())
        return -1;
    return maxSize;
}

bool AtomicFile::flushBuffer()
{
    if (!writeAt(m_buffer.constData(), m_buffer.size()))
        return false;
    m_buffer.clear();
    return true;
}

// pwrite may take fewer bytes than asked, so the loop goes on from where it stopped. m_bufferStart
// moves only once the whole block is out.
bool AtomicFile::writeAt(const char *p, qint64 left)
{
    qint64 at = m_bufferStart;
    while (left > 0) {
        const ssize_t n = ::pwrite(m_fd, p, size_t(left), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of no bytes sets no errno; counting it as a full disk also keeps the loop from
        // spinning.
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        p += n;
        at += n;
        left -= n;
    }
    m_written = qMax(m_written, at);
    m_bufferStart = at;
    return true;
}

bool AtomicFile::seek(qint64 pos)
{
    // The buffered bytes belong at the old position, so they are written before m_bufferStart
    // moves.
    if (m_fd < 0 || pos < 0 || !flushBuffer())
        return false;
    m_bufferStart = pos;
    return QIODevice::seek(pos);
}

qint64 AtomicFile::size() const
{
    // After 100 bytes, seek(4) and 4 more, the buffer ends at 8 but the file at 100: the larger
    // end counts.
    return qMax(m_written, m_bufferStart + m_buffer.size());
}

bool AtomicFile::finishWriting()
{
    if (m_fd < 0 || m_errno != 0 || !flushBuffer())
        return false;
    // Only a hint: whatever it does not start, commit()'s sync does.
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

// Buffers are not flushed here, so finishWriting() has to run first for the last bytes to be
// included.
void AtomicFile::syncTogether(const std::vector<AtomicFile *> &files)
{
    std::vector<dev_t> synced;
    for (AtomicFile *file : files) {
        struct stat st;
        if (!file || file->m_fd < 0 || file->m_errno != 0 || ::fstat(file->m_fd, &st) != 0)
            continue;
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end())
            continue;
        synced.push_back(st.st_dev);
        // Its failures show again in each file's own sync at commit.
        ::syncfs(file->m_fd);
    }
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return false;
    bool ok = m_errno == 0 && flushBuffer();
    // The data must be on the disk before the name points at it.
    if (ok && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        ok = fail(errno);
    // Some file systems report a failed write only at close, so its result counts. m_fd is cleared
    // either way, or the destructor would close the same number again.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (ok && closed != 0)
        ok = fail(errno);
    if (ok && ::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0)
        ok = fail(errno);
    if (!ok)
        ::unlink(m_tempName.constData());
    m_tempName.clear();
    QIODevice::close();
    return ok;
}

void AtomicFile::cancelWriting()
{
    discard();
    if (isOpen())
        QIODevice::close();
}

// Does nothing once m_fd is -1, so it may follow commit() or an earlier discard().
void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}

// Keeps the first error, the likely cause of later ones, and returns false for callers to pass on.
bool AtomicFile::fail(int errorNumber)
{
    if (m_errno == 0) {
        m_errno = errorNumber;
        setErrorString(reason(errorNumber));
    }
    return false;
}
