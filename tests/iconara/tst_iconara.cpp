/*
 * Drives the photo list with fake collections and checks its rows, its selection and the size of
 * its items. The collections are filled in whole or in parts, and the rows carry raw pointers back
 * to the photos, so each collection has to outlive the list that shows it. The later tests compare
 * item rectangles with those of a reference list under another delegate, or count style calls, to
 * show that remembered sizes stay right. Small helpers at the top read the photo, the icon and the
 * laid-out rectangles from a list.
 */
#include <algorithm>

#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include "fakepictora.h"
#include "listerfill.h"
#include "iconara.h"
#include "iconaradelegate.h"
#include "itemroles.h"
#include "testutils.h"

namespace {

const QSize IconSize(144, 192);

IImageFile *photoOf(const QListWidgetItem *item)
{
    // The role holds the photo's address as an integer; the row does not own the photo, so the
    // pointer is good only while the collection lives.
    return reinterpret_cast<IImageFile *>(item->data(PhotoFileRole).value<quintptr>());
}

QImage iconImage(const QListWidgetItem *item)
{
    // Brought to the same format as the stored placeholder, so that a comparison sees pixels and
    // not differences of format.
    return item->icon().pixmap(IconSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts how often the items of a view are measured.
class MeasuringStyle : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        // The stock delegate's size hint ends in this request, so the counter tells how many items
        // were really measured rather than answered from memory.
        if (type == CT_ItemViewItem)
            ++itemsMeasured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // Mutable because the style function that counts is const.
    mutable int itemsMeasured = 0;
};

// The rectangles of all rows, in viewport coordinates, once laid out.
QVector<QRect> itemRects(Iconara &lister)
{
    // The view normally puts its layout off to the event loop; forcing it here gives valid
    // rectangles even for a list that was never shown.
    lister.doItemsLayout();
    QVector<QRect> rects;
    for (int row = 0; row < lister.count(); ++row)
        rects.append(lister.visualItemRect(lister.item(row)));
    return rects;
}

} // namespace

class tst_Iconara : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewSettings();
    void fill_data();
    void fill();
    void secondFillReplacesTheFirst();
    void partsTakeTheOldRowsAwayFirst();
    void nullCollectionEmptiesTheList();
    void setCurrentFile_data();
    void setCurrentFile();
    void unreadablePhotosAmongTheFirstTen();
    void relayoutMeasuresNoNames();
    void itemsSizedByTheirPicture_data();
    void itemsSizedByTheirPicture();
    void relayoutKeepsTheScrollPosition();
    void sizesFollowChangedRows_data();
    void sizesFollowChangedRows();

private:
    QImage placeholder;
};

void tst_Iconara::initTestCase()
{
    // The resources have to be registered before the placeholder is read from them, or the pixmap
    // would be null.
    TestUtils::registerResources();
    placeholder = QPixmap(QStringLiteral(":/image/image2.png"))
                      .scaled(IconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!placeholder.isNull());
}

void tst_Iconara::viewSettings()
{
    Iconara lister;
    QCOMPARE(lister.viewMode(), QListView::IconMode);
    QCOMPARE(lister.iconSize(), IconSize);
    QCOMPARE(lister.spacing(), 10);
    QCOMPARE(lister.resizeMode(), QListView::Adjust);
    QCOMPARE(lister.movement(), QListView::Static);
    QVERIFY(lister.hasMouseTracking());
    // Sorting would move rows away from the collection's order, which the other tests use to match
    // row n with file n.
    QVERIFY(!lister.isSortingEnabled());
    QCOMPARE(lister.selectionMode(), QAbstractItemView::SingleSelection);
}

void tst_Iconara::fill_data()
{
    ListerFill::addRows();
}

void tst_Iconara::fill()
{
    QFETCH(int, photos);
    QFETCH(int, part);
    FakePictora collection(photos);
    // An empty collection is let through without asking whether it is valid.
    QVERIFY(photos == 0 || collection.isValid());

    Iconara lister;
    QVERIFY(ListerFill::fill(lister, &collection, part, [&] { return lister.count(); }));
    QCOMPARE(lister.count(), photos);

    // Zero stands for no placeholder row seen yet; the first one sets the key and the later ones
    // have to match it.
    qint64 placeholderKey = 0;
    for (int row = 0; row < photos; ++row) {
        const QListWidgetItem *item = lister.item(row);
        const QString path = collection.path(row);
        QCOMPARE(photoOf(item), collection.file(row));
        QCOMPARE(item->text(), QFileInfo(path).fileName());
        QCOMPARE(item->toolTip(), path);
        QCOMPARE(item->statusTip(), path);
        // Only rows 0 to 9 get their picture during the fill; the role stays false for the rest,
        // which show the placeholder.
        QCOMPARE(item->data(ThumbnailLoadedRole).toBool(), row < 10);
        if (row < 10) {
            // The photo's own picture, 320 x 240 fitted into 144 x 192.
            const QImage expected = QImage(path).scaled(IconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
            // The width limits the scale: 144 / 320 = 0.45 is less than 192 / 240 = 0.8, so the
            // height becomes 240 * 0.45 = 108.
            QCOMPARE(item->icon().availableSizes(), QList<QSize>{QSize(144, 108)});
            QVERIFY(TestUtils::fuzzyCompare(item->icon().pixmap(QSize(144, 108)).toImage(), expected, 0));
        } else {
            QVERIFY(TestUtils::fuzzyCompare(iconImage(item), placeholder, 0));
            // One placeholder, shared by every row of the fill.
            if (!placeholderKey)
                placeholderKey = item->icon().cacheKey();
            QCOMPARE(item->icon().cacheKey(), placeholderKey);
        }
    }
}

void tst_Iconara::secondFillReplacesTheFirst()
{
    FakePictora first(12, QStringLiteral("A"));
    FakePictora second(3, QStringLiteral("B"));
    Iconara lister;
    lister.setFiles(&first);
    lister.setFiles(&second);
    QCOMPARE(lister.count(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(photoOf(lister.item(row)), second.file(row));

    // The same collection again gives the same rows.
    lister.setFiles(&first);
    // Filling again must not add to the rows already there: 12 are expected, not 24.
    lister.setFiles(&first);
    QCOMPARE(lister.count(), 12);
    QCOMPARE(photoOf(lister.item(11)), first.file(11));
}

void tst_Iconara::partsTakeTheOldRowsAwayFirst()
{
    FakePictora first(12, QStringLiteral("A"));
    FakePictora second(3, QStringLiteral("B"));
    Iconara lister;
    lister.setFiles(&first);

    // The old rows go from the end, a part at a time; the new ones follow.
    lister.beginFiles(&second);
    // Beginning removes nothing yet; it only counts all 12 present rows as stale.
    QCOMPARE(lister.staleRows(), 12);
    QCOMPARE(lister.count(), 12);
    QVERIFY(lister.addFiles(5));
    QCOMPARE(lister.count(), 7);
    QCOMPARE(lister.staleRows(), 7);
    // Row 6 is the last one left and still shows the first collection, which proves that rows 7 to
    // 11 were the ones removed.
    QCOMPARE(photoOf(lister.item(6)), first.file(6));
    QVERIFY(lister.addFiles(5));
    // Seven stale rows need two calls, 7 to 2 and 2 to 0. The second has room for three more rows
    // but adds none, and returns true because the new rows are still to come.
    QVERIFY(lister.addFiles(5));
    QCOMPARE(lister.count(), 0);
    QCOMPARE(lister.staleRows(), 0);
    // All three new rows fit in one part, so this call both adds them and reports that nothing is
    // left.
    QVERIFY(!lister.addFiles(5));
    QCOMPARE(lister.count(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(photoOf(lister.item(row)), second.file(row));
    // The first ten rows of the new collection have their pictures.
    QVERIFY(lister.item(2)->data(ThumbnailLoadedRole).toBool());

    // Begun again while it fills: every row shown is old.
    lister.beginFiles(&first);
    // A part larger than the rest is allowed: it takes away the three old rows and stops there.
    QVERIFY(lister.addFiles(20));
    QVERIFY(lister.addFiles(4));
    // Four of the 12 new rows are in by now; beginning again turns them stale, and a null
    // collection gives nothing to put in their place.
    lister.beginFiles(nullptr);
    QCOMPARE(lister.staleRows(), 4);
    while (lister.addFiles(3)) {
    }
    QCOMPARE(lister.count(), 0);
}

void tst_Iconara::nullCollectionEmptiesTheList()
{
    FakePictora collection(12);
    Iconara lister;
    lister.setFiles(&collection);
    lister.setFiles(nullptr);
    QCOMPARE(lister.count(), 0);

    QSignalSpy spy(&lister, &QListWidget::currentRowChanged);
    // The photo was listed before the list was emptied, so a lookup that remembered old rows would
    // show up here. The current row is already -1, hence no signal.
    lister.setCurrentFile(collection.file(3));
    QCOMPARE(lister.currentRow(), -1);
    QCOMPARE(spy.count(), 0);
}

void tst_Iconara::setCurrentFile_data()
{
    QTest::addColumn<int>("photo");       // index into the collection; -1 none, -2 unlisted
    QTest::addColumn<int>("row");         // expected current row, -1 none

    QTest::newRow("row 7") << 7 << 7;
    QTest::newRow("placeholder row 24") << 24 << 24;
    QTest::newRow("photo not listed") << -2 << -1;
    QTest::newRow("null") << -1 << -1;
}

void tst_Iconara::setCurrentFile()
{
    QFETCH(int, photo);
    QFETCH(int, row);

    FakePictora collection(25);
    // Has the path of row 0 but is another object, so the list has to look photos up by pointer
    // and not by path.
    FakeImageFile stranger(QFileInfo(collection.path(0)));
    Iconara lister;
    lister.setFiles(&collection);
    QSignalSpy spy(&lister, &QListWidget::currentRowChanged);
    QVERIFY(spy.isValid());

    IImageFile *file = photo >= 0 ? collection.file(photo) : photo == -2 ? &stranger : nullptr;
    lister.setCurrentFile(file);
    // The second call asks for the row that is already current, and must not emit the signal
    // again.
    lister.setCurrentFile(file);

    QCOMPARE(lister.currentRow(), row);
    QCOMPARE(spy.count(), row < 0 ? 0 : 1);
    if (row >= 0) {
        QCOMPARE(spy.first().first().toInt(), row);
        QCOMPARE(lister.selectedItems(), QList<QListWidgetItem *>{lister.item(row)});
    } else {
        QVERIFY(lister.selectedItems().isEmpty());
    }
}

void tst_Iconara::unreadablePhotosAmongTheFirstTen()
{
    FakePictora collection(12);
    QVERIFY(collection.spoil(3));
    QVERIFY(collection.remove(5));
    // A huge picture and a picture of another format are refused unread.
    QVERIFY(collection.overwrite(6, TestUtils::bmpHeader(16384, 16384)));
    QVERIFY(collection.overwrite(7, TestUtils::pngBytes(QSize(64, 48), QSize(16384, 16384))));
    Iconara lister;
    lister.setFiles(&collection);
    QCOMPARE(lister.count(), 12);

    for (int row : {3, 5, 6, 7}) {
        const QListWidgetItem *item = lister.item(row);
        QVERIFY(item->icon().isNull());
        // A failed picture counts as loaded, with a null icon in place of the placeholder; that
        // sets these rows apart from those still waiting for a picture.
        QVERIFY(item->data(ThumbnailLoadedRole).toBool());
        QCOMPARE(photoOf(item), collection.file(row));
    }
    // A bad file does not stop the fill: row 4 comes after the spoiled row 3 and still has its
    // picture.
    QVERIFY(!lister.item(4)->icon().isNull());
}

void tst_Iconara::relayoutMeasuresNoNames()
{
    // Rows 0 to 9 with landscape pictures, 10 to 24 with the portrait placeholder.
    FakePictora collection(25);
    // Declared before the list so that it is destroyed after it; setStyle() does not take
    // ownership.
    MeasuringStyle style;
    Iconara lister;
    lister.setStyle(&style);
    lister.resize(800, 600);
    lister.setFiles(&collection);
    itemRects(lister);
    // One measure for each picture size, not one for each row.
    QCOMPARE(style.itemsMeasured, 2);

    // Laid out anew after pictures arrive, as the thumbnail loader has it done.
    lister.item(15)->setIcon(lister.item(0)->icon());
    // Hiding and showing a row leaves the list as it was but makes it due for a new layout.
    lister.item(15)->setHidden(true);
    lister.item(15)->setHidden(false);
    const QVector<QRect> rects = itemRects(lister);
    // Row 15 changed from portrait to landscape, yet that size was already known from rows 0 to 9,
    // so the count stays at two.
    QCOMPARE(style.itemsMeasured, 2);
    QCOMPARE(rects.at(15).size(), rects.at(0).size());
    // Row 16 keeps the placeholder, 192 high against 108 for the picture now in row 15.
    QVERIFY(rects.at(16).height() > rects.at(15).height());
}

void tst_Iconara::itemsSizedByTheirPicture_data()
{
    QTest::addColumn<QString>("prefix");

    QTest::newRow("camera names") << QStringLiteral("IMG");
    // Wider than the picture: shortened when painted, the full path in the tool tip.
    QTest::newRow("names wider than the picture") << QStringLiteral("Switchboard_hall_3_main_feeder_left");
}

void tst_Iconara::itemsSizedByTheirPicture()
{
    QFETCH(QString, prefix);

    // The stock delegate measures each name: camera names fit in the picture's width.
    FakePictora cameraNames(25);
    Iconara reference;
    // The view does not own its delegate, so the list is made its parent.
    reference.setItemDelegate(new QStyledItemDelegate(&reference));
    reference.resize(800, 600);
    reference.setFiles(&cameraNames);

    FakePictora collection(25, prefix);
    Iconara lister;
    lister.resize(800, 600);
    lister.setFiles(&collection);
    // The reference always has the short names, so long names pass only if they leave the item's
    // width and height alone.
    QCOMPARE(itemRects(lister), itemRects(reference));
}

void tst_Iconara::relayoutKeepsTheScrollPosition()
{
    // More rows than a layout batch of the list's own would take.
    FakePictora collection(150);
    QVERIFY(collection.isValid());
    Iconara lister;
    lister.resize(800, 600);
    lister.setFiles(&collection);
    lister.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lister));
    QListWidgetItem *last = lister.item(149);
    // The layout of a shown list runs from the event loop, so the test waits until the last row
    // has a rectangle.
    QTRY_VERIFY(!lister.visualItemRect(last).isEmpty());

    // Looking at the last rows while the thumbnail loader has the list laid out anew.
    QScrollBar *bar = lister.verticalScrollBar();
    bar->setValue(bar->maximum());
    const int bottom = bar->value();
    // Without room to scroll the position would be 0 before and after, and the comparison below
    // would prove nothing.
    QVERIFY(bottom > 0);
    lister.item(20)->setHidden(true);
    lister.item(20)->setHidden(false);
    QTRY_VERIFY(!lister.visualItemRect(last).isEmpty());
    QCOMPARE(bar->value(), bottom);
    // An equal scroll value is not enough if the rows moved, so the last row must also still be in
    // view.
    QVERIFY(lister.viewport()->rect().intersects(lister.visualItemRect(last)));
}

void tst_Iconara::sizesFollowChangedRows_data()
{
    // The text selects the branch in sizesFollowChangedRows(). A text that no branch knows would
    // leave both lists unchanged and the test would pass without testing anything, so keep the two
    // in step.
    QTest::addColumn<QString>("change");

    QTest::newRow("picture arrives") << QStringLiteral("picture");
    QTest::newRow("picture arrives while a relayout is due") << QStringLiteral("picture after relayout");
    QTest::newRow("picture taken away") << QStringLiteral("no picture");
    QTest::newRow("row inserted at the top") << QStringLiteral("insert");
    QTest::newRow("first row taken away") << QStringLiteral("take");
    QTest::newRow("rows sorted") << QStringLiteral("sort");
    QTest::newRow("list emptied and filled again") << QStringLiteral("refill");
}

void tst_Iconara::sizesFollowChangedRows()
{
    QFETCH(QString, change);

    // The list's delegate remembers each row's size: after any change to the
    // rows it must size them as one that follows no rows and asks each afresh.
    FakePictora collection(25);
    QVERIFY(collection.isValid());
    Iconara reference;
    // Takes the place of the delegate the list set up for itself; both lists then go through the
    // same steps and differ only in this.
    reference.setItemDelegate(new IconaraDelegate(&reference));
    Iconara lister;
    for (Iconara *list : {&reference, &lister}) {
        list->resize(800, 600);
        list->setFiles(&collection);
        itemRects(*list);   // remembered before the change
        // Copied before the change, because some branches move or delete the rows these icons come
        // from.
        const QIcon landscape = list->item(0)->icon();
        const QIcon portrait = list->item(20)->icon();
        if (change == QLatin1String("picture")) {
            list->item(15)->setIcon(landscape);
        } else if (change == QLatin1String("picture after relayout")) {
            // Makes a layout due first, so that the new pictures arrive while it is still pending.
            list->item(20)->setHidden(true);
            list->item(20)->setHidden(false);
            list->item(15)->setIcon(landscape);
            list->item(16)->setIcon(landscape);
        } else if (change == QLatin1String("no picture")) {
            list->item(3)->setIcon(QIcon());
        } else if (change == QLatin1String("insert")) {
            // The list takes ownership of the inserted item, and every old row moves down by one,
            // so sizes remembered by row number would be off by one.
            auto *item = new QListWidgetItem(portrait, QStringLiteral("IMG_0000.jpg"));
            list->insertItem(0, item);
        } else if (change == QLatin1String("take")) {
            // takeItem() hands the item over to the caller, who has to delete it.
            delete list->takeItem(0);
        } else if (change == QLatin1String("sort")) {
            list->sortItems(Qt::DescendingOrder);
        } else if (change == QLatin1String("refill")) {
            list->clear();
            list->setFiles(&collection);
            // Row 12 holds the placeholder after the refill, so its size has to change from the
            // one remembered before the list was emptied.
            list->item(12)->setIcon(landscape);
        }
    }
    const QVector<QRect> expected = itemRects(reference);
    QCOMPARE(itemRects(lister), expected);
    // The change is seen: sizes differ between the rows.
    QVERIFY(std::any_of(expected.cbegin(), expected.cend(),
                        [&](const QRect &rect) { return rect.size() != expected.first().size(); }));
}

QTEST_MAIN(tst_Iconara)
#include "tst_iconara.moc"
