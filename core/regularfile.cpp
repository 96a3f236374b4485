#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool RegularFile::open(QFile &file, const QString &path, QString *error)
{
    if (file.isOpen())
        file.close();
#if defined(Q_OS_UNIX)
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // A device is never opened at all: opening some has effects of its own.
    if (::stat(name.constData(), &st) != 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("not a plain file"));
    // The file may be swapped for a pipe between the look and the open:
    // O_NONBLOCK keeps the open from waiting, and the open file is looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, QStringLiteral("not a plain file"));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("not a plain file"));
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) || fail(error, file.errorString());
#endif
}
