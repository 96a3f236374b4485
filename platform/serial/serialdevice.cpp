#include "serialdevice.h"

SerialDevice::SerialDevice(QObject *parent)
    : QObject(parent)
{
}

QList<QSerialPortInfo> SerialDevice::ports() const
{
    return QSerialPortInfo::availablePorts();
}

QSerialPortInfo SerialDevice::findPort(int vendorId, int productId) const
{
    const QList<QSerialPortInfo> all = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : all) {
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()
            && info.vendorIdentifier() == vendorId && info.productIdentifier() == productId)
            return info;
    }
    return QSerialPortInfo();
}
