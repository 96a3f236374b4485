#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

#include "portlookup.h"
#include "serialdevice.h"
#include "usbnotifier.h"

class TestSerialDevice : public QObject
{
    Q_OBJECT

private slots:
    void portName();
    void pollReportsChangesOnly();
    void pollEndsQuietly_data();
    void pollEndsQuietly();
};

namespace {

// The warnings of a case, still passed on to the test's own output.
QStringList warnings;
QtMessageHandler testHandler = nullptr;

void noteWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        warnings.append(text);
    testHandler(type, context, text);
}

} // namespace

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

void TestSerialDevice::pollEndsQuietly_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("notifier deleted") << false;
    QTest::newRow("program quits, then the notifier goes") << true;
}

void TestSerialDevice::pollEndsQuietly()
{
    // The poll's timer runs on the poll's thread, and is stopped there: a
    // timer killed from another thread is a warning on every exit.
    QFETCH(bool, quit);
    std::atomic_int calls{0};
    auto notifier = std::make_unique<UsbNotifier>([&calls] {
        ++calls;
        return QStringList();
    }, 5);
    QTRY_VERIFY_WITH_TIMEOUT(calls >= 3, 5000);

    warnings.clear();
    testHandler = qInstallMessageHandler(noteWarning);
    if (quit)
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    notifier.reset();
    qInstallMessageHandler(testHandler);
    QCOMPARE(warnings, QStringList());
}

QTEST_GUILESS_MAIN(TestSerialDevice)
#include "tst_serialdevice.moc"
