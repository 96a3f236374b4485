#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class AtomicFile;
class QIODevice;

// Every file this system writes goes through here: into a temporary file
// beside the target, renamed over it only when everything was written. An
// interrupted or failed write leaves the target as it was (or absent),
// never half-written.
namespace AtomicWrite {

// Writes bytes to path. False with a reason in error (if given) on failure.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Lets fill write the file's content to the device (a PDF or image writer,
// for instance); the file is kept only when fill returns true and every
// byte reached the disk.
bool writeWith(const QString &path, const std::function<bool(QIODevice *)> &fill, QString *error = nullptr);

// The first half of writeWith: the content written to a new file beside
// path, not yet synced nor in the target's place. Commit it (AtomicFile::
// commit or a CommitBatch) to keep it; dropping it leaves the target as it
// was. Null, with the reason in error, when anything failed.
std::unique_ptr<AtomicFile> prepare(const QString &path, const std::function<bool(QIODevice *)> &fill,
                                    QString *error = nullptr);
std::unique_ptr<AtomicFile> prepare(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicWrite

#endif // ATOMICWRITE_H
