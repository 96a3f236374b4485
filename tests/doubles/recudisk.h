/*
 * Reports a list of drives that a test sets, without looking at the system. Setting the list
 * announces nothing; only start() emits the count, so a test sets the drives first.
 */
#ifndef RECUDISK_H
#define RECUDISK_H

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "iudisk.h"
#include "recorder.h"

// A drive watcher whose drives a test sets.
class RecUDisk : public QObject, public IUDisk, public IRecorder, private QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.RecUDisk" FILE "empty.json")
    Q_INTERFACES(IUDisk IRecorder)

public:
    Recorder *recorder() override { return &log; }

    QObject *object() override { return this; }
    QAbstractNativeEventFilter *nativeEventFilter() override { return this; }
    QStringList disks() const override { return drives; }
    void start() override
    {
        // Logged before the signal, so a directly connected slot already finds the entry.
        log.record(QStringLiteral("start()"));
        emit disksFresh(drives.size());
    }

    QStringList drives;
    Q_INVOKABLE void setDrives(const QStringList &d) { drives = d; }

signals:
    void disksFresh(int count);

private:
    // False lets every native event pass on unhandled.
    bool nativeEventFilter(const QByteArray &, void *, long *) override { return false; }

    Recorder log;
};

#endif // RECUDISK_H
