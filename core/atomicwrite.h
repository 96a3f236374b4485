#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include <QByteArray>
#include <QString>

#include <functional>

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

} // namespace AtomicWrite

#endif // ATOMICWRITE_H
