/*
 * Passes each lookup on to PortLookup and keeps no port list itself.
 */
#include "serialrs232vir.h"

#include "portlookup.h"

SerialRS232Vir::SerialRS232Vir(QObject *parent)
    : QObject(parent)
{
}

QSerialPortInfo SerialRS232Vir::findPort(int vendorId, int productId) const
{
    return PortLookup::findPresent(vendorId, productId);
}
