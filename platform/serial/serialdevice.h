#ifndef SERIALDEVICE_H
#define SERIALDEVICE_H

#include <QObject>

#include "serialdeviceinf.h"
#include "serialrs232virinf.h"

// The serial ports of this machine: finds the camera's virtual port and
// tells when ports come or go.
class SerialDevice : public QObject, public SerialDeviceInf, public SerialRS232VirInf
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.SerialDevice" FILE "serialdevice.json")
    Q_INTERFACES(SerialDeviceInf SerialRS232VirInf)

public:
    explicit SerialDevice(QObject *parent = nullptr);

    QString portName() const override { return m_portName; }
    void setPortName(const QString &name) override { m_portName = name; }
    QList<QSerialPortInfo> ports() const override;
    QObject *usbNotifier() override { return this; }
    QSerialPortInfo findPort(int vendorId, int productId) const override;

signals:
    void usbRefreshed();

private:
    QString m_portName;
};

#endif // SERIALDEVICE_H
