/*
 * Picks the port to open and lists those present, querying the system afresh each time.
 */
#include "serialdevice.h"

#include "portlookup.h"

SerialDevice::SerialDevice(QObject *parent)
    : QObject(parent)
{
}

QString SerialDevice::portName() const
{
    // A set name wins even if its port is absent; setting an empty one restores the lookup.
    if (!m_portName.isEmpty())
        return m_portName;
    const QSerialPortInfo camera
        = PortLookup::findPresent(PortLookup::CameraVendorId, PortLookup::CameraProductId);
    return camera.isNull() ? QString() : camera.systemLocation();
}

QList<QSerialPortInfo> SerialDevice::ports() const
{
    return QSerialPortInfo::availablePorts();
}
