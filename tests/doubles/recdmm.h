/*
 * Logs each open and close of the link in call order and answers open() with a value set
 * beforehand, true by default. No device is touched and no signal is emitted here.
 */
#ifndef RECDMM_H
#define RECDMM_H

#include <QObject>

#include "idmm.h"
#include "imydmm.h"
#include "recorder.h"

// A device link that records open and close and whose answer a test sets.
class RecDmm : public QObject, public IDmm, public IMyDmm, public IRecorder
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.RecDmm" FILE "empty.json")
    Q_INTERFACES(IDmm IMyDmm IRecorder)

public:
    Recorder *recorder() override { return &log; }

    QObject *object() override { return this; }
    bool open(SerialDeviceInf *device) override
    {
        log.record(QStringLiteral("open(%1)").arg(Recorder::pointer(device)));
        return openResult;
    }
    void close() override { log.record(QStringLiteral("close()")); }
    // Stays false even after an open() that answered true; the log tells what was opened.
    bool isOpen() const override { return false; }
    QString portName() const override { return QString(); }

    bool openResult = true;
    // Invokable by name, so a test holding only a QObject can set it.
    Q_INVOKABLE void setOpenResult(bool result) { openResult = result; }

signals:
    void opened();
    void closed();
    void message(QString msg);
    void display(const DmmData *data);

private:
    Recorder log;
};

#endif // RECDMM_H
