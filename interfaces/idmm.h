#ifndef IDMM_H
#define IDMM_H

#include <QtPlugin>

class QObject;
class SerialDeviceInf;
class DmmData;   // a QObject subclass of the device link; the window only passes it on

// The device link to a camera on a virtual serial port. Its object emits
//   opened()  closed()  message(QString)  display(const DmmData *)
class IDmm
{
public:
    virtual QObject *object() = 0;
    virtual bool open(SerialDeviceInf *device) = 0;
    virtual void close() = 0;
};

#define IDmm_iid "com.kelo.IDmm"
Q_DECLARE_INTERFACE(IDmm, IDmm_iid)

#endif // IDMM_H
