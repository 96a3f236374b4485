#ifndef SERIALRS232VIRINF_H
#define SERIALRS232VIRINF_H

#include <QSerialPortInfo>
#include <QtPlugin>

// Looks up a USB virtual serial port by its vendor and product ids.
class SerialRS232VirInf
{
public:
    // A null port information when no such port is present.
    virtual QSerialPortInfo findPort(int vendorId, int productId) const = 0;
};

#define SerialRS232VirInf_iid "com.kelo.SerialRS232VirInf"
Q_DECLARE_INTERFACE(SerialRS232VirInf, SerialRS232VirInf_iid)

#endif // SERIALRS232VIRINF_H
