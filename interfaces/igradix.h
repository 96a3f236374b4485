#ifndef IGRADIX_H
#define IGRADIX_H

#include <QtPlugin>

class QObject;
class IImageFile;

// The colour-range plate. Its object emits rangeChanged(int minV, int maxV)
// with palette indices (0 is the hot top of the bar, maxV <= minV).
class IGradix
{
public:
    virtual QObject *object() = 0;
    virtual void setImageFile(IImageFile *file) = 0;
};

#define IGradix_iid "com.kelo.IGradix"
Q_DECLARE_INTERFACE(IGradix, IGradix_iid)

#endif // IGRADIX_H
