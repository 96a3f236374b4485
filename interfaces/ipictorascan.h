#ifndef IPICTORASCAN_H
#define IPICTORASCAN_H

#include <QString>
#include <QtPlugin>

// The photo collection's listing on a thread of its own, found on the
// collection's object by its identifier: a survey's folder of tens of
// thousands of photos takes a while to walk, and the window keeps answering
// meanwhile. When a listing is done, the object emits scanned(bool ok) on
// its own thread, and files() then holds the new photos; until then it
// holds the earlier ones.
class IPictoraScan
{
public:
    // Lists path as IPictora::setFolder (onDrive: as IPictoraDrive::setDrive)
    // does. A listing still at work is abandoned: only the last one asked
    // for is ever taken.
    virtual void startScan(const QString &path, bool thisFolderOnly, bool onDrive) = 0;
    // Abandons the listing at work, if any; files() stays as it is.
    virtual void cancelScan() = 0;
    virtual bool isScanning() const = 0;
};

#define IPictoraScan_iid "com.kelo.IPictoraScan"
Q_DECLARE_INTERFACE(IPictoraScan, IPictoraScan_iid)

#endif // IPICTORASCAN_H
