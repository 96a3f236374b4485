#ifndef IPICTORA_H
#define IPICTORA_H

#include <QList>
#include <QString>
#include <QtPlugin>

class QObject;
class IImageFile;

// The photo collection of one folder, newest first. Photos handed out stay
// alive through the next scan, and after it while somebody listens to their
// updateUnit signal (as the viewer and the plate do for the photo they show).
class IPictora
{
public:
    virtual QObject *object() = 0;
    virtual bool setFolder(const QString &path, bool thisFolderOnly) = 0;
    virtual QList<IImageFile *> files() const = 0;
    virtual IImageFile *file(int index) const = 0;
};

#define IPictora_iid "com.kelo.IPictora"
Q_DECLARE_INTERFACE(IPictora, IPictora_iid)

#endif // IPICTORA_H
