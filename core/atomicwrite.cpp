#include "atomicwrite.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace AtomicWrite {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeWith(path, [&bytes](QIODevice *device) {
        return device->write(bytes) == bytes.size();
    }, error);
}

bool writeWith(const QString &path, const std::function<bool(QIODevice *)> &fill, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (!fill(&file)) {
        // The writer's own failure, or the disk's: the save file knows which.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate("AtomicWrite", "The content could not be made.");
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

} // namespace AtomicWrite
