#include <QtTest>

#include <atomic>
#include <functional>

#include "portlookup.h"
#include "serialdevice.h"
#include "usbnotifier.h"

class TestSerialDevice : public QObject
{
    Q_OBJECT

private slots:
    void portName();
    void pollReportsChangesOnly();
};

void TestSerialDevice::portName()
{
    SerialDevice device;
    const bool cameraPresent
        = !PortLookup::findPresent(PortLookup::CameraVendorId, PortLookup::CameraProductId).isNull();
    if (!cameraPresent)
        QCOMPARE(device.portName(), QString());

    device.setPortName(QStringLiteral("/dev/ttyACM7"));
    QCOMPARE(device.portName(), QStringLiteral("/dev/ttyACM7"));

    // Naming no port goes back to looking for the camera.
    device.setPortName(QString());
    if (!cameraPresent)
        QCOMPARE(device.portName(), QString());

    QVERIFY(device.usbNotifier());
    QVERIFY(device.usbNotifier()->metaObject()->indexOfSignal("usbRefreshed()") >= 0);
}

void TestSerialDevice::pollReportsChangesOnly()
{
    // The lister runs on the notifier's own thread.
    QMutex lock;
    QStringList ports{"/dev/ttyS0"};
    std::atomic_int calls{0};
    const auto setPorts = [&](const std::function<void(QStringList &)> &change) {
        QMutexLocker locked(&lock);
        change(ports);
    };
    UsbNotifier notifier([&] {
        QMutexLocker locked(&lock);
        ++calls;
        return ports;
    }, 5);
    QSignalSpy refreshed(&notifier, &UsbNotifier::usbRefreshed);

    // An unchanged list is no news.
    QTRY_VERIFY_WITH_TIMEOUT(calls >= 6, 5000);
    QCOMPARE(refreshed.count(), 0);

    setPorts([](QStringList &p) { p.append("/dev/ttyACM0"); });
    QVERIFY(refreshed.wait(5000));
    const int seen = calls;
    QTRY_VERIFY_WITH_TIMEOUT(calls >= seen + 5, 5000);
    QCOMPARE(refreshed.count(), 1);

    setPorts([](QStringList &p) { p.removeFirst(); });
    QVERIFY(refreshed.wait(5000));
    QCOMPARE(refreshed.count(), 2);
}

QTEST_GUILESS_MAIN(TestSerialDevice)
#include "tst_serialdevice.moc"
