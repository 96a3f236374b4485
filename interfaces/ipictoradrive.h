#ifndef IPICTORADRIVE_H
#define IPICTORADRIVE_H

#include <QString>
#include <QtPlugin>

// The photo collection's listing of a removable drive, found on the
// collection's object by its identifier. What is on a drive is outside
// input: a link on it that leads off the drive is not followed.
class IPictoraDrive
{
public:
    // Lists the drive mounted at path with all its sub-folders, as
    // IPictora::setFolder(path, false) does, without leaving the drive.
    virtual bool setDrive(const QString &path) = 0;
};

#define IPictoraDrive_iid "com.kelo.IPictoraDrive"
Q_DECLARE_INTERFACE(IPictoraDrive, IPictoraDrive_iid)

#endif // IPICTORADRIVE_H
