/*
 * Loads each platform plug-in library and checks that its root object answers to the expected
 * interface identifiers and that the emitting object has the expected signals. The emitter is the
 * root object itself, except for the serial port plug-in, whose signals belong to the notifier it
 * hands out. A row with an empty signal list checks the interfaces alone.
 */
#include <QtTest>

#include "idmm.h"
#include "imydmm.h"
#include "iudisk.h"
#include "serialdeviceinf.h"
#include "serialrs232virinf.h"
#include "testutils.h"

// The window finds these libraries by interface identifier and connects
// their signals by signature text, which the compiler cannot check.
class TestPlatformPlugins : public QObject
{
    Q_OBJECT

private slots:
    void interfaces_data();
    void interfaces();
};

void TestPlatformPlugins::interfaces_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<QStringList>("signalList");   // of the object that emits them

    QTest::newRow("drive watcher") << QStringLiteral("UDisk") << QStringList{IUDisk_iid}
                                   << QStringList{"disksFresh(int)"};
    QTest::newRow("serial port") << QStringLiteral("SerialDevice") << QStringList{SerialDeviceInf_iid}
                                 << QStringList{"usbRefreshed()"};
    QTest::newRow("port lookup") << QStringLiteral("SerialRS232Vir")
                                 << QStringList{SerialRS232VirInf_iid} << QStringList();
    QTest::newRow("device link")
        << QStringLiteral("Dmm") << QStringList{IDmm_iid, IMyDmm_iid}
        << QStringList{"opened()", "closed()", "message(QString)", "display(const DmmData *)"};
}

void TestPlatformPlugins::interfaces()
{
    QFETCH(QString, library);
    QFETCH(QStringList, identifiers);
    QFETCH(QStringList, signalList);

    QObject *root = TestUtils::loadPlugin(library);
    // A failed check returns from the case, so the code below can rely on a loaded root object.
    QVERIFY(root);
    for (const QString &id : identifiers)
        QVERIFY2(root->qt_metacast(id.toLatin1().constData()), qPrintable(id));

    QObject *emitter = root;
    // The casts pick the extra checks by what the object implements, not by row; for the other
    // plug-ins they give null and the block is passed over.
    if (auto *udisk = qobject_cast<IUDisk *>(root)) {
        QCOMPARE(udisk->object(), root);
        QVERIFY(udisk->nativeEventFilter());
    }
    if (auto *dmm = qobject_cast<IDmm *>(root))
        QCOMPARE(dmm->object(), root);
    if (auto *serial = qobject_cast<SerialDeviceInf *>(root))
        emitter = serial->usbNotifier();
    QVERIFY(emitter);
    for (const QString &signal : signalList) {
        // The meta-object stores signatures without spare spaces: "display(const DmmData *)" has
        // to become "display(const DmmData*)" or the lookup gives -1.
        const QByteArray normalized = QMetaObject::normalizedSignature(signal.toLatin1().constData());
        QVERIFY2(emitter->metaObject()->indexOfSignal(normalized.constData()) >= 0, qPrintable(signal));
    }
}

QTEST_GUILESS_MAIN(TestPlatformPlugins)
#include "tst_platformplugins.moc"
