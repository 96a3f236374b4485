#ifndef SERIALRS232VIR_H
#define SERIALRS232VIR_H

#include <QObject>

#include "serialrs232virinf.h"

// Looks up USB virtual serial ports, such as the camera's, by vendor and product id.
class SerialRS232Vir : public QObject, public SerialRS232VirInf
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.SerialRS232Vir" FILE "serialrs232vir.json")
    Q_INTERFACES(SerialRS232VirInf)

public:
    explicit SerialRS232Vir(QObject *parent = nullptr);

    QSerialPortInfo findPort(int vendorId, int productId) const override;
};

#endif // SERIALRS232VIR_H
