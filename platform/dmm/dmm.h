#ifndef DMM_H
#define DMM_H

#include <QObject>

#include "idmm.h"
#include "imydmm.h"

// The device link to the camera's virtual serial port.
class Dmm : public QObject, public IDmm, public IMyDmm
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Dmm" FILE "dmm.json")
    Q_INTERFACES(IDmm IMyDmm)

public:
    explicit Dmm(QObject *parent = nullptr);

    QObject *object() override { return this; }
    bool open(SerialDeviceInf *device) override;
    void close() override;
    bool isOpen() const override { return false; }
    QString portName() const override { return QString(); }

signals:
    void opened();
    void closed();
    void message(const QString &msg);
    void display(const DmmData *data);
};

#endif // DMM_H
