#ifndef IICONARA_H
#define IICONARA_H

#include <QtPlugin>

class QObject;
class IImageFile;
class IPictora;

// The icon lister: one icon per photo of the collection.
class IIconara
{
public:
    virtual QObject *object() = 0;
    virtual void setFiles(IPictora *files) = 0;
    virtual void setCurrentFile(IImageFile *file) = 0;
};

#define IIconara_iid "com.kelo.IIconara"
Q_DECLARE_INTERFACE(IIconara, IIconara_iid)

#endif // IICONARA_H
