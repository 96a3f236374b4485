#ifndef PASSTHROUGHFILTER_H
#define PASSTHROUGHFILTER_H

#include <QAbstractNativeEventFilter>

// The native event filter the program installs for the drive watcher. Drive
// changes come from the mount table, so it lets every event pass.
class PassThroughFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};

#endif // PASSTHROUGHFILTER_H
