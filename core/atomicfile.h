#ifndef ATOMICFILE_H
#define ATOMICFILE_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

// A file that is written whole or not at all: the bytes go to a new file
// beside the target, which replaces the target only on commit(). Every
// write, the last buffered one included, is checked, and the system's
// reason for a failure is kept, so that a full disk is never a success and
// the user is told what happened in plain words.
class AtomicFile : public QIODevice
{
    Q_OBJECT
public:
    // path: the target; a symbolic link is followed, so the link stays.
    explicit AtomicFile(const QString &path, QObject *parent = nullptr);
    // An open file that was not committed is removed.
    ~AtomicFile() override;

    // Only QIODevice::WriteOnly (Truncate implied) is supported.
    bool open(OpenMode mode) override;
    // Writes what is buffered and asks the system to start putting it on
    // the disk, so that a later commit() waits less. False, with the
    // reason, when a write failed.
    bool finishWriting();
    // Writes what is buffered, syncs and renames the new file over the
    // target. False, with the reason in errorString(), when anything failed;
    // the target is then as it was and the new file is gone.
    bool commit();
    // Puts the written content of many files on their disks in one go, one
    // sync per file system: their commits then wait for little. Files
    // whose writing failed are left out.
    static void syncTogether(const std::vector<AtomicFile *> &files);
    // Drops the new file; the target stays as it was.
    void cancelWriting();

    // The system's error number of the first failure; 0 when none.
    int errorNumber() const { return m_errno; }
    // The target the file replaces, links followed.
    QString targetPath() const { return m_target; }

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    // The file that writing to path replaces: absolute, symbolic links
    // followed, even to a file not yet made.
    static QString resolve(const QString &path);

    // A failure's error number in plain words ("the disk is full").
    static QString reason(int errorNumber);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    bool flushBuffer();
    // Writes size bytes at m_bufferStart and moves it past them.
    bool writeAt(const char *data, qint64 size);
    bool fail(int errorNumber);
    void discard();

    QString m_path;
    QString m_target;
    QByteArray m_tempName;     // in the file system's encoding
    int m_fd = -1;
    QByteArray m_buffer;       // bytes not yet written, due at m_bufferStart
    qint64 m_bufferStart = 0;
    qint64 m_written = 0;      // end of what reached the file
    int m_errno = 0;
};

#endif // ATOMICFILE_H
