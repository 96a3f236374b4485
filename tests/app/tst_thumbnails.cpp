#include <QFile>
#include <QListWidget>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QTableWidget>
#include <QtTest>

#include "diplaythumbnailthread.h"
#include "iiconara.h"
#include "iiconara2.h"
#include "itemroles.h"
#include "photogen.h"
#include "pipewatchdog.h"
#include "testutils.h"
#include "testwidget.h"

namespace {

QStringList writePhotos(const QString &dir, int count, PhotoGen::Palette palette = PhotoGen::Palette::Iron)
{
    PhotoGen::PhotoSpec recipe;
    recipe.palette = palette;
    return PhotoGen::writeSeries(dir, recipe, count, 1, QDateTime::currentDateTime().addDays(-1), 60, false);
}

IImageFile *photoOf(const QVariant &value)
{
    return reinterpret_cast<IImageFile *>(value.value<quintptr>());
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The main window that records every relayout of the icon list.
class ThumbWidget : public TestWidget
{
public:
    QList<int> relayouts;

    QListWidgetItem *icon(int row) const { return iconaraWidget->item(row); }
    QTableWidgetItem *name(int row) const { return iconara2Widget->item(row, 1); }
    IImageFile *photo(int row) const { return photoOf(icon(row)->data(PhotoFileRole)); }
    QString path(int row) const { return photo(row)->fileInfo().absoluteFilePath(); }
    QPixmap picture(int row) const { return name(row)->data(PhotoPictureRole).value<QPixmap>(); }
    bool iconLoaded(int row) const { return icon(row)->data(ThumbnailLoadedRole).toBool(); }
    bool tableLoaded(int row) const { return name(row)->data(ThumbnailLoadedRole).toBool(); }
    QImage iconImage(int row) const { return rgb(icon(row)->icon().pixmap(144, 192).toImage()); }

    // The window's own start, with the loader left unstarted so that a test
    // can watch it from its first signal.
    DiplayThumbnailThread *makeLoader()
    {
        QVector<DiplayThumbnailThread::IconWork> icons;
        for (int row = 0; row < iconaraWidget->count(); ++row)
            icons.append({photo(row), path(row), iconLoaded(row)});
        QVector<DiplayThumbnailThread::TableWork> table;
        for (int row = 0; row < iconara2Widget->rowCount(); ++row)
            table.append({photoOf(name(row)->data(PhotoFileRole)),
                          photoOf(name(row)->data(PhotoFileRole))->fileInfo().absoluteFilePath(), tableLoaded(row)});
        return adopt(new DiplayThumbnailThread(icons, table));
    }

    // Makes the loader the window's current one, connected as the window connects it.
    DiplayThumbnailThread *adopt(DiplayThumbnailThread *loader)
    {
        connectLoader(loader);
        thumbnailThread = loader;
        return loader;
    }

    // Lists a folder with the loader stopped at once: rows 10 and later keep
    // their placeholders, since the stopped loader's signals are dropped.
    void listWithoutLoader(const QString &dir)
    {
        openFolder(dir, true);
        QVERIFY(waitForListing());
        stopThumbnailThread();
        QCoreApplication::processEvents();
    }

    // Waits for the current loader and hands its queued signals over.
    bool finishLoader()
    {
        if (!thumbnailThread || !thumbnailThread->wait(60000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    void invoke(const char *slot, QGenericArgument a, QGenericArgument b = QGenericArgument(),
                QGenericArgument c = QGenericArgument(), QGenericArgument d = QGenericArgument())
    {
        QMetaObject::invokeMethod(this, slot, Qt::DirectConnection, a, b, c, d);
    }

protected:
    void relayoutIconRow(int row) override
    {
        relayouts.append(row);
        TestWidget::relayoutIconRow(row);
    }
};

class tst_Thumbnails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<IImageFile *>("IImageFile*");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void fillsEveryRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("relayouts");
        QTest::newRow("3 photos: nothing to do") << 3 << QList<int>();
        QTest::newRow("10 photos: nothing to do") << 10 << QList<int>();
        QTest::newRow("11 photos: row 10 is tenth and last") << 11 << QList<int>{10};
        QTest::newRow("25 photos") << 25 << QList<int>{10, 20, 24};
    }

    void fillsEveryRow()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, relayouts);
        Sandbox sandbox;
        QTemporaryDir dir;
        QCOMPARE(writePhotos(dir.path(), count).size(), count);
        ThumbWidget w;

        w.openFolder(dir.path(), true);
        QVERIFY(w.waitForListing());
        QVERIFY(w.thumbnailThread);
        QVERIFY(w.finishLoader());
        QCOMPARE(w.relayouts, relayouts);
        const QImage own = rgb(DiplayThumbnailThread::makePicture(w.path(0), DiplayThumbnailThread::iconSize()));
        QCOMPARE(own.size(), QSize(144, 108));
        for (int row = 0; row < count; ++row) {
            QVERIFY2(w.iconLoaded(row) && w.tableLoaded(row), qPrintable(QString::number(row)));
            QCOMPARE(w.iconImage(row), own);
            QCOMPARE(w.picture(row).size(), QSize(34, 25));
            // Kept in 8 bits, whether the lister or the loader made them.
            QCOMPARE(w.icon(row)->icon().pixmap(144, 192).depth(), 8);
            QCOMPARE(w.picture(row).depth(), 8);
        }

        // The loader by itself, watched from its first signal: one row of each
        // view per cycle, each picture before the signal of its row.
        w.listWithoutLoader(dir.path());
        QStringList seen;
        QMutex seenLock;   // written on the loader's thread, read after it ended
        auto note = [&](const QString &what) {
            QMutexLocker lock(&seenLock);
            seen.append(what);
        };
        DiplayThumbnailThread *loader = w.makeLoader();
        connect(loader, &DiplayThumbnailThread::pictureReady, loader,
                [&](int view, int row, IImageFile *, QImage) { note(QStringLiteral("picture %1 %2").arg(view).arg(row)); },
                Qt::DirectConnection);
        connect(loader, &DiplayThumbnailThread::refreshLister1, loader,
                [&](int row) { note(QStringLiteral("refresh %1").arg(row)); }, Qt::DirectConnection);
        connect(loader, &DiplayThumbnailThread::addLabel, loader,
                [&](int row) { note(QStringLiteral("label %1").arg(row)); }, Qt::DirectConnection);
        loader->start();
        QVERIFY(w.finishLoader());
        QStringList expected;
        for (int row = 10; row < count; ++row)
            expected << QStringLiteral("picture 0 %1").arg(row) << QStringLiteral("refresh %1").arg(row)
                     << QStringLiteral("picture 1 %1").arg(row) << QStringLiteral("label %1").arg(row);
        QCOMPARE(seen, expected);
        w.stopThumbnailThread();
    }

    void relayoutsThinOutOnLongLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("every");
        QTest::newRow("1,999 rows: every tenth") << 1999 << 10;
        QTest::newRow("3,000 rows: every thirtieth") << 3000 << 30;
        QTest::newRow("50,000 rows: every five hundredth") << 50000 << 500;
    }

    void relayoutsThinOutOnLongLists()
    {
        // A relayout costs time in proportion to the whole list: a survey's
        // list is laid out again a hundred times while it loads, not 5,000.
        QFETCH(int, count);
        QFETCH(int, every);
        Sandbox sandbox;
        ThumbWidget w;
        for (int row = 0; row < count; ++row)
            w.iconaraWidget->addItem(QString::number(row));
        // The first ten rows have their pictures from the fill.
        for (int row = 10; row < count; ++row)
            w.invoke("slotRefreshLister1", Q_ARG(int, row));
        QList<int> expected;
        for (int row = every; row < count; row += every)
            expected.append(row);
        if (expected.isEmpty() || expected.last() != count - 1)
            expected.append(count - 1);
        QCOMPARE(w.relayouts, expected);
    }

    void selectionLoadsBothViewsAtOnce_data()
    {
        QTest::addColumn<bool>("inTable");
        QTest::newRow("icon list") << false;
        QTest::newRow("table") << true;
    }

    void selectionLoadsBothViewsAtOnce()
    {
        QFETCH(bool, inTable);
        Sandbox sandbox;
        QTemporaryDir dir;
        writePhotos(dir.path(), 25);
        ThumbWidget w;
        w.listWithoutLoader(dir.path());
        QVERIFY(!w.iconLoaded(15) && !w.tableLoaded(15));
        w.relayouts.clear();

        if (inTable)
            w.iconara2Widget->setCurrentCell(15, 2);
        else
            w.iconaraWidget->setCurrentRow(15);
        QCOMPARE(w.iconaraWidget->currentRow(), 15);
        QCOMPARE(w.iconara2Widget->currentRow(), 15);
        QVERIFY(w.iconLoaded(15) && w.tableLoaded(15));
        QCOMPARE(w.iconImage(15),
                 rgb(DiplayThumbnailThread::makePicture(w.path(15), DiplayThumbnailThread::iconSize())));
        QCOMPARE(w.picture(15).size(), QSize(34, 25));
        QCOMPARE(w.relayouts, QList<int>{15});

        // The loader's later work on row 15, with a picture that would show.
        const qint64 iconKey = w.icon(15)->icon().cacheKey();
        const qint64 labelKey = w.picture(15).cacheKey();
        QImage red(144, 108, QImage::Format_RGB32);
        red.fill(Qt::red);
        IImageFile *file = w.photo(15);
        w.invoke("slotPictureReady", Q_ARG(int, 0), Q_ARG(int, 15), Q_ARG(IImageFile *, file), Q_ARG(QImage, red));
        w.invoke("slotRefreshLister1", Q_ARG(int, 15));
        w.invoke("slotPictureReady", Q_ARG(int, 1), Q_ARG(int, 15), Q_ARG(IImageFile *, file), Q_ARG(QImage, red));
        w.invoke("slotLister2AddLabel", Q_ARG(int, 15));
        QCOMPARE(w.icon(15)->icon().cacheKey(), iconKey);
        QCOMPARE(w.picture(15).cacheKey(), labelKey);
        QCOMPARE(w.relayouts, QList<int>{15});

        // And a real loader that was built before the selection.
        w.listWithoutLoader(dir.path());
        DiplayThumbnailThread *loader = w.makeLoader();
        w.iconaraWidget->setCurrentRow(15);
        const qint64 selectedKey = w.icon(15)->icon().cacheKey();
        const qint64 selectedPicture = w.picture(15).cacheKey();
        loader->start();
        QVERIFY(w.finishLoader());
        QCOMPARE(w.icon(15)->icon().cacheKey(), selectedKey);
        QCOMPARE(w.picture(15).cacheKey(), selectedPicture);
        for (int row = 0; row < 25; ++row)
            QVERIFY(w.iconLoaded(row) && w.tableLoaded(row));
        w.stopThumbnailThread();
    }

    void oldLoaderChangesNothingInNewRows()
    {
        Sandbox sandbox;
        QTemporaryDir grey;
        QTemporaryDir iron;
        writePhotos(grey.path(), 25, PhotoGen::Palette::Grey);
        writePhotos(iron.path(), 25, PhotoGen::Palette::Iron);
        ThumbWidget w;

        // Switching folders while loaders run: each row ends with its own picture.
        for (int i = 0; i < 4; ++i) {
            w.openFolder((i % 2 ? iron : grey).path(), true);
            QVERIFY(w.waitForListing());
        }
        w.openFolder(iron.path(), true);
        QVERIFY(w.waitForListing());
        QVERIFY(w.finishLoader());
        const QImage ironIcon = w.iconImage(0);
        QVERIFY(ironIcon != rgb(DiplayThumbnailThread::makePicture(grey.path() + "/IMG_00001.bmp",
                                                                   DiplayThumbnailThread::iconSize())));
        for (int row = 0; row < 25; ++row)
            QCOMPARE(w.iconImage(row), ironIcon);

        // A loader of the grey folder that has run to its end with none of
        // its queued signals handled: the stop deletes it at once and its
        // signals with it, so none reaches the rows of the next folder.
        w.listWithoutLoader(grey.path());
        QPointer<DiplayThumbnailThread> old = w.makeLoader();
        old->start();
        QVERIFY(old->wait(60000));
        w.stopThumbnailThread();
        QVERIFY(!old);
        w.listWithoutLoader(iron.path());
        w.relayouts.clear();
        QCoreApplication::processEvents();
        QVERIFY(w.relayouts.isEmpty());
        for (int row = 10; row < 25; ++row) {
            QVERIFY(!w.iconLoaded(row) && !w.tableLoaded(row));
            QVERIFY(w.picture(row).isNull());
        }
        w.makeLoader()->start();
        QVERIFY(w.finishLoader());
        for (int row = 0; row < 25; ++row)
            QCOMPARE(w.iconImage(row), ironIcon);
        w.stopThumbnailThread();
    }

    void missingAndUnreadablePhotos_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("deleted after listing") << true << QByteArray();
        QTest::newRow("no picture") << false << QByteArray("not a picture");
        // Refused from their headers, before a gigabyte is decoded.
        QTest::newRow("16384 x 16384 BMP header") << false << TestUtils::bmpHeader(16384, 16384);
        QTest::newRow("PNG renamed .bmp") << false << TestUtils::pngBytes(QSize(64, 48), QSize(16384, 16384));
    }

    void missingAndUnreadablePhotos()
    {
        QFETCH(bool, deleted);
        QFETCH(QByteArray, content);
        Sandbox sandbox;
        QTemporaryDir dir;
        writePhotos(dir.path(), 12);
        ThumbWidget w;
        w.listWithoutLoader(dir.path());
        const QString path = w.path(11);
        const QString other = w.path(10);
        QVERIFY(QFile::remove(path));
        if (!deleted) {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            QCOMPARE(junk.write(content), content.size());
        }

        w.makeLoader()->start();
        QVERIFY(w.finishLoader());
        QCOMPARE(w.relayouts, QList<int>({10, 11}));
        QVERIFY(w.iconLoaded(10) && w.tableLoaded(10));
        QCOMPARE(w.iconLoaded(11), !deleted);
        QCOMPARE(w.tableLoaded(11), !deleted);
        if (deleted) {
            QVERIFY(w.picture(11).isNull());
            QVERIFY(!w.icon(11)->icon().isNull());   // the placeholder
        } else {
            QVERIFY(w.icon(11)->icon().isNull());
            QVERIFY(w.picture(11).isNull());
        }

        // A selection tries a missing photo again, and an unreadable one never.
        w.iconaraWidget->setCurrentRow(11);
        QCOMPARE(w.iconLoaded(11), !deleted);
        QCOMPARE(w.iconara2Widget->currentRow(), 11);
        QCOMPARE(w.tableLoaded(11), !deleted);
        QFile::remove(path);
        QVERIFY(QFile::copy(other, path));
        w.iconaraWidget->setCurrentRow(10);
        w.iconaraWidget->setCurrentRow(11);
        QVERIFY(w.iconLoaded(11) && w.tableLoaded(11));
        QCOMPARE(w.icon(11)->icon().isNull(), !deleted);
        QCOMPARE(w.picture(11).isNull(), !deleted);
        w.stopThumbnailThread();
    }

    // A photo replaced by a named pipe after listing: neither the window's
    // own reading of a selected row nor the loader waits for a writer.
    void pipeWherePhotoWas()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        writePhotos(dir.path(), 12);
        ThumbWidget w;
        w.listWithoutLoader(dir.path());
        PipeWatchdog selected(w.path(10), 5000);
        PipeWatchdog loaded(w.path(11), 5000);
        QVERIFY(selected.ok() && loaded.ok());

        w.iconaraWidget->setCurrentRow(10);
        QCOMPARE(w.iconara2Widget->currentRow(), 10);
        w.makeLoader()->start();
        QVERIFY(w.finishLoader());
        QVERIFY(w.iconLoaded(11) && w.tableLoaded(11));
        QVERIFY(w.icon(11)->icon().isNull());
        QVERIFY2(!selected.fired(), "the window waited on the pipe");
        QVERIFY2(!loaded.fired(), "the loader waited on the pipe");
        w.stopThumbnailThread();
    }

    void closeDeletesTheLoaderAtOnce_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::newRow("while it loads") << false;
        QTest::newRow("after it has finished") << true;
    }

    // No event loop runs after a close, so nothing may be left to a deferred delete.
    void closeDeletesTheLoaderAtOnce()
    {
        QFETCH(bool, finished);
        Sandbox sandbox;
        QTemporaryDir dir;
        writePhotos(dir.path(), 40);
        ThumbWidget w;
        w.show();
        w.openFolder(dir.path(), true);
        QVERIFY(w.waitForListing());
        QPointer<DiplayThumbnailThread> loader = w.thumbnailThread;
        if (finished)
            QVERIFY(loader->wait(60000));
        QVERIFY(w.close());
        QVERIFY(!w.thumbnailThread);
        QVERIFY(!loader);
    }

    void loaderStuckBeyondTheWaitDeletesItself()
    {
        // A read that outlasts the wait, as on a dying card: the loader's
        // first picture is held up on its own thread until the test lets it go.
        Sandbox sandbox;
        QTemporaryDir dir;
        writePhotos(dir.path(), 11);
        ThumbWidget w;
        w.listWithoutLoader(dir.path());
        QSemaphore release;
        QPointer<DiplayThumbnailThread> loader =
            new DiplayThumbnailThread({{w.photo(10), w.path(10), false}}, {});
        connect(loader, &DiplayThumbnailThread::pictureReady, loader,
                [&release](int, int, IImageFile *, QImage) { release.acquire(); }, Qt::DirectConnection);
        w.adopt(loader);
        loader->start();
        QTest::ignoreMessage(QtDebugMsg, "Failed to close m_diplayThumbnailThread");
        w.stopThumbnailThread();
        QVERIFY(!w.thumbnailThread);
        QVERIFY(loader && loader->isRunning());

        release.release();   // lets the loader go on
        QTRY_VERIFY_WITH_TIMEOUT(!loader, 30000);
        QCoreApplication::processEvents();
        QVERIFY(!w.iconLoaded(10));   // its signals went nowhere
    }
};

QTEST_MAIN(tst_Thumbnails)
#include "tst_thumbnails.moc"
