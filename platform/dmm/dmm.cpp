#include "dmm.h"

#include <QScopedValueRollback>

#include "serialdeviceinf.h"

Dmm::Dmm(QObject *parent)
    : QObject(parent)
{
    // Lets display() cross threads, or be recorded, like any other signal.
    qRegisterMetaType<const DmmData *>();
    connect(&m_port, &QSerialPort::readyRead, this, &Dmm::readLines);
    connect(&m_port, &QSerialPort::errorOccurred, this, &Dmm::portError);
}

Dmm::~Dmm()
{
    // The port closes with its destruction; nobody is to hear of it then.
    m_port.disconnect(this);
}

QString Dmm::portName() const
{
    return m_port.isOpen() ? m_openName : QString();
}

bool Dmm::open(SerialDeviceInf *device)
{
    if (m_port.isOpen())
        return true;
    const QString name = device ? device->portName() : QString();
    if (name.isEmpty()) {
        emit message(tr("The device is not connected."));
        return false;
    }

    m_port.setPortName(name);
    // A USB virtual port ignores line settings; these suit a real UART.
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        emit message(tr("Cannot open %1: %2").arg(name, m_port.errorString()));
        m_port.clearError();
        return false;
    }
    m_openName = name;
    m_lines.takeRest();
    emit opened();
    return true;
}

void Dmm::close()
{
    // Closing a port that vanished may report an error, which lands here again.
    if (!m_port.isOpen() || m_closing)
        return;
    const QScopedValueRollback<bool> closing(m_closing, true);
    // What the device sent before the end still counts.
    readLines();
    const QString rest = m_lines.takeRest();
    if (!rest.isEmpty())
        emit message(rest);
    m_port.close();
    m_port.clearError();
    emit closed();
}

void Dmm::readLines()
{
    const QStringList lines = m_lines.feed(m_port.readAll());
    for (const QString &line : lines)
        emit message(line);
}

void Dmm::portError(QSerialPort::SerialPortError error)
{
    // An unplugged camera hangs its port up: reads then fail or find the end
    // of the data, which the port reports as a resource or a read error.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !m_port.isOpen())
        return;
    // The device's last words come before the news of its going. The
    // port's own error text names a read that failed, not the hang-up.
    readLines();
    const QString rest = m_lines.takeRest();
    if (!rest.isEmpty())
        emit message(rest);
    emit message(tr("Lost the connection to %1.").arg(m_openName));
    close();
}
