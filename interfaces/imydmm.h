#ifndef IMYDMM_H
#define IMYDMM_H

#include <QString>
#include <QtPlugin>

class QObject;

// Second face of the device link: what the link is connected to now.
class IMyDmm
{
public:
    virtual QObject *object() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
};

#define IMyDmm_iid "com.kelo.IMyDmm"
Q_DECLARE_INTERFACE(IMyDmm, IMyDmm_iid)

#endif // IMYDMM_H
