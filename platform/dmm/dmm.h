#ifndef DMM_H
#define DMM_H

#include <QObject>
#include <QSerialPort>

#include "dmmdata.h"
#include "idmm.h"
#include "imydmm.h"
#include "linebuffer.h"

// The device link to the camera's virtual serial port: opens the port the
// serial plug-in names and passes each line the camera sends on as a message.
class Dmm : public QObject, public IDmm, public IMyDmm
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Dmm" FILE "dmm.json")
    Q_INTERFACES(IDmm IMyDmm)

public:
    explicit Dmm(QObject *parent = nullptr);
    ~Dmm() override;

    QObject *object() override { return this; }
    // False, with the reason as a message, when the port cannot be opened.
    bool open(SerialDeviceInf *device) override;
    // Emits closed() only when the link was open.
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString portName() const override;

signals:
    void opened();
    void closed();
    void message(const QString &msg);
    void display(const DmmData *data);

private:
    void readLines();
    void portError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_openName;   // as the serial plug-in named it
    bool m_closing = false;
    LineBuffer m_lines;
};

#endif // DMM_H
