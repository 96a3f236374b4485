/*
 * Checks how a device's bytes are cut into text lines, and how the device link opens a serial
 * port, relays those lines as signals and notices that the port is gone. A fake device supplies
 * the port name, and a pseudo-terminal replaces the hardware: the link opens the slave end while
 * the test writes to the master end. Signal spies count what the link reports, so the cases fix
 * both which signals come and how often. Opening and closing are checked right after the call,
 * whereas relayed text and the hang-up are waited for with a time limit.
 */
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "dmm.h"
#include "linebuffer.h"
#include "serialdeviceinf.h"

namespace {

// Names a fixed port, as the serial plug-in would.
class FakeSerialDevice : public SerialDeviceInf
{
public:
    explicit FakeSerialDevice(const QString &name) : m_name(name) {}
    QString portName() const override { return m_name; }
    void setPortName(const QString &name) override { m_name = name; }
    QList<QSerialPortInfo> ports() const override { return {}; }
    QObject *usbNotifier() override { return nullptr; }

private:
    QString m_name;
};

// A pseudo-terminal pair: the device link opens the slave end as its serial
// port, the test plays the camera on the master end.
class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        int slave = -1;
        // The slave descriptor is closed as soon as its path is known, because the link opens that
        // end itself by name.
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            m_slaveName = QString::fromLocal8Bit(name);
            ::close(slave);
        }
    }
    ~PtyPair() { closeMaster(); }

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }
    // True only when the whole of bytes went out: a short write, or -1 for an error, differs from
    // the size.
    bool send(const QByteArray &bytes)
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Hangs up the slave end, which is how a case unplugs the device. The -1 turns a second call,
    // such as the destructor's, into a no-op.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slaveName;
};

} // namespace

class TestDmm : public QObject
{
    Q_OBJECT

private slots:
    void lineBuffer_data();
    void lineBuffer();
    void openFails_data();
    void openFails();
    void relaysLinesUntilClosed();
    void portVanishes();
    void closeWhenNotOpen();
};

// The rows count on the limit of 8 bytes that lineBuffer() gives the buffer.
void TestDmm::lineBuffer_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("rest");

    QTest::newRow("LF") << QList<QByteArray>{"a\nb\n"} << QStringList{"a", "b"} << QString();
    QTest::newRow("CR LF") << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{"a", "b"} << QString();
    QTest::newRow("CR only") << QList<QByteArray>{"a\rb\r"} << QStringList{"a", "b"} << QString();
    // The line end is split too: the CR closes "T=21.5", and the LF that opens the next chunk must
    // not end up in "next".
    QTest::newRow("line split over chunks")
        << QList<QByteArray>{"T=2", "1.5", "\r", "\nnext"} << QStringList{"T=21.5"} << QStringLiteral("next");
    QTest::newRow("blank lines dropped") << QList<QByteArray>{"\n\r\n\nx\n\n"} << QStringList{"x"} << QString();
    // The literal is broken before the C because C is a hex digit and would be read as part of the
    // escape.
    QTest::newRow("utf-8") << QList<QByteArray>{"21.5 \xc2\xb0" "C\n"} << QStringList{"21.5 °C"} << QString();
    // Seven x and the two bytes of the degree sign make 9, one over the limit, so the cut falls
    // after 7 bytes and the whole character starts the next line.
    QTest::newRow("endless line cut before a character that does not fit")
        << QList<QByteArray>{"xxxxxxx\xc2\xb0" "C\n"} << QStringList{"xxxxxxx", "°C"} << QString();
    // Two characters take 6 bytes and a third would need 9, so the line is cut at 6 and the third
    // one stays as the rest.
    QTest::newRow("endless line of three-byte characters")
        << QList<QByteArray>{"\xe2\x84\x83\xe2\x84\x83\xe2\x84\x83"} << QStringList{"℃℃"} << QStringLiteral("℃");
    // Of 12 bytes the first 8 become a line; the other 4 have no line end and stay behind.
    QTest::newRow("endless line cut")
        << QList<QByteArray>{QByteArray(10, 'x') + "yy"}
        << QStringList{"xxxxxxxx"} << QStringLiteral("xxyy");
}

void TestDmm::lineBuffer()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QString, rest);

    LineBuffer buffer(8);
    QStringList got;
    for (const QByteArray &chunk : chunks)
        got += buffer.feed(chunk);
    QCOMPARE(got, lines);
    QCOMPARE(buffer.takeRest(), rest);
    // Taking the rest also empties the buffer.
    QCOMPARE(buffer.takeRest(), QString());
}

void TestDmm::openFails_data()
{
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<QString>("port");
    QTest::newRow("no serial plug-in") << false << QString();
    QTest::newRow("camera not plugged in") << true << QString();
    QTest::newRow("port does not exist") << true << QStringLiteral("/dev/pyrelle-no-such-port");
}

void TestDmm::openFails()
{
    QFETCH(bool, withDevice);
    QFETCH(QString, port);

    FakeSerialDevice device(port);
    Dmm dmm;
    QSignalSpy opened(&dmm, &Dmm::opened);
    QSignalSpy messages(&dmm, &Dmm::message);

    // A failed open shows up as exactly one message with text in it, and leaves the link closed
    // and without a port name.
    QVERIFY(!dmm.open(withDevice ? &device : nullptr));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(messages.count(), 1);
    QVERIFY(!messages.first().first().toString().isEmpty());
    QVERIFY(!dmm.isOpen());
    QVERIFY(dmm.portName().isEmpty());
}

void TestDmm::relaysLinesUntilClosed()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    FakeSerialDevice device(pty.slaveName());
    Dmm dmm;
    QSignalSpy opened(&dmm, SIGNAL(opened()));
    QSignalSpy closed(&dmm, SIGNAL(closed()));
    QSignalSpy messages(&dmm, SIGNAL(message(QString)));
    QSignalSpy display(&dmm, SIGNAL(display(const DmmData *)));
    // A signature that matches no signal would leave this spy at 0, and the last check of the case
    // would then prove nothing.
    QVERIFY(display.isValid());

    QVERIFY(dmm.open(&device));
    QCOMPARE(opened.count(), 1);
    QVERIFY(dmm.isOpen());
    QCOMPARE(dmm.portName(), pty.slaveName());
    QVERIFY(dmm.open(&device));   // already open: no second opened()
    QCOMPARE(opened.count(), 1);

    QVERIFY(pty.send("T=21.5\r\nready\n"));
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, 5000);
    QCOMPARE(messages.at(0).first().toString(), QStringLiteral("T=21.5"));
    QCOMPARE(messages.at(1).first().toString(), QStringLiteral("ready"));

    dmm.close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dmm.isOpen());
    dmm.close();
    QCOMPARE(closed.count(), 1);

    // The port can be opened again after a close.
    QVERIFY(dmm.open(&device));
    QCOMPARE(opened.count(), 2);
    dmm.close();
    QCOMPARE(closed.count(), 2);
    QCOMPARE(display.count(), 0);
}

void TestDmm::portVanishes()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    FakeSerialDevice device(pty.slaveName());
    Dmm dmm;
    QSignalSpy closed(&dmm, &Dmm::closed);
    QSignalSpy messages(&dmm, &Dmm::message);

    QVERIFY(dmm.open(&device));
    QVERIFY(pty.send("21.5\n22"));
    // Waiting for "21.5" makes sure the link has read from the port before the master closes; "22"
    // has no line end yet, so the count stays at 1.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 5000);
    pty.closeMaster();

    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    QVERIFY(!dmm.isOpen());
    // The device's last partial line, then the news of the hang-up, without
    // the text of the read that failed.
    QStringList texts;
    for (const QList<QVariant> &m : qAsConst(messages))
        texts.append(m.first().toString());
    QCOMPARE(texts, (QStringList{"21.5", "22", QStringLiteral("Lost the connection to %1.").arg(pty.slaveName())}));
    // The loss has already been reported as closed(), so closing afterwards must not report it
    // again.
    dmm.close();
    QCOMPARE(closed.count(), 1);
}

void TestDmm::closeWhenNotOpen()
{
    Dmm dmm;
    QSignalSpy closed(&dmm, &Dmm::closed);
    QSignalSpy messages(&dmm, &Dmm::message);
    dmm.close();
    QCOMPARE(closed.count(), 0);
    QCOMPARE(messages.count(), 0);
}

QTEST_GUILESS_MAIN(TestDmm)
#include "tst_dmm.moc"
