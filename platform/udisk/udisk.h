#ifndef UDISK_H
#define UDISK_H

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "iudisk.h"

// Watches the removable drives that are mounted now.
class UDisk : public QObject, public IUDisk, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.UDisk" FILE "udisk.json")
    Q_INTERFACES(IUDisk)

public:
    explicit UDisk(QObject *parent = nullptr);

    QObject *object() override { return this; }
    QAbstractNativeEventFilter *nativeEventFilter() override { return this; }
    QStringList disks() const override { return m_disks; }
    void start() override;

    // Passes every event on: drive changes come from the mount table.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

signals:
    void disksFresh(int count);

private:
    QStringList m_disks;
};

#endif // UDISK_H
