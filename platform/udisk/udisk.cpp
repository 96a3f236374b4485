#include "udisk.h"

UDisk::UDisk(QObject *parent)
    : QObject(parent)
{
}

void UDisk::start()
{
    emit disksFresh(m_disks.size());
}

bool UDisk::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
