#ifndef RECORDER_H
#define RECORDER_H

#include <QString>
#include <QStringList>
#include <QtPlugin>

// Every test double keeps a log of the calls made into it, one line per
// call with its arguments, so a test can check what was asked and in what order.
class Recorder
{
public:
    QStringList calls;

    void record(const QString &call) { calls.append(call); }
    static QString pointer(const void *p) { return p ? QStringLiteral("ptr") : QStringLiteral("null"); }
};

// Reached from a test through qobject_cast on the double's object.
class IRecorder
{
public:
    virtual Recorder *recorder() = 0;
};

#define IRecorder_iid "com.kelo.test.IRecorder"
Q_DECLARE_INTERFACE(IRecorder, IRecorder_iid)

#endif // RECORDER_H
