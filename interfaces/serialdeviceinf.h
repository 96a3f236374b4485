#ifndef SERIALDEVICEINF_H
#define SERIALDEVICEINF_H

#include <QSerialPortInfo>
#include <QString>
#include <QtPlugin>

class QObject;

// The serial port the device link talks through. usbNotifier()'s object
// emits usbRefreshed() whenever serial ports may have come or gone.
class SerialDeviceInf
{
public:
    virtual QString portName() const = 0;
    virtual void setPortName(const QString &name) = 0;
    virtual QList<QSerialPortInfo> ports() const = 0;
    virtual QObject *usbNotifier() = 0;
};

#define SerialDeviceInf_iid "com.kelo.SerialDeviceInf"
Q_DECLARE_INTERFACE(SerialDeviceInf, SerialDeviceInf_iid)

#endif // SERIALDEVICEINF_H
