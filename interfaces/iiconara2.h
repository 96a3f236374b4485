#ifndef IICONARA2_H
#define IICONARA2_H

#include <QtPlugin>

class QObject;
class IImageFile;
class IPictora;

// The table lister: picture, name, creation time, size and folder per photo.
class IIconara2
{
public:
    virtual QObject *object() = 0;
    virtual void setFiles(IPictora *files) = 0;
    virtual void setCurrentFile(IImageFile *file) = 0;
};

#define IIconara2_iid "com.kelo.IIconara2"
Q_DECLARE_INTERFACE(IIconara2, IIconara2_iid)

#endif // IICONARA2_H
