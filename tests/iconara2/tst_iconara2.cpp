/*
 * Drives a photo table widget with fake photo collections and reads the result back through the
 * widget's own items, header, selection model and painted pixels. A table is filled in one go with
 * setFiles, or in parts with beginFiles followed by repeated addFiles calls. What a row knows
 * about its photo sits in the item of the Name column: the photo's address, its small picture and
 * a flag for whether loading was tried. Since rows keep plain addresses, the tests declare the
 * collection before the table, so the table is destroyed first.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "fakepictora.h"
#include "listerfill.h"
#include "iconara2.h"
#include "itemroles.h"
#include "nofocusitemdelegate.h"
#include "testutils.h"

namespace {

// The order is that of the table's columns, and the tests use these values as column indexes. The
// Photo column has no item of its own; what it shows is read from the Name item.
enum { PhotoColumn, NameColumn, TimeColumn, SizeColumn, PathColumn };

// Needs an item in the Name column: after setFiles(nullptr) the rows have none and this would
// dereference null. A row still waiting for its picture gives a null pixmap.
QPixmap pictureOf(const QTableWidget &table, int row)
{
    return table.item(row, NameColumn)->data(PhotoPictureRole).value<QPixmap>();
}

// The photo travels through the item as an integer holding its address, so a comparison with the
// collection's pointer tests identity, not equal content. Nothing is owned here.
IImageFile *photoOf(const QTableWidget &table, int row)
{
    return reinterpret_cast<IImageFile *>(table.item(row, NameColumn)->data(PhotoFileRole).value<quintptr>());
}

// A table made while `locale` is the default locale.
struct LocaleTable
{
    // The default locale is process-wide, so it is switched just for the construction and put back
    // at once.
    explicit LocaleTable(const QLocale &locale)
    {
        // A default-constructed QLocale copies the current default, so it has to be made before
        // setDefault replaces that default.
        const QLocale saved;
        QLocale::setDefault(locale);
        table.reset(new Iconara2);
        QLocale::setDefault(saved);
    }
    // Held by pointer because a plain member would be built before the constructor body runs,
    // while the old default locale was still in force.
    std::unique_ptr<Iconara2> table;
};

} // namespace

class tst_Iconara2 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, with initTestCase ahead of them; a slot ending in
    // _data supplies the rows for the slot it is named after.
    void initTestCase();
    void tableSettings();
    void columnsKeepTheirWidthsAndTheLastStretches();
    void fill_data();
    void fill();
    void textsFollowTheLocale_data();
    void textsFollowTheLocale();
    void secondFillLeavesNoPictures_data();
    void secondFillLeavesNoPictures();
    void picturesArePaintedInTheirCells();
    void nullCollectionKeepsEmptyRows();
    void setCurrentFile_data();
    void setCurrentFile();
    void unreadablePhotosAmongTheFirstTen();
    void headerClickDoesNotSortAndCellsDoNotEdit();
    void partsTakeTheOldRowsAwayFirst();
};

void tst_Iconara2::initTestCase()
{
    TestUtils::registerResources();
}

void tst_Iconara2::tableSettings()
{
    Iconara2 table;
    QCOMPARE(table.columnCount(), 5);
    const QStringList headers = {"Photo", "Name", "Created time", "Size", "Path"};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(table.horizontalHeaderItem(column)->text(), headers.at(column));
    // Unclickable sections keep a header click from sorting or selecting; the header click test
    // checks this with real mouse events.
    QVERIFY(!table.horizontalHeader()->sectionsClickable());
    QVERIFY(!table.horizontalHeader()->highlightSections());
    QCOMPARE(table.verticalHeader()->defaultSectionSize(), 38);
    QCOMPARE(table.frameShape(), QFrame::NoFrame);
    QVERIFY(!table.showGrid());
    QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(qobject_cast<NoFocusItemDelegate *>(table.itemDelegate()));
    // qt_metacast looks the class up by name, so it passes just when that name is in the
    // delegate's meta-object.
    QVERIFY(table.itemDelegate()->qt_metacast("NoFocusItemDelegate"));
}

void tst_Iconara2::columnsKeepTheirWidthsAndTheLastStretches()
{
    Iconara2 table;
    table.resize(900, 400);
    table.show();
    // The stretched column gets its real width from the laid-out window, so the widths are read
    // after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QList<int> fixed = {50, 180, 180, 80};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(table.columnWidth(column), fixed.at(column));
    const int wide = table.columnWidth(PathColumn);
    // 490 is the sum of the fixed columns, 50 + 180 + 180 + 80. Measuring from the viewport leaves
    // out whatever space the table's own headers take.
    QCOMPARE(wide, table.viewport()->width() - 490);

    table.resize(1200, 400);
    // The extra 1200 - 900 = 300 pixels must all go to the last column. The new layout may arrive
    // with a later event, hence the retrying compare.
    QTRY_COMPARE(table.columnWidth(PathColumn), wide + 300);
    for (int column = 0; column < 4; ++column)
        QCOMPARE(table.columnWidth(column), fixed.at(column));
}

void tst_Iconara2::fill_data()
{
    ListerFill::addRows();
}

void tst_Iconara2::fill()
{
    QFETCH(int, photos);
    QFETCH(int, part);
    FakePictora collection(photos);
    // An empty collection is let through without the validity check, so a row with no photos can
    // still test the empty fill.
    QVERIFY(photos == 0 || collection.isValid());

    Iconara2 table;
    // The lambda reads the row count at the moment it is called, so the helper can follow the
    // table while it fills.
    QVERIFY(ListerFill::fill(table, &collection, part, [&] { return table.rowCount(); }));
    QCOMPARE(table.rowCount(), photos);

    for (int row = 0; row < photos; ++row) {
        const QFileInfo info(collection.path(row));
        QCOMPARE(photoOf(table, row), collection.file(row));
        QCOMPARE(table.item(row, PhotoColumn), nullptr);
        QCOMPARE(table.item(row, NameColumn)->text(), info.fileName());
        QCOMPARE(table.item(row, NameColumn)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table.item(row, TimeColumn)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table.item(row, SizeColumn)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(table.item(row, PathColumn)->text(), info.absolutePath());

        // No widget per row: the delegate paints the row's picture.
        QCOMPARE(table.cellWidget(row, PhotoColumn), nullptr);
        // The first ten rows get their picture during the fill itself. Later rows keep the flag
        // false, which marks them as still to be loaded.
        QCOMPARE(table.item(row, NameColumn)->data(ThumbnailLoadedRole).toBool(), row < 10);
        const QPixmap picture = pictureOf(table, row);
        if (row < 10) {
            // The photo's picture, 320 x 240 fitted into 34 x 34.
            const QImage expected = QImage(info.absoluteFilePath())
                                        .scaled(34, 34, Qt::KeepAspectRatio, Qt::FastTransformation);
            // The width is the tighter limit: 34 * 240 / 320 is 25.5, cut to 25. The table must
            // scale with the same fast method as the expected image, as a smooth one would give
            // other pixels.
            QCOMPARE(picture.size(), QSize(34, 25));
            QVERIFY(TestUtils::fuzzyCompare(picture.toImage(), expected, 0));
        } else {
            // Waiting for the thumbnail loader.
            QVERIFY(picture.isNull());
        }
    }
}

void tst_Iconara2::textsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("size");

    // 230995 / 1024 is 225.58, shown with one decimal as 225.6. The leading space is part of the
    // text, and the decimal sign comes from the locale.
    QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates) << " 225.6KB";
    QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << " 225,6KB";
}

void tst_Iconara2::textsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, size);

    FakePictora collection(2);
    QVERIFY(collection.isValid());
    // The expected texts hold for this exact file size, so a changed sample file fails here rather
    // than in the text compare.
    QCOMPARE(QFileInfo(collection.path(0)).size(), qint64(230995));
    // By the time setFiles makes the texts, the default locale is back to the old one. The table
    // must therefore have kept the locale it was built under.
    LocaleTable made(locale);
    Iconara2 &table = *made.table;
    table.setFiles(&collection);

    QCOMPARE(table.item(0, SizeColumn)->text(), size);
    const QFileInfo info(collection.path(1));
    // Some file systems record no birth time; the table is expected to fall back to the metadata
    // change time in the same way.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    QCOMPARE(table.item(1, TimeColumn)->text(), locale.toString(created, QLocale::ShortFormat));
}

void tst_Iconara2::secondFillLeavesNoPictures_data()
{
    QTest::addColumn<bool>("sameCollection");
    QTest::addColumn<bool>("nullAfter");
    QTest::newRow("same collection again") << true << false;
    QTest::newRow("another collection") << false << false;
    QTest::newRow("null collection") << false << true;
}

void tst_Iconara2::secondFillLeavesNoPictures()
{
    QFETCH(bool, sameCollection);
    QFETCH(bool, nullAfter);

    FakePictora first(14);
    FakePictora other(11, QStringLiteral("B"));
    Iconara2 table;
    table.setFiles(&first);

    // The thumbnail loader gives row 12 its picture later on.
    table.item(12, NameColumn)->setData(PhotoPictureRole, QPixmap(34, 25));
    table.item(12, NameColumn)->setData(ThumbnailLoadedRole, true);

    table.setFiles(nullAfter ? nullptr : sameCollection ? &first : &other);
    // A null collection keeps the 14 rows there were; otherwise the count is that of the new
    // collection.
    const int rows = nullAfter ? 14 : sameCollection ? 14 : 11;
    QCOMPARE(table.rowCount(), rows);
    QVERIFY(table.findChildren<QLabel *>().isEmpty());
    if (!nullAfter) {
        FakePictora &now = sameCollection ? first : other;
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(photoOf(table, row), now.file(row));
            // With the same collection again, row 12 must be back to waiting although its photo
            // did not change. With the other one, row 10 is the single row left without a picture.
            QCOMPARE(pictureOf(table, row).isNull(), row >= 10);
            QCOMPARE(table.item(row, NameColumn)->data(ThumbnailLoadedRole).toBool(), row < 10);
        }
    }
}

void tst_Iconara2::picturesArePaintedInTheirCells()
{
    // The first column shows the row's picture, centred; a picture given
    // later (as the thumbnail loader does) shows at the next paint.
    FakePictora collection(12);
    Iconara2 table;
    table.resize(600, 600);
    table.show();
    table.setFiles(&collection);

    // visualRect is in viewport coordinates, which is what grab on the viewport expects. grab
    // renders at once, so each call shows the current item data without waiting for a paint event.
    const auto cellCentre = [&table](int row) {
        const QRect cell = table.visualRect(table.model()->index(row, PhotoColumn));
        return table.viewport()->grab(cell).toImage().pixelColor(cell.width() / 2, cell.height() / 2);
    };
    const QImage own = pictureOf(table, 0).toImage();
    // With the picture centred, its middle pixel (17, 12) lands on the middle of the cell.
    QCOMPARE(cellCentre(0), own.pixelColor(own.width() / 2, own.height() / 2));

    QPixmap red(34, 25);
    red.fill(Qt::red);
    // Row 11 has no picture yet, so the cell must not be red beforehand; otherwise the check after
    // setData would prove nothing.
    QVERIFY(cellCentre(11) != QColor(Qt::red));
    table.item(11, NameColumn)->setData(PhotoPictureRole, red);
    QCOMPARE(cellCentre(11), QColor(Qt::red));
    // The cell's size hint makes room for the picture.
    QVERIFY(table.itemDelegate()->sizeHint(QStyleOptionViewItem(), table.model()->index(11, PhotoColumn))
                .expandedTo(QSize(34, 25)) == table.itemDelegate()->sizeHint(QStyleOptionViewItem(),
                                                                             table.model()->index(11, PhotoColumn)));
}

// Through setFiles a null collection empties the cells but keeps the row count. Given to
// beginFiles and run to the end, it leaves no rows, as the test of the parts shows.
void tst_Iconara2::nullCollectionKeepsEmptyRows()
{
    FakePictora collection(12);
    Iconara2 table;
    table.setFiles(&collection);
    table.setFiles(nullptr);
    QCOMPARE(table.rowCount(), 12);
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(table.cellWidget(row, PhotoColumn), nullptr);
        for (int column = NameColumn; column <= PathColumn; ++column)
            QCOMPARE(table.item(row, column), nullptr);
    }

    // The search for a photo has to cope with rows that have no items, and must leave the current
    // row alone when it finds nothing.
    QSignalSpy spy(table.selectionModel(), &QItemSelectionModel::currentRowChanged);
    table.setCurrentFile(collection.file(3));
    QCOMPARE(spy.count(), 0);
}

void tst_Iconara2::setCurrentFile_data()
{
    QTest::addColumn<int>("photo");       // index into the collection; -1 none, -2 unlisted
    QTest::addColumn<int>("row");         // expected current row, -1 none

    QTest::newRow("row 11") << 11 << 11;
    QTest::newRow("row 0") << 0 << 0;
    QTest::newRow("photo not listed") << -2 << -1;
    QTest::newRow("null") << -1 << -1;
}

void tst_Iconara2::setCurrentFile()
{
    QFETCH(int, photo);
    QFETCH(int, row);

    FakePictora collection(12);
    // The stranger wraps the same path as photo 0 but is another object, so a lookup by path would
    // wrongly find row 0.
    FakeImageFile stranger(QFileInfo(collection.path(0)));
    Iconara2 table;
    table.setFiles(&collection);
    QSignalSpy spy(table.selectionModel(), &QItemSelectionModel::currentRowChanged);
    QVERIFY(spy.isValid());

    IImageFile *file = photo >= 0 ? collection.file(photo) : photo == -2 ? &stranger : nullptr;
    table.setCurrentFile(file);
    // Asking for the photo that is already current must not signal a second time, so the spy still
    // counts one change.
    table.setCurrentFile(file);

    QCOMPARE(spy.count(), row < 0 ? 0 : 1);
    if (row >= 0) {
        // The current cell is in the Photo column, which has no item; the model index is valid all
        // the same.
        QCOMPARE(table.currentIndex(), table.model()->index(row, PhotoColumn));
        const QModelIndexList rows = table.selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().row(), row);
    } else {
        QVERIFY(!table.currentIndex().isValid());
        QVERIFY(!table.selectionModel()->hasSelection());
    }
}

void tst_Iconara2::unreadablePhotosAmongTheFirstTen()
{
    FakePictora collection(12);
    QVERIFY(collection.spoil(3));
    QVERIFY(collection.remove(5));
    // A huge picture and a picture of another format are refused unread.
    QVERIFY(collection.overwrite(6, TestUtils::bmpHeader(16384, 16384)));
    QVERIFY(collection.overwrite(7, TestUtils::pngBytes(QSize(64, 48), QSize(16384, 16384))));
    Iconara2 table;
    table.setFiles(&collection);
    QCOMPARE(table.rowCount(), 12);

    // A photo that cannot be read has its loaded flag set with a null picture. The flag therefore
    // says that loading was tried, not that it worked.
    for (int row : {3, 5, 6, 7}) {
        QVERIFY(pictureOf(table, row).isNull());
        QVERIFY(table.item(row, NameColumn)->data(ThumbnailLoadedRole).toBool());
        QCOMPARE(photoOf(table, row), collection.file(row));
    }
    // Row 4 lies between two bad photos, so one failure must not stop the rows after it.
    QVERIFY(!pictureOf(table, 4).isNull());
}

void tst_Iconara2::headerClickDoesNotSortAndCellsDoNotEdit()
{
    FakePictora collection(3);
    Iconara2 table;
    table.resize(900, 300);
    table.setFiles(&collection);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QHeaderView *header = table.horizontalHeader();
    // Twenty pixels into the section keeps the click off its edge, where a header takes the mouse
    // for resizing.
    const QPoint onName(header->sectionViewportPosition(NameColumn) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    // Two clicks, because an ascending sort could leave the rows in the order they already have,
    // while the second click would reverse them.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(photoOf(table, row), collection.file(row));
    QVERIFY(!table.selectionModel()->hasSelection());

    const QRect cell = table.visualRect(table.model()->index(1, NameColumn));
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // A double click and F2 are the usual ways to start editing; an open editor would show up as a
    // QLineEdit below the table.
    QTest::keyClick(table.viewport(), Qt::Key_F2);
    QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(table.findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(table.item(1, NameColumn)->text(), QFileInfo(collection.path(1)).fileName());
}

void tst_Iconara2::partsTakeTheOldRowsAwayFirst()
{
    FakePictora first(12, QStringLiteral("A"));
    FakePictora second(3, QStringLiteral("B"));
    Iconara2 table;
    table.setFiles(&first);

    // The old rows go from the end, a part at a time; the new ones follow.
    table.beginFiles(&second);
    // Right after beginFiles nothing has moved yet: all 12 rows are still there and count as old.
    QCOMPARE(table.staleRows(), 12);
    QVERIFY(table.addFiles(5));
    QCOMPARE(table.rowCount(), 7);
    QCOMPARE(table.staleRows(), 7);
    QCOMPARE(photoOf(table, 6), first.file(6));
    // The old rows go 12, 7, 2, 0. The call that removes the last two still returns true, as the
    // new rows are yet to come.
    QVERIFY(table.addFiles(5));
    QVERIFY(table.addFiles(5));
    QCOMPARE(table.rowCount(), 0);
    // False means the fill is complete: this call added the three new rows, fewer than the five
    // allowed.
    QVERIFY(!table.addFiles(5));
    QCOMPARE(table.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(photoOf(table, row), second.file(row));
    QVERIFY(table.item(2, NameColumn)->data(ThumbnailLoadedRole).toBool());
    QVERIFY(!table.item(2, NameColumn)->data(PhotoPictureRole).isNull());

    // Begun again while it fills: every row shown is old.
    table.beginFiles(&first);
    // Just three old rows remain, far under the limit of 20, yet no new row follows in the same
    // call. The four rows counted below come from the next call alone.
    QVERIFY(table.addFiles(20));
    QVERIFY(table.addFiles(4));
    table.beginFiles(nullptr);
    QCOMPARE(table.staleRows(), 4);
    // The call does the work and its result ends the loop, so the body stays empty. With no new
    // collection the fill ends once the old rows are gone.
    while (table.addFiles(3)) {
    }
    QCOMPARE(table.rowCount(), 0);
}

// Widgets need a full application object, which QTEST_MAIN creates. The moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_Iconara2)
#include "tst_iconara2.moc"
