#include "folderwalk.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The name as it is on disk, with bytes outside printable ASCII escaped.
QString escaped(const QByteArray &name)
{
    QString out;
    for (const char c : name) {
        const uchar u = uchar(c);
        out += u >= 0x20 && u < 0x7f ? QString(QLatin1Char(c)) : QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

unsigned char typeOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return DT_REG;
    if (S_ISDIR(mode))
        return DT_DIR;
    if (S_ISLNK(mode))
        return DT_LNK;
    return DT_UNKNOWN;
}

} // namespace

FolderWalk::FolderWalk(std::function<bool(const QString &name)> wanted)
    : m_wanted(std::move(wanted))
{
}

QVector<QFileInfo> FolderWalk::walk(const QString &root)
{
    m_visited.clear();
    m_found.clear();
    m_unreadable.clear();
    m_stopped = false;
    m_root.clear();
    if (m_confined) {
        char *real = ::realpath(QFile::encodeName(root).constData(), nullptr);
        if (real)
            m_root = QFile::decodeName(real);
        std::free(real);
    }
    walkFolder(root);
    QVector<QFileInfo> found;
    found.swap(m_found);
    return found;
}

// Recursion is bounded by the length of a path (PATH_MAX): every level
// adds at least two characters to it.
void FolderWalk::walkFolder(const QString &folder)
{
    if (m_stop && m_stop()) {
        m_stopped = true;
        return;
    }
    QVector<Entry> entries;
    if (!listFolder(folder, entries))
        return;
    for (const Entry &e : qAsConst(entries)) {
        if (m_stopped)
            return;
        take(joined(folder, e.name), e.name, e.type);
    }
}

// The folder's entries in name order, or false when it was walked already
// or cannot be listed.
bool FolderWalk::listFolder(const QString &folder, QVector<Entry> &entries)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_unreadable.append(folder);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        m_unreadable.append(folder);
        return false;
    }
    const QPair<quint64, quint64> id(quint64(st.st_dev), quint64(st.st_ino));
    if (m_visited.contains(id)) {
        ::close(fd);
        return false;
    }
    m_visited.insert(id);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        m_unreadable.append(folder);
        return false;
    }
    while (const struct dirent *d = ::readdir(dir)) {
        const QByteArray raw(d->d_name);
        // Hidden entries, and with them "." and "..", are not listed.
        if (raw.startsWith('.'))
            continue;
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) != raw) {
            // No path made from such a name would find the file again. Said
            // of the photos and folders the walk would have taken.
            if (d->d_type == DT_DIR ? !m_subFolders : !m_wanted(name))
                continue;
            qWarning("Left out %s: its name is not valid in the system's encoding",
                     qPrintable(joined(folder, escaped(raw))));
            continue;
        }
        entries.append({name, name.toLower(), d->d_type});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

void FolderWalk::take(const QString &path, const QString &name, unsigned char type)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (type == DT_UNKNOWN) {
        if (::lstat(encoded.constData(), &st) != 0)
            return;
        type = typeOfMode(st.st_mode);
    }
    if (type == DT_LNK) {
        // A broken link is no file; a link off a drive is not followed.
        if (::stat(encoded.constData(), &st) != 0 || (m_confined && leadsOutside(path)))
            return;
        type = typeOfMode(st.st_mode);
    }
    if (type == DT_REG) {
        if (m_wanted(name))
            m_found.append(QFileInfo(path));
    } else if (type == DT_DIR && m_subFolders) {
        walkFolder(path);
    }
}

bool FolderWalk::leadsOutside(const QString &link) const
{
    if (m_root.isEmpty())
        return true;
    char *real = ::realpath(QFile::encodeName(link).constData(), nullptr);
    if (!real)
        return true;
    const QString target = QFile::decodeName(real);
    std::free(real);
    return target != m_root && !target.startsWith(joined(m_root, QString()));
}
