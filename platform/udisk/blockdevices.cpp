#include "blockdevices.h"

#include <QFile>
#include <QFileInfo>

namespace {

// File systems that a camera writes on its cards; a loop device carrying one
// is taken for an image of such a card.
bool isCardFileSystem(const QString &type)
{
    return type == QLatin1String("vfat") || type == QLatin1String("msdos")
        || type == QLatin1String("exfat");
}

} // namespace

BlockDevices::BlockDevices(const QString &sysfsRoot)
    : m_root(QFileInfo(sysfsRoot).canonicalFilePath())
{
}

QString BlockDevices::readAttribute(const QString &folder, const QString &name) const
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(256)).trimmed();
}

QString BlockDevices::deviceFolder(const MountTable::Entry &mount) const
{
    if (m_root.isEmpty())
        return QString();
    QString link;
    if (mount.major != 0) {
        link = QStringLiteral("%1/dev/block/%2:%3").arg(m_root).arg(mount.major).arg(mount.minor);
    } else if (mount.source.startsWith(QLatin1String("/dev/"))) {
        // Some file systems (btrfs) report an anonymous device number; the
        // source still names the block device.
        const QFileInfo source(mount.source);
        const QString name = source.exists() ? QFileInfo(source.canonicalFilePath()).fileName()
                                             : source.fileName();
        link = QStringLiteral("%1/class/block/%2").arg(m_root, name);
    } else {
        return QString();
    }
    return QFileInfo(link).canonicalFilePath();
}

bool BlockDevices::isRemovableMedium(const MountTable::Entry &mount) const
{
    const QString device = deviceFolder(mount);
    if (device.isEmpty())
        return false;
    // A partition's own folder sits inside its disk's folder.
    const QString disk = QFileInfo::exists(device + QLatin1String("/partition"))
        ? QFileInfo(device).absolutePath()
        : device;

    if (readAttribute(disk, QStringLiteral("removable")) == QLatin1String("1"))
        return true;
    const QString path = disk.mid(m_root.size());
    if (path.contains(QLatin1String("/usb")))
        return true;
    // Card readers on the MMC bus report cards as not removable; eMMC
    // soldered to the board says "MMC" here, a card "SD".
    if (readAttribute(disk, QStringLiteral("device/type")) == QLatin1String("SD"))
        return true;
    if (QFileInfo::exists(disk + QLatin1String("/loop/backing_file")))
        return isCardFileSystem(mount.fsType);
    return false;
}
