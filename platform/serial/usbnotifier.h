#ifndef USBNOTIFIER_H
#define USBNOTIFIER_H

#include <QObject>
#include <QStringList>

#include <functional>

class QSocketNotifier;
class QThread;
class QTimer;
struct udev;
struct udev_monitor;

// Tells when serial ports come or go. Listens to udev's tty events where the
// udev daemon runs; elsewhere compares the list of ports every few seconds,
// listed on a thread of its own (so a given lister runs there too).
class UsbNotifier : public QObject
{
    Q_OBJECT

public:
    using PortLister = std::function<QStringList()>;

    explicit UsbNotifier(QObject *parent = nullptr);
    // Polls lister every intervalMs milliseconds, whatever the system offers.
    UsbNotifier(const PortLister &lister, int intervalMs, QObject *parent = nullptr);
    ~UsbNotifier() override;

    // The names of the serial ports present now, sorted.
    static QStringList presentPorts();

signals:
    void usbRefreshed();

private:
    bool startUdev();
    void startPolling(const PortLister &lister, int intervalMs);
    void readUdevEvents();
    void portsListed(const QStringList &ports);
    void stopPolling();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_udevNotifier = nullptr;
    QThread *m_pollThread = nullptr;
    QTimer *m_pollTimer = nullptr;   // lives in m_pollThread
    QStringList m_lastPorts;
};

#endif // USBNOTIFIER_H
