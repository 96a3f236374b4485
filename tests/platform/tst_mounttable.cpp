/*
 * Checks how the text of the kernel's mount table becomes entries: first the decoding of a single
 * field, then the parsing of whole tables. The rows carry their own text, so the mounts of the
 * machine running the test play no part. The parse case compares the mount points of all entries
 * in order, but the device details of the first entry only.
 */
#include <QtTest>

#include "mounttable.h"

class TestMountTable : public QObject
{
    Q_OBJECT

private slots:
    void decodeField_data();
    void decodeField();
    void parse_data();
    void parse();
};

void TestMountTable::decodeField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("plain") << QByteArray("/media/card") << QStringLiteral("/media/card");
    // The doubled backslash is one character in the field; octal 040 is 32, the space.
    QTest::newRow("space") << QByteArray("/media/My\\040Card") << QStringLiteral("/media/My Card");
    QTest::newRow("tab, newline, backslash")
        << QByteArray("/m/a\\011b\\012c\\134d") << QStringLiteral("/m/a\tb\nc\\d");
    QTest::newRow("escape at the end") << QByteArray("/m/x\\040") << QStringLiteral("/m/x ");
    // An escape needs three octal digits. With two, or with an 8 or 9 among them as in the next
    // row, the text is kept as it stands.
    QTest::newRow("cut-off escape kept") << QByteArray("/m/x\\04") << QStringLiteral("/m/x\\04");
    QTest::newRow("not octal kept") << QByteArray("/m/x\\089") << QStringLiteral("/m/x\\089");
    QTest::newRow("utf-8 name") << QByteArray("/media/K\xc3\xa4rtchen") << QStringLiteral("/media/Kärtchen");
}

void TestMountTable::decodeField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, decoded);
    QCOMPARE(MountTable::decodeField(field), decoded);
}

void TestMountTable::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("mountPoints");
    QTest::addColumn<QString>("firstDevice");   // major:minor root type source of the first entry

    QTest::newRow("no optional fields")
        << QByteArray("36 25 8:17 / /media/card rw - vfat /dev/sdb1 rw\n")
        << QStringList{"/media/card"} << QStringLiteral("8:17 / vfat /dev/sdb1");
    // The number of fields before the lone "-" varies, here two against none above, so type and
    // source have to be found from the dash.
    QTest::newRow("several optional fields")
        << QByteArray("36 25 8:17 /DCIM /mnt/x rw,nosuid shared:5 master:1 - exfat /dev/sdc1 rw\n")
        << QStringList{"/mnt/x"} << QStringLiteral("8:17 /DCIM exfat /dev/sdc1");
    QTest::newRow("escaped source and mount point")
        << QByteArray("40 25 179:1 / /media/u/SD\\040CARD rw - vfat /dev/my\\040card rw")
        << QStringList{"/media/u/SD CARD"} << QStringLiteral("179:1 / vfat /dev/my card");
    // Skipped in turn: a single word, an empty line, a device number that is not numeric, a line
    // without the dash, and one with nothing after it.
    QTest::newRow("broken lines skipped")
        << QByteArray("garbage\n\n36 25 x:y / /bad rw - vfat /dev/a rw\n"
                      "37 25 8:1 / /nodash rw vfat /dev/a rw\n"
                      "38 25 8:1 / /short rw -\n"
                      "39 25 8:2 / /good rw - ext4 /dev/sda2 rw\n")
        << QStringList{"/good"} << QStringLiteral("8:2 / ext4 /dev/sda2");
    QTest::newRow("empty") << QByteArray() << QStringList() << QString();
}

void TestMountTable::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, mountPoints);
    QFETCH(QString, firstDevice);

    const QVector<MountTable::Entry> entries = MountTable::parse(text);
    QStringList points;
    for (const MountTable::Entry &entry : entries)
        points.append(entry.mountPoint);
    QCOMPARE(points, mountPoints);
    if (!entries.isEmpty()) {
        const MountTable::Entry &e = entries.first();
        // The three strings go in with one arg() call, so a percent sign in one of them cannot be
        // taken for a place marker.
        QCOMPARE(QStringLiteral("%1:%2 %3 %4 %5").arg(e.major).arg(e.minor).arg(e.root, e.fsType, e.source),
                 firstDevice);
    }
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
