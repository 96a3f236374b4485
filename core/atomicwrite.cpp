/*
 * Both prepare() forms end in the one that opens the file, lets a callback fill it and flushes it;
 * writeFile() and writeWith() then add the commit. The unique_ptr owns the uncommitted file, and
 * its destructor removes it.
 */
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
    const std::unique_ptr<AtomicFile> file = prepare(path, bytes, error);
    if (!file)
        return false;
    if (!file->commit())
        return fail(error, file->errorString());
    return true;
}

bool writeWith(const QString &path, const std::function<bool(QIODevice *)> &fill, QString *error)
{
    const std::unique_ptr<AtomicFile> file = prepare(path, fill, error);
    if (!file)
        return false;
    if (!file->commit())
        return fail(error, file->errorString());
    return true;
}

std::unique_ptr<AtomicFile> prepare(const QString &path, const std::function<bool(QIODevice *)> &fill,
                                    QString *error)
{
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        fail(error, file->errorString());
        return nullptr;
    }
    // finishWriting() also returns false after an earlier failed write, so a fill that ignores
    // write errors and returns true is still caught.
    if (!fill(file.get()) || !file->finishWriting()) {
        // The writer's own failure, or the disk's: the file knows which.
        const QString reason = file->errorNumber() != 0
            ? file->errorString()
            : QCoreApplication::translate("AtomicWrite", "the content could not be made");
        // The reason is copied before this call, because closing a QIODevice resets its error
        // string.
        file->cancelWriting();
        fail(error, reason);
        return nullptr;
    }
    return file;
}

std::unique_ptr<AtomicFile> prepare(const QString &path, const QByteArray &bytes, QString *error)
{
    // The reference to bytes is enough: fill runs before prepare() returns. A short write counts
    // as failure.
    return prepare(path, [&bytes](QIODevice *device) {
        return device->write(bytes) == bytes.size();
    }, error);
}

} // namespace AtomicWrite
