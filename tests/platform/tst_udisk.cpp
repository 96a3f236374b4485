/*
 * Checks which mounted file systems the drive watcher reports, and when it signals a change. The
 * watcher gets two inputs it would otherwise take from the system: a mount table file and the root
 * of a sysfs tree. One made-up machine is built before the first case and shared by the cases,
 * while the tables are written per case. Most cases drive the watcher by hand through start() and
 * refresh(); the last one mounts a real file system and waits for the watcher to notice by itself.
 */
#include <QtTest>

#include <QAbstractNativeEventFilter>
#include <QTemporaryDir>

#include <sys/mount.h>

#include "testutils.h"
#include "udisk.h"

namespace {

// Makes the parent folders first and replaces old content. The file closes on return, so a watcher
// started afterwards reads the full text.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A small sysfs tree: device folders under devices/, reached through
// dev/block/MAJ:MIN and class/block/NAME links as in the kernel's.
class SysfsFixture
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }

    // A whole disk at devices/<path>, e.g. "pci0/usb2/2-1/host6/block/sdb".
    void disk(const QString &path, const QString &number, const QByteArray &removable)
    {
        writeFile(m_dir.filePath("devices/" + path + "/removable"), removable + '\n');
        link(path, number);
    }
    // The partition's folder lies inside its disk's folder, so "sdb1" has the disk as its parent.
    // It gets a "partition" file but no "removable" file; that one exists on the disk alone.
    void partition(const QString &diskPath, const QString &name, const QString &number)
    {
        const QString path = diskPath + '/' + name;
        writeFile(m_dir.filePath("devices/" + path + "/partition"), "1\n");
        link(path, number);
    }
    // The name may hold a slash, as in "loop/backing_file", because writeFile() creates the
    // folders on the way.
    void attribute(const QString &path, const QString &name, const QByteArray &value)
    {
        writeFile(m_dir.filePath("devices/" + path + '/' + name), value + '\n');
    }

private:
    // Makes a device reachable in two ways, for example as "8:17" by number and as "sdb1" by the
    // last part of its path. Numbers and names must be unique in a tree, since an existing link is
    // not replaced.
    void link(const QString &path, const QString &number)
    {
        const QString target = m_dir.filePath("devices/" + path);
        QDir().mkpath(m_dir.filePath("dev/block"));
        QDir().mkpath(m_dir.filePath("class/block"));
        QFile::link(target, m_dir.filePath("dev/block/" + number));
        QFile::link(target, m_dir.filePath("class/block/" + QFileInfo(path).fileName()));
    }

    QTemporaryDir m_dir;
};

// The machine the rows below describe.
void buildMachine(SysfsFixture &sys)
{
    const QString fixed = "pci0/0000:00:17.0/ata1/host0/block/sda";
    sys.disk(fixed, "8:0", "0");
    sys.partition(fixed, "sda2", "8:2");
    // USB drives often say they are not removable; the bus tells.
    const QString stick = "pci0/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdb";
    sys.disk(stick, "8:16", "0");
    sys.partition(stick, "sdb1", "8:17");
    // The reverse of the stick: no USB in the path, but marked as removable.
    const QString reader = "pci0/0000:00:1d.0/ata3/host2/block/sdc";
    sys.disk(reader, "8:32", "1");
    sys.partition(reader, "sdc1", "8:33");
    const QString sdCard = "pci0/0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0";
    sys.disk(sdCard, "179:0", "0");
    sys.attribute("pci0/0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa", "type", "SD");
    // Both mmc disks say they are not removable, so the card's "type" file, reached through this
    // "device" link, is what tells SD from MMC.
    QFile::link(sys.root() + "/devices/pci0/0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa",
                sys.root() + "/devices/" + sdCard + "/device");
    const QString emmc = "platform/mmc_host/mmc1/mmc1:0001/block/mmcblk1";
    sys.disk(emmc, "179:8", "0");
    sys.attribute("platform/mmc_host/mmc1/mmc1:0001", "type", "MMC");
    QFile::link(sys.root() + "/devices/platform/mmc_host/mmc1/mmc1:0001",
                sys.root() + "/devices/" + emmc + "/device");
    // The rows mount this one loop device both as vfat, which is listed, and as squashfs, which is
    // not.
    sys.disk("virtual/block/loop0", "7:0", "0");
    sys.attribute("virtual/block/loop0", "loop/backing_file", "/home/u/card.img");
}

} // namespace

class TestUDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void disks_data();
    void disks();
    void mountedThenUnmounted();
    void unreadableTable_data();
    void unreadableTable();
    void filterPassesEvents();
    void realMountTable();

private:
    SysfsFixture m_machine;
};

void TestUDisk::initTestCase()
{
    // If this fails, Qt Test runs none of the cases, so they need not check the tree again.
    QVERIFY(m_machine.isValid());
    buildMachine(m_machine);
}

void TestUDisk::disks_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("expected");

    // These three lines stand in front of most tables and must not add a drive: two mounts have
    // device numbers absent from the tree, and the third is a partition of the fixed disk.
    const QByteArray system = "21 1 0:20 / /proc rw - proc proc rw\n"
                              "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                              "23 22 0:24 / /tmp rw - tmpfs tmpfs rw\n";
    QTest::newRow("system disks only") << system << QStringList();
    QTest::newRow("usb stick, partition")
        << system + "40 22 8:17 / /media/u/STICK rw,nosuid shared:9 - vfat /dev/sdb1 rw\n"
        << QStringList{"/media/u/STICK"};
    QTest::newRow("removable disk, partition and whole")
        << system + "40 22 8:33 / /media/a rw - vfat /dev/sdc1 rw\n"
                    "41 22 8:32 / /media/b rw - vfat /dev/sdc rw\n"
        << QStringList{"/media/a", "/media/b"};
    QTest::newRow("fixed disk mounted under /media ignored")
        << system + "40 22 8:2 / /media/data rw - ext4 /dev/sda2 rw\n" << QStringList();
    QTest::newRow("sd card on the mmc bus")
        << system + "40 22 179:0 / /media/u/SD rw - exfat /dev/mmcblk0 rw\n"
        << QStringList{"/media/u/SD"};
    QTest::newRow("emmc ignored")
        << system + "40 22 179:8 / /mnt/emmc rw - ext4 /dev/mmcblk1 rw\n" << QStringList();
    QTest::newRow("image of a card")
        << system + "40 22 7:0 / /mnt/card rw - vfat /dev/loop0 rw\n" << QStringList{"/mnt/card"};
    QTest::newRow("loop image of another file system ignored")
        << system + "40 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n" << QStringList();
    QTest::newRow("spaces and escapes decoded")
        << system + "40 22 8:17 / /media/u/My\\040Card\\011\\134x rw - vfat /dev/sdb1 rw\n"
        << QStringList{"/media/u/My Card\t\\x"};
    // The second line has the same device number, 8:17, but its root is /DCIM instead of /, so it
    // shows just a part of the card.
    QTest::newRow("folder of a card bound elsewhere ignored")
        << system + "40 22 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n"
                    "41 22 8:17 /DCIM /home/u/dcim rw - vfat /dev/sdb1 rw\n"
        << QStringList{"/media/u/STICK"};
    // Both lines belong to real drives, but they share one path, and a path is to appear once.
    QTest::newRow("mounted twice on one point listed once")
        << system + "40 22 8:17 / /media/x rw - vfat /dev/sdb1 rw\n"
                    "41 40 8:33 / /media/x rw - vfat /dev/sdc1 rw\n"
        << QStringList{"/media/x"};
    // The tree has no link for 0:45, so the drive is found through the name sdb1 in the source
    // field.
    QTest::newRow("anonymous device number, source names the disk")
        << system + "40 22 0:45 / /media/u/BTR rw - btrfs /dev/sdb1 rw\n"
        << QStringList{"/media/u/BTR"};
    // Neither the number 8:99 nor the name sdz9 leads anywhere in the tree.
    QTest::newRow("unknown device number ignored")
        << system + "40 22 8:99 / /media/gone rw - vfat /dev/sdz9 rw\n" << QStringList();
    QTest::newRow("broken lines around a good one")
        << QByteArray("nonsense\n40 22 8:17 / /media/s rw - vfat /dev/sdb1 rw\n41 22 8:\n")
        << QStringList{"/media/s"};
}

void TestUDisk::disks()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString tablePath = dir.filePath("mountinfo");
    QVERIFY(writeFile(tablePath, table));

    UDisk watcher(tablePath, m_machine.root());
    QSignalSpy fresh(&watcher, SIGNAL(disksFresh(int)));
    QVERIFY(fresh.isValid());
    watcher.start();
    // The first report comes from within start(), before the event loop runs, and also when there
    // is no drive: then the signal carries 0.
    QCOMPARE(fresh.count(), 1);
    QCOMPARE(fresh.first().first().toInt(), expected.size());
    QCOMPARE(watcher.disks(), expected);
}

void TestUDisk::mountedThenUnmounted()
{
    QTemporaryDir dir;
    const QString tablePath = dir.filePath("mountinfo");
    const QByteArray base = "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
    const QByteArray stick = "40 22 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n";
    QVERIFY(writeFile(tablePath, base));

    UDisk watcher(tablePath, m_machine.root());
    QSignalSpy fresh(&watcher, &UDisk::disksFresh);
    watcher.start();
    QCOMPARE(fresh.count(), 1);
    QVERIFY(watcher.disks().isEmpty());

    QVERIFY(writeFile(tablePath, base + stick));
    // The table is an ordinary file here, so the case asks for the new reading itself instead of
    // waiting for a notification.
    watcher.refresh();
    QCOMPARE(fresh.count(), 2);
    QCOMPARE(fresh.last().first().toInt(), 1);
    QCOMPARE(watcher.disks(), QStringList{"/media/u/STICK"});

    // Another mount that is no drive must not make the window drop its photos.
    QVERIFY(writeFile(tablePath, base + stick + "50 22 0:60 / /run/x rw - tmpfs tmpfs rw\n"));
    watcher.refresh();
    QCOMPARE(fresh.count(), 2);

    QVERIFY(writeFile(tablePath, base));
    watcher.refresh();
    QCOMPARE(fresh.count(), 3);
    QCOMPARE(fresh.last().first().toInt(), 0);
    QVERIFY(watcher.disks().isEmpty());
}

void TestUDisk::unreadableTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("no-such-file");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestUDisk::unreadableTable()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Made for both rows, though just one of them names it as the table.
    QDir(dir.path()).mkdir("folder");

    UDisk watcher(dir.filePath(name), m_machine.root());
    QSignalSpy fresh(&watcher, &UDisk::disksFresh);
    watcher.start();
    watcher.refresh();
    // A table that cannot be read counts as having no drives. start() reports that once, and
    // refresh() finds the same empty list, so no second signal follows.
    QCOMPARE(fresh.count(), 1);
    QCOMPARE(fresh.first().first().toInt(), 0);
    QVERIFY(watcher.disks().isEmpty());
}

void TestUDisk::filterPassesEvents()
{
    UDisk watcher;
    QAbstractNativeEventFilter *filter = watcher.nativeEventFilter();
    QVERIFY(filter);
    long result = 0;
    QByteArray message(64, '\0');
    // Returning false lets Qt go on handling the event, and the result must stay untouched.
    QVERIFY(!filter->nativeEventFilter("xcb_generic_event_t", message.data(), &result));
    QCOMPARE(result, 0L);
}

// The kernel's own change notification on the live mount table. A tmpfs
// whose source names a fixture disk stands in for a card.
void TestUDisk::realMountTable()
{
    SysfsFixture sys;
    // The kernel gives a tmpfs a device number of its own, not 250:0, so the match has to come
    // from the source name, "pyrellecard".
    sys.disk("pci0/usb1/1-1/host9/block/pyrellecard", "250:0", "1");
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());

    UDisk watcher(QStringLiteral("/proc/self/mountinfo"), sys.root());
    QSignalSpy fresh(&watcher, &UDisk::disksFresh);
    watcher.start();
    QCOMPARE(fresh.count(), 1);
    QVERIFY(!watcher.disks().contains(mountPoint.path()));

    const QByteArray target = QFile::encodeName(mountPoint.path());
    if (::mount("/dev/pyrellecard", target.constData(), "tmpfs", 0, "size=64k") != 0)
        PYRELLE_SKIP_WITHOUT_PRIVILEGE("mounting needs root");
    // Covers the checks below that may return early: a mount left in place would keep the
    // temporary folder from being removed.
    auto unmount = qScopeGuard([&] { ::umount2(target.constData(), MNT_DETACH); });

    // Nothing calls refresh() here; the signal has to come from the watcher while wait() runs the
    // event loop.
    QVERIFY(fresh.wait(5000));
    QCOMPARE(watcher.disks(), QStringList{mountPoint.path()});

    QCOMPARE(::umount2(target.constData(), 0), 0);
    // The folder is already unmounted, so the guard must not try again.
    unmount.dismiss();
    QVERIFY(fresh.wait(5000));
    QVERIFY(watcher.disks().isEmpty());
}

QTEST_GUILESS_MAIN(TestUDisk)
#include "tst_udisk.moc"
