#include "imagefile.h"
#include "photogen.h"
#include "pictora.h"
#include "testutils.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList names(const QList<IImageFile *> &files)
{
    QStringList out;
    for (IImageFile *f : files)
        out << f->fileInfo().fileName();
    return out;
}

// Lists a folder at once, or on the collection's own thread; true when the
// folder could be looked at. Until a listing of its own thread is done,
// the collection holds what it held before.
bool list(Pictora &pictora, const QString &path, bool thisFolderOnly, bool ownThread)
{
    if (!ownThread)
        return pictora.setFolder(path, thisFolderOnly);
    const QList<IImageFile *> before = pictora.files();
    QSignalSpy scanned(&pictora, &Pictora::scanned);
    pictora.startScan(path, thisFolderOnly, false);
    if (!pictora.isScanning() || pictora.files() != before)
        return false;
    if (!scanned.wait(60000) || scanned.count() != 1 || pictora.isScanning())
        return false;
    return scanned.first().first().toBool();
}

} // namespace

class TstPictora : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scan_data();
    void scan();
    void hiddenEntriesSkipped();
    void notAFolder_data();
    void notAFolder();
    void indexing();
    void earlierPointersStayUsable();
    void earlierPhotosAreReclaimed_data();
    void earlierPhotosAreReclaimed();
    void ownThreadPhotosBelongToTheCollection();
    void onlyTheLastScanIsTaken_data();
    void onlyTheLastScanIsTaken();
    void destroyedWhileScanning();
    void quitDropsTheScansResults();
    void wrongContentListed();
    void linkLoopTerminates();
    void unreadableFolderYieldsNothing();
    void deepFolderChain();
    void linksOffADrive_data();
    void linksOffADrive();
    void nameOutsideTheSystemEncoding();
    void interfaceCasting();

private:
    // Writes files in this order, each created in a later millisecond than
    // the one before, so that their creation times order them.
    QStringList writeInOrder(const QStringList &relativePaths);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TstPictora::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QStringList TstPictora::writeInOrder(const QStringList &relativePaths)
{
    static const QByteArray photo = PhotoGen::photoBytes(PhotoGen::PhotoSpec());
    QStringList paths;
    for (const QString &rel : relativePaths) {
        const QString path = m_dir->filePath(rel);
        if (!PhotoGen::writeBytes(path, rel.endsWith("e.bmp") ? QByteArray(10, 'e') : photo))
            qFatal("cannot write %s", qPrintable(path));
        if (!TestUtils::waitForLaterCreationTime(path))
            qFatal("the creation time after %s does not move on", qPrintable(path));
        paths << path;
    }
    return paths;
}

void TstPictora::scan_data()
{
    QTest::addColumn<bool>("thisFolderOnly");
    QTest::addColumn<bool>("ownThread");
    QTest::addColumn<QStringList>("expected");
    for (const bool ownThread : {false, true}) {
        const char *where = ownThread ? ", own thread" : "";
        QTest::addRow("this folder only%s", where) << true << ownThread << QStringList{"b.BMP", "a.bmp"};
        QTest::addRow("with sub-folders%s", where)
            << false << ownThread << QStringList{"f.bmp", "b.BMP", "d.bmp", "a.bmp"};
    }
}

void TstPictora::scan()
{
    QFETCH(bool, thisFolderOnly);
    QFETCH(bool, ownThread);
    QFETCH(QStringList, expected);
    writeInOrder({"a.bmp", "sub/deeper/d.bmp", "c.txt", "b.BMP", "sub/f.bmp"});
    Pictora pictora;
    QVERIFY(pictora.files().isEmpty());
    QVERIFY(list(pictora, m_dir->path(), thisFolderOnly, ownThread));
    QCOMPARE(names(pictora.files()), expected);
    for (IImageFile *f : pictora.files())
        QVERIFY(f->isValid());
    // Scanning reads no photo.
    QVERIFY(pictora.file(0)->data()->raw.isEmpty());
}

void TstPictora::hiddenEntriesSkipped()
{
    writeInOrder({"a.bmp", ".x.bmp", ".hidden/y.bmp", "sub/.z.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), false));
    QCOMPARE(names(pictora.files()), QStringList{"a.bmp"});
}

void TstPictora::notAFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("a file") << QStringLiteral("a.bmp");
    QTest::newRow("nothing") << QStringLiteral("missing");
}

void TstPictora::notAFolder()
{
    QFETCH(QString, path);
    writeInOrder({"a.bmp"});
    Pictora pictora(m_dir->path());
    QCOMPARE(pictora.files().size(), 1);
    QVERIFY(!pictora.setFolder(path.isEmpty() ? path : m_dir->filePath(path), false));
    QVERIFY(pictora.files().isEmpty());
    QVERIFY(!pictora.file(0));
}

void TstPictora::indexing()
{
    writeInOrder({"a.bmp", "b.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), true));
    QCOMPARE(pictora.files().size(), 2);
    QVERIFY(!pictora.file(-1));
    QVERIFY(!pictora.file(2));
    QCOMPARE(pictora.file(1), pictora.files().at(1));
    QCOMPARE(pictora.file(0)->fileInfo().fileName(), QStringLiteral("b.bmp"));
}

void TstPictora::earlierPointersStayUsable()
{
    const QStringList paths = writeInOrder({"a.bmp", "other/b.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), true));
    IImageFile *first = pictora.file(0);
    QVERIFY(first);
    // Through the next scan, as the listers still show it until they are refilled...
    QVERIFY(pictora.setFolder(m_dir->filePath("other"), true));
    QCOMPARE(first->fileInfo().absoluteFilePath(), paths.first());
    // ...and after it while somebody listens to it, as the viewer does.
    QSignalSpy shown(first->object(), SIGNAL(updateUnit(int)));
    QVERIFY(!pictora.setFolder(QString(), true));
    QVERIFY(pictora.setFolder(m_dir->path(), true));
    // A new scan makes new objects; the old one still works.
    QVERIFY(pictora.file(0) != first);
    QCOMPARE(first->fileInfo().absoluteFilePath(), paths.first());
    QVERIFY(first->load());
    QCOMPARE(first->data()->samples.size(), 76800);
    first->setUnit(1);
    QCOMPARE(first->unit(), 1);
    QCOMPARE(shown.count(), 1);
}

void TstPictora::earlierPhotosAreReclaimed_data()
{
    QTest::addColumn<bool>("ownThread");
    QTest::newRow("at once") << false;
    QTest::newRow("own thread") << true;
}

void TstPictora::earlierPhotosAreReclaimed()
{
    QFETCH(bool, ownThread);
    writeInOrder({"a.bmp", "c.bmp", "other/b.bmp"});
    Pictora pictora;
    QVERIFY(list(pictora, m_dir->path(), true, ownThread));
    QPointer<QObject> unwatched = pictora.file(1)->object();
    QPointer<QObject> watched = pictora.file(0)->object();
    QScopedPointer<QSignalSpy> viewer(new QSignalSpy(watched.data(), SIGNAL(updateUnit(int))));
    QVERIFY(list(pictora, m_dir->filePath("other"), true, ownThread));
    QPointer<QObject> listed = pictora.file(0)->object();
    QVERIFY(unwatched && watched);

    // Switching between two folders keeps the photos of the last two scans
    // and the one on show, however long it goes on. After a scan of its own
    // thread, the others go a part per pass of the event loop.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(list(pictora, m_dir->path(), true, ownThread));
        QVERIFY(list(pictora, m_dir->filePath("other"), true, ownThread));
    }
    QTRY_VERIFY(!unwatched);
    QTRY_VERIFY(!listed);
    QVERIFY(watched);
    QVERIFY(qobject_cast<IImageFile *>(watched.data())->load());

    viewer.reset();   // the viewer shows another photo
    QVERIFY(list(pictora, m_dir->path(), true, ownThread));
    QTRY_VERIFY(!watched);
}

void TstPictora::ownThreadPhotosBelongToTheCollection()
{
    writeInOrder({"a.bmp", "b.bmp"});
    Pictora pictora;
    QVERIFY(list(pictora, m_dir->path(), true, true));
    QCOMPARE(pictora.files().size(), 2);
    for (IImageFile *photo : pictora.files()) {
        // Made on the scan's thread, handed over: the viewer connects to them.
        QCOMPARE(photo->object()->thread(), pictora.thread());
        QVERIFY(photo->load());
    }
    QVERIFY(pictora.unreadableFolders().isEmpty());
}

void TstPictora::onlyTheLastScanIsTaken_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another scan of its own thread") << "startScan";
    QTest::newRow("a scan at once") << "setFolder";
    QTest::newRow("cancelled") << "cancelScan";
}

void TstPictora::onlyTheLastScanIsTaken()
{
    QFETCH(QString, how);
    writeInOrder({"a.bmp", "other/b.bmp", "other/c.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), true));
    QCOMPARE(names(pictora.files()), QStringList{"a.bmp"});

    QSignalSpy scanned(&pictora, &Pictora::scanned);
    pictora.startScan(m_dir->filePath("other"), true, false);
    if (how == QLatin1String("startScan")) {
        // Two quick clicks: the first listing is abandoned.
        pictora.startScan(m_dir->path(), false, false);
        QVERIFY(scanned.wait(60000));
        QCOMPARE(names(pictora.files()), QStringList({"c.bmp", "b.bmp", "a.bmp"}));
    } else if (how == QLatin1String("setFolder")) {
        QVERIFY(pictora.setFolder(m_dir->path(), true));
        QVERIFY(!pictora.isScanning());
        QCOMPARE(names(pictora.files()), QStringList{"a.bmp"});
    } else {
        pictora.cancelScan();
        QVERIFY(!pictora.isScanning());
    }
    // Whatever the abandoned listing found never arrives.
    QTest::qWait(300);
    QCOMPARE(scanned.count(), how == QLatin1String("startScan") ? 1 : 0);
    if (how != QLatin1String("startScan"))
        QCOMPARE(names(pictora.files()), QStringList{"a.bmp"});
}

void TstPictora::destroyedWhileScanning()
{
    // A folder large enough that the scan is still at work when the
    // collection goes; the photos it has made go with it.
    const QByteArray photo = PhotoGen::photoBytes(PhotoGen::PhotoSpec());
    QVERIFY(PhotoGen::writeBytes(m_dir->filePath("IR_00000.bmp"), photo));
    const QByteArray first = QFile::encodeName(m_dir->filePath("IR_00000.bmp"));
    for (int i = 1; i < 2000; ++i) {
        const QString name = QStringLiteral("IR_%1.bmp").arg(i, 5, 10, QLatin1Char('0'));
        QCOMPARE(::link(first.constData(), QFile::encodeName(m_dir->filePath(name)).constData()), 0);
    }
    for (int round = 0; round < 3; ++round) {
        auto *pictora = new Pictora;
        pictora->startScan(m_dir->path(), true, false);
        if (round > 0)
            QTest::qWait(round * 5);
        delete pictora;
    }
    // And one that lists to the end, for comparison.
    Pictora pictora;
    QVERIFY(list(pictora, m_dir->path(), true, true));
    QCOMPARE(pictora.files().size(), 2000);
}

void TstPictora::quitDropsTheScansResults()
{
    // At quit the scans are ended and their photos deleted; what each one's
    // end queued meanwhile must not reach the collection when events run
    // after the quit: a scan replaced by a later one, and the last one.
    writeInOrder({"a.bmp", "b.bmp"});
    Pictora pictora;
    QSignalSpy scanned(&pictora, &Pictora::scanned);
    pictora.startScan(m_dir->path(), true, false);
    pictora.startScan(m_dir->path(), true, false);
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    QVERIFY(!pictora.isScanning());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(scanned.count(), 0);
    QVERIFY(pictora.files().isEmpty());
    // The collection still lists, also on a thread of its own.
    QVERIFY(list(pictora, m_dir->path(), true, true));
    QCOMPARE(names(pictora.files()), (QStringList{"b.bmp", "a.bmp"}));
}

void TstPictora::wrongContentListed()
{
    writeInOrder({"a.bmp", "e.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), true));
    QCOMPARE(names(pictora.files()), (QStringList{"e.bmp", "a.bmp"}));
    IImageFile *e = pictora.file(0);
    QVERIFY(e->isValid());
    QVERIFY(!e->load());
    QVERIFY(pictora.file(1)->load());
}

void TstPictora::linkLoopTerminates()
{
    writeInOrder({"a.bmp", "sub/b.bmp"});
    QVERIFY(QFile::link(m_dir->path(), m_dir->filePath("sub/up")));
    QVERIFY(QFile::link(m_dir->filePath("sub"), m_dir->filePath("sub/self")));
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), false));
    // Each folder walked once, whichever way it was reached.
    QCOMPARE(names(pictora.files()), (QStringList{"b.bmp", "a.bmp"}));
}

void TstPictora::unreadableFolderYieldsNothing()
{
    // Root lists any folder.
    PYRELLE_RUN_AS_OTHER_USER_WHEN_ROOT();
    writeInOrder({"a.bmp", "locked/b.bmp"});
    QFile::setPermissions(m_dir->filePath("locked"), QFileDevice::Permissions());
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), false));
    QFile::setPermissions(m_dir->filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(names(pictora.files()), QStringList{"a.bmp"});
}

void TstPictora::deepFolderChain()
{
    // Its walk once took minutes: the real path of every folder was worked
    // out, at a cost growing with the depth.
    const QString bottom = TestUtils::makeFolderChain(m_dir->path(), 2000);
    QVERIFY(!bottom.isEmpty());
    writeInOrder({"a.bmp", QDir(m_dir->path()).relativeFilePath(bottom) + "/z.bmp"});
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), false));
    QCOMPARE(names(pictora.files()), (QStringList{"z.bmp", "a.bmp"}));
    QCOMPARE(pictora.file(0)->fileInfo().absoluteFilePath(), bottom + "/z.bmp");
    QVERIFY(pictora.setDrive(m_dir->path()));
    QCOMPARE(names(pictora.files()), (QStringList{"z.bmp", "a.bmp"}));
}

void TstPictora::linksOffADrive_data()
{
    QTest::addColumn<bool>("drive");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("folder: every link followed")
        << false << QStringList{"a.bmp", "b.bmp", "c.bmp", "inside.bmp", "outside.bmp"};
    QTest::newRow("drive: links off it not followed") << true << QStringList{"a.bmp", "b.bmp", "inside.bmp"};
}

void TstPictora::linksOffADrive()
{
    QFETCH(bool, drive);
    QFETCH(QStringList, expected);
    // The card holds a.bmp and sub/b.bmp, links to a folder and a photo
    // beside it (in a real attack: to "/"), and links within itself.
    writeInOrder({"card/a.bmp", "card/sub/b.bmp", "beside/c.bmp"});
    const QString card = m_dir->filePath("card");
    QVERIFY(QFile::link(m_dir->filePath("beside"), card + "/off"));
    QVERIFY(QFile::link(m_dir->filePath("beside/c.bmp"), card + "/outside.bmp"));
    QVERIFY(QFile::link(card + "/sub/b.bmp", card + "/inside.bmp"));
    QVERIFY(QFile::link(card + "/sub", card + "/again"));
    QVERIFY(QFile::link(m_dir->path(), card + "/sub/up"));
    Pictora pictora;
    QVERIFY(drive ? pictora.setDrive(card) : pictora.setFolder(card, false));
    // A link has its target's creation time: the order of equal times is open.
    QStringList found = names(pictora.files());
    found.sort();
    QCOMPARE(found, expected);
}

void TstPictora::nameOutsideTheSystemEncoding()
{
    writeInOrder({"a.bmp", "sub/b.bmp"});
    const QByteArray bad = QFile::encodeName(m_dir->path()) + "/sub/IR_\xff\xfe.bmp";
    const int fd = ::open(bad.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    // No path made from the name would find the file: it is left out, not in silence.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Left out .*/sub/IR_\\\\xff\\\\xfe\\.bmp: its name is not valid"));
    Pictora pictora;
    QVERIFY(pictora.setFolder(m_dir->path(), false));
    QCOMPARE(names(pictora.files()), (QStringList{"b.bmp", "a.bmp"}));
}

void TstPictora::interfaceCasting()
{
    Pictora pictora;
    QObject *object = &pictora;
    IPictora *iface = qobject_cast<IPictora *>(object);
    QCOMPARE(iface, static_cast<IPictora *>(&pictora));
    QCOMPARE(iface->object(), object);
    QCOMPARE(object->qt_metacast("com.kelo.IPictora"), static_cast<void *>(iface));
    QCOMPARE(object->qt_metacast("IPictora"), static_cast<void *>(iface));
    QCOMPARE(object->qt_metacast("Pictora"), static_cast<void *>(&pictora));
    QVERIFY(!object->qt_metacast("com.kelo.IImageFile"));
}

QTEST_GUILESS_MAIN(TstPictora)
#include "tst_pictora.moc"
