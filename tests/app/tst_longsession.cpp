#include <QDateTime>
#include <QFrame>
#include <QListWidget>
#include <QtTest>

#include "iimagefile.h"
#include "imagefiledata.h"
#include "itemroles.h"
#include "photogen.h"
#include "testwidget.h"

// A day of opening photo after photo: only the photo on show and a few
// recent ones keep their decoded arrays, and a photo opened again is
// decoded again. Run under ASan, this shows that the window and the plate
// never read arrays that were given up.
class tst_LongSession : public QObject
{
    Q_OBJECT

private:
    static IImageFile *photoOf(const QListWidgetItem *item)
    {
        return reinterpret_cast<IImageFile *>(item->data(PhotoFileRole).value<quintptr>());
    }

    static void open(TestWidget &w, int row)
    {
        QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                                  Q_ARG(QListWidgetItem *, w.iconaraWidget->item(row)));
    }

private slots:
    void onlyRecentPhotosKeepTheirArrays()
    {
        constexpr int Count = 30;
        Sandbox sandbox;
        QTemporaryDir dir;
        PhotoGen::PhotoSpec recipe;
        QCOMPARE(PhotoGen::writeSeries(dir.path(), recipe, Count, 1, QDateTime::currentDateTime().addDays(-1), 60, false)
                     .size(), Count);
        TestWidget w;
        w.openFolder(dir.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        QCOMPARE(w.iconaraWidget->count(), Count);

        for (int row = 0; row < Count; ++row) {
            open(w, row);
            IImageFile *shown = photoOf(w.iconaraWidget->item(row));
            QCOMPARE(shown->data()->celsius.size(), 76800);
            // The plate paints from the record of the photo on show.
            QVERIFY(!w.gradixWidget->grab().isNull());
        }
        IImageFile *first = photoOf(w.iconaraWidget->item(0));
        IImageFile *last = photoOf(w.iconaraWidget->item(Count - 1));
        QVERIFY(first->data()->celsius.isEmpty());
        QVERIFY(first->data()->samples.isEmpty());
        QCOMPARE(last->data()->samples.size(), 76800);
        int kept = 0;
        for (int row = 0; row < Count; ++row)
            kept += photoOf(w.iconaraWidget->item(row))->data()->samples.isEmpty() ? 0 : 1;
        QVERIFY2(kept <= 5, qPrintable(QString::number(kept)));

        // Opened again, the first photo is decoded again and shown; the last
        // one, now a recent one, keeps its arrays.
        const QByteArray lastSamples = last->data()->samples;
        open(w, 0);
        QCOMPARE(first->data()->samples.size(), 76800);
        QCOMPARE(first->data()->highTemp, recipe.highTemp);
        QVERIFY(!w.gradixWidget->grab().isNull());
        QCOMPARE(last->data()->samples, lastSamples);
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
    }
};

QTEST_MAIN(tst_LongSession)
#include "tst_longsession.moc"
