#ifndef IUDISK_H
#define IUDISK_H

#include <QStringList>
#include <QtPlugin>

class QObject;
class QAbstractNativeEventFilter;

// The removable-drive watcher. Its object emits disksFresh(int count)
// after start() and whenever the set of removable drives may have changed.
class IUDisk
{
public:
    virtual QObject *object() = 0;
    virtual QAbstractNativeEventFilter *nativeEventFilter() = 0;
    virtual QStringList disks() const = 0;   // mount paths, usable as folders
    virtual void start() = 0;
};

#define IUDisk_iid "com.kelo.IUDisk"
Q_DECLARE_INTERFACE(IUDisk, IUDisk_iid)

#endif // IUDISK_H
