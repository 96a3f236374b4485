#include "usbnotifier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#ifdef PYRELLE_HAVE_UDEV
#include <libudev.h>
#endif

namespace {
constexpr int DefaultPollMs = 2000;
}

UsbNotifier::UsbNotifier(QObject *parent)
    : QObject(parent)
{
    if (!startUdev())
        startPolling(&UsbNotifier::presentPorts, DefaultPollMs);
}

UsbNotifier::UsbNotifier(const PortLister &lister, int intervalMs, QObject *parent)
    : QObject(parent)
{
    startPolling(lister, intervalMs);
}

UsbNotifier::~UsbNotifier()
{
    stopPolling();
#ifdef PYRELLE_HAVE_UDEV
    delete m_udevNotifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

QStringList UsbNotifier::presentPorts()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.systemLocation());
    names.sort();
    return names;
}

bool UsbNotifier::startUdev()
{
#ifdef PYRELLE_HAVE_UDEV
    // Without the daemon a monitor opens fine but never hears anything.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return false;
    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
        m_monitor = nullptr;
        m_udev = nullptr;
        return false;
    }
    m_udevNotifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_udevNotifier, &QSocketNotifier::activated, this, &UsbNotifier::readUdevEvents);
    return true;
#else
    return false;
#endif
}

void UsbNotifier::readUdevEvents()
{
#ifdef PYRELLE_HAVE_UDEV
    // The monitor's socket does not block: drain every queued event, report once.
    bool any = false;
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        const char *action = udev_device_get_action(device);
        if (action && (qstrcmp(action, "add") == 0 || qstrcmp(action, "remove") == 0))
            any = true;
        udev_device_unref(device);
    }
    if (any)
        emit usbRefreshed();
#endif
}

void UsbNotifier::startPolling(const PortLister &lister, int intervalMs)
{
    // Listing the ports reads a folder of the system per port, a few tens of
    // milliseconds: on a thread of its own, the window goes on answering.
    m_lastPorts = lister();
    m_pollThread = new QThread(this);
    m_pollTimer = new QTimer;
    m_pollTimer->setInterval(intervalMs);
    m_pollTimer->moveToThread(m_pollThread);
    connect(m_pollThread, &QThread::started, m_pollTimer, QOverload<>::of(&QTimer::start));
    // A timer is stopped on its own thread: run there, as the thread ends,
    // so that deleting it afterwards from here kills no timer.
    connect(m_pollThread, &QThread::finished, m_pollTimer, &QTimer::stop, Qt::DirectConnection);
    connect(m_pollTimer, &QTimer::timeout, m_pollTimer, [this, lister] {
        const QStringList ports = lister();
        QMetaObject::invokeMethod(this, [this, ports] { portsListed(ports); }, Qt::QueuedConnection);
    });
    // The notifier may live as long as the process: the thread ends with
    // the program's event loop rather than being cut off at its exit.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UsbNotifier::stopPolling);
    m_pollThread->start();
}

void UsbNotifier::stopPolling()
{
    if (!m_pollThread)
        return;
    m_pollThread->quit();
    m_pollThread->wait();
    // The thread has ended with its timer stopped: the timer can go from here.
    delete m_pollTimer;
    m_pollTimer = nullptr;
    delete m_pollThread;
    m_pollThread = nullptr;
}

void UsbNotifier::portsListed(const QStringList &ports)
{
    if (ports == m_lastPorts)
        return;
    m_lastPorts = ports;
    emit usbRefreshed();
}
