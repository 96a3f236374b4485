#ifndef RECSERIAL_H
#define RECSERIAL_H

#include <QObject>

#include "recorder.h"
#include "serialdeviceinf.h"
#include "serialrs232virinf.h"

// Both serial interfaces in one double. Whether the camera's port is
// "present" is up to the test; a present port is the first real port of
// the machine, since a port information cannot be made up.
class RecSerial : public QObject, public SerialDeviceInf, public SerialRS232VirInf, public IRecorder
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.RecSerial" FILE "empty.json")
    Q_INTERFACES(SerialDeviceInf SerialRS232VirInf IRecorder)

public:
    Recorder *recorder() override { return &log; }

    QString portName() const override { return name; }
    void setPortName(const QString &n) override { name = n; }
    QList<QSerialPortInfo> ports() const override { return {}; }
    QObject *usbNotifier() override { return this; }
    QSerialPortInfo findPort(int vendorId, int productId) const override
    {
        const_cast<Recorder &>(log).record(QStringLiteral("findPort(%1,%2)").arg(vendorId).arg(productId));
        return present ? QSerialPortInfo::availablePorts().value(0) : QSerialPortInfo();
    }

    bool present = false;
    Q_INVOKABLE void setPresent(bool p) { present = p; }

signals:
    void usbRefreshed();

private:
    Recorder log;
    QString name;
};

#endif // RECSERIAL_H
