#ifndef BLOCKDEVICES_H
#define BLOCKDEVICES_H

#include <QString>

#include "mounttable.h"

// Tells from the kernel's sysfs tree whether a mounted file system lives on
// a removable medium: a USB stick, a card in a reader, an image of a card.
class BlockDevices
{
public:
    explicit BlockDevices(const QString &sysfsRoot = QStringLiteral("/sys"));

    bool isRemovableMedium(const MountTable::Entry &mount) const;

private:
    QString deviceFolder(const MountTable::Entry &mount) const;
    QString readAttribute(const QString &folder, const QString &name) const;

    QString m_root;
};

#endif // BLOCKDEVICES_H
