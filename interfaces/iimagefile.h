#ifndef IIMAGEFILE_H
#define IIMAGEFILE_H

#include <QFileInfo>
#include <QtPlugin>

class QObject;
struct ImageFileData;

// One thermal photo of a folder listing. The object behind it emits
// updateUnit(int unit) whenever setUnit() is called.
class IImageFile
{
public:
    virtual QObject *object() = 0;
    virtual bool isValid() const = 0;
    virtual QFileInfo fileInfo() const = 0;
    virtual const ImageFileData *data() const = 0;
    virtual int unit() const = 0;               // -1 unknown, 0 Celsius, else Fahrenheit
    virtual void setUnit(int unit) = 0;
    virtual bool load() = 0;                    // decodes once; false on any failure
};

#define IImageFile_iid "com.kelo.IImageFile"
Q_DECLARE_INTERFACE(IImageFile, IImageFile_iid)

#endif // IIMAGEFILE_H
