#include "udisk.h"

#include <QSocketNotifier>

#include "mounttable.h"

UDisk::UDisk(QObject *parent)
    : UDisk(QStringLiteral("/proc/self/mountinfo"), QStringLiteral("/sys"), parent)
{
}

UDisk::UDisk(const QString &mountInfoPath, const QString &sysfsRoot, QObject *parent)
    : QObject(parent)
    , m_mountInfo(mountInfoPath)
    , m_devices(sysfsRoot)
{
    m_disks = readDisks();
}

void UDisk::start()
{
    if (!m_notifier && m_mountInfo.isOpen()) {
        m_notifier = new QSocketNotifier(int(m_mountInfo.handle()), QSocketNotifier::Exception, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &UDisk::refresh);
    }
    m_disks = readDisks();
    emit disksFresh(m_disks.size());
}

void UDisk::refresh()
{
    const QStringList disks = readDisks();
    // Mounts that touch no removable drive leave the list alone, so that
    // the window does not drop the photos it lists.
    if (disks == m_disks)
        return;
    m_disks = disks;
    emit disksFresh(m_disks.size());
}

QStringList UDisk::readDisks()
{
    // The file stays open: the change notification belongs to the open file.
    if (!m_mountInfo.isOpen() && !m_mountInfo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QStringList();
    if (!m_mountInfo.seek(0))
        return QStringList();
    const QByteArray text = m_mountInfo.readAll();

    QStringList disks;
    const QVector<MountTable::Entry> entries = MountTable::parse(text);
    for (const MountTable::Entry &entry : entries) {
        // Only the medium itself, not folders of it bound elsewhere.
        if (entry.root != QLatin1String("/") || disks.contains(entry.mountPoint))
            continue;
        if (m_devices.isRemovableMedium(entry))
            disks.append(entry.mountPoint);
    }
    return disks;
}
