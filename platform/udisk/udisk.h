#ifndef UDISK_H
#define UDISK_H

#include <QFile>
#include <QObject>
#include <QStringList>

#include "blockdevices.h"
#include "iudisk.h"
#include "passthroughfilter.h"

class QSocketNotifier;

// Watches the removable drives that are mounted now. The kernel flags the
// mount table file with an exceptional condition whenever a file system is
// mounted or unmounted, so no polling is needed.
class UDisk : public QObject, public IUDisk
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.UDisk" FILE "udisk.json")
    Q_INTERFACES(IUDisk)

public:
    explicit UDisk(QObject *parent = nullptr);
    // Reads the mount table at mountInfoPath (mountinfo format) and the
    // sysfs tree at sysfsRoot instead of the system's own.
    UDisk(const QString &mountInfoPath, const QString &sysfsRoot, QObject *parent = nullptr);

    QObject *object() override { return this; }
    QAbstractNativeEventFilter *nativeEventFilter() override { return &m_filter; }
    QStringList disks() const override { return m_disks; }
    // Reports the drives once, then watches the mount table.
    void start() override;

public slots:
    // Re-reads the mount table; emits disksFresh when the drives changed.
    void refresh();

signals:
    void disksFresh(int count);

private:
    QStringList readDisks();

    QFile m_mountInfo;
    BlockDevices m_devices;
    PassThroughFilter m_filter;
    QSocketNotifier *m_notifier = nullptr;
    QStringList m_disks;
};

#endif // UDISK_H
