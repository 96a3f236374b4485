#include "outputcheck.h"

#include "atomicfile.h"

#include <QDir>
#include <QFileInfo>

namespace OutputCheck {

bool hasPhotoSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

QString realPath(const QString &path)
{
    const QFileInfo target(AtomicFile::resolve(path));
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(target.absolutePath()) : folder) + QLatin1Char('/') + target.fileName();
}

QString fileRefusal(const QString &path)
{
    // A forgotten file name makes the shell's first photo the output.
    if (hasPhotoSuffix(path))
        return QStringLiteral("its name is a photo's; a photo is never written over");
    if (hasPhotoSuffix(realPath(path)))
        return QStringLiteral("it is a link to %1; a photo is never written over").arg(realPath(path));
    return QString();
}

bool canBeFolder(const QString &path)
{
    // The nearest part of the path that exists must be a folder we may
    // write into; the rest is made when the work starts.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable() && info.isExecutable();
}

} // namespace OutputCheck
