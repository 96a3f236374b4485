/*
 * Checks that looking up a serial port by ids that match nothing gives a null port info with an
 * empty name.
 */
#include <QtTest>

#include "serialrs232vir.h"

class TestSerialRS232Vir : public QObject
{
    Q_OBJECT

private slots:
    void findPortAbsent_data();
    void findPortAbsent();
};

void TestSerialRS232Vir::findPortAbsent_data()
{
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");
    QTest::newRow("ids no port has") << 0xfffe << 0xfffe;
    QTest::newRow("zero ids, as ports without a USB identity show") << 0 << 0;
    // Cut to 16 bits, -1 would become 0xffff, so negative ids are tried as a case of their own.
    QTest::newRow("negative ids") << -1 << -1;
}

void TestSerialRS232Vir::findPortAbsent()
{
    QFETCH(int, vendorId);
    QFETCH(int, productId);
    SerialRS232Vir lookup;
    const QSerialPortInfo info = lookup.findPort(vendorId, productId);
    QVERIFY(info.isNull());
    QVERIFY(info.portName().isEmpty());
}

QTEST_GUILESS_MAIN(TestSerialRS232Vir)
#include "tst_serialrs232vir.moc"
