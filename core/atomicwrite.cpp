#include "atomicwrite.h"

#include "atomicfile.h"

#include <QCoreApplication>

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
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (!fill(&file)) {
        // The writer's own failure, or the disk's: the file knows which.
        const QString reason = file.errorNumber() != 0
            ? file.errorString()
            : QCoreApplication::translate("AtomicWrite", "the content could not be made");
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

} // namespace AtomicWrite
