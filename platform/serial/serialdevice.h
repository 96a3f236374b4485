#ifndef SERIALDEVICE_H
#define SERIALDEVICE_H

#include <QObject>

#include "serialdeviceinf.h"
#include "usbnotifier.h"

// The serial port the device link talks through: the one named with
// setPortName, else the camera's virtual port when it is plugged in.
class SerialDevice : public QObject, public SerialDeviceInf
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.SerialDevice" FILE "serialdevice.json")
    Q_INTERFACES(SerialDeviceInf)

public:
    explicit SerialDevice(QObject *parent = nullptr);

    // Empty when no port was named and the camera is absent.
    QString portName() const override;
    void setPortName(const QString &name) override { m_portName = name; }
    QList<QSerialPortInfo> ports() const override;
    QObject *usbNotifier() override { return &m_notifier; }

private:
    QString m_portName;
    UsbNotifier m_notifier;
};

#endif // SERIALDEVICE_H
