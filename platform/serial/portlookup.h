#ifndef PORTLOOKUP_H
#define PORTLOOKUP_H

#include <QSerialPortInfo>

// Finding serial ports by their USB identity, shared by both serial plug-ins.
namespace PortLookup {

// The camera's virtual serial port.
constexpr int CameraVendorId = 0x0483;
constexpr int CameraProductId = 0x5740;

// The first port among ports with these USB ids; null information when none has them.
QSerialPortInfo find(const QList<QSerialPortInfo> &ports, int vendorId, int productId);

// The same among the ports present now.
QSerialPortInfo findPresent(int vendorId, int productId);

} // namespace PortLookup

#endif // PORTLOOKUP_H
