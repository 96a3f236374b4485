/*
 * Matches serial ports by USB ids, in a given list or among those present at the call.
 */
#include "portlookup.h"

namespace PortLookup {

QSerialPortInfo find(const QList<QSerialPortInfo> &ports, int vendorId, int productId)
{
    for (const QSerialPortInfo &info : ports) {
        // A port without ids reports 0 for them, so unchecked it would match a search for 0.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()
            && info.vendorIdentifier() == vendorId && info.productIdentifier() == productId)
            return info;
    }
    return QSerialPortInfo();
}

QSerialPortInfo findPresent(int vendorId, int productId)
{
    return find(QSerialPortInfo::availablePorts(), vendorId, productId);
}

} // namespace PortLookup
