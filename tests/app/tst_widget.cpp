/*
 * Runs the application's main window under Qt Test and checks what it shows and what it asks of
 * its collaborators. The tests build a Sandbox and then a TestWidget, raise signals by name on the
 * viewer, plate, device, disk and folder-tree objects, and compare the widgets with the calls kept
 * by a Recorder. The Sandbox is declared first, so it outlives the window. Opening a folder starts
 * a listing that finishes later: waitForListing() has to come before any count, and
 * stopThumbnailThread() before the photos go. The twelve photos written at the start are shared,
 * and the default locale is reset before each test.
 */
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QSerialPortInfo>
#include <QtTest>
#include <QStatusBar>
#include <QTranslator>

#include <algorithm>

#include <unistd.h>

#include "dlgabout.h"
#include "dlgsettings.h"
#include "fakeimagefile.h"
#include "iimageviewer.h"
#include "imagefiledata.h"
#include "ipictora.h"
#include "itemroles.h"
#include "messagefeed.h"
#include "photogen.h"
#include "radiometricjpeg.h"
#include "selmodel.h"
#include "selparam.h"
#include "testutils.h"
#include "testwidget.h"

// Shapes as the viewer makes them: the class name is the kind.
class Dot : public QObject
{
    Q_OBJECT
};
// Q_OBJECT gives this class a meta-object of its own, so className() answers "Rectangle"; without
// the macro it would report the base class.
class Rectangle : public QObject
{
    Q_OBJECT
};

namespace {

// Returns the paths written, so callers compare size() with count to learn whether the whole
// series arrived. The directory need not exist yet: drivesFollowTheWatcher passes a nested path
// inside an empty temporary folder.
QStringList writePhotos(const QString &dir, int count)
{
    PhotoGen::PhotoSpec recipe;
    return PhotoGen::writeSeries(dir, recipe, count, 1, QDateTime::currentDateTime().addDays(-1), 60, false);
}

// Column 0 holds the caption and column 1 the value. item() returns null for a cell that was not
// filled, so row must be one of the fourteen the form sets up.
QString info(TestWidget &w, int row)
{
    return w.findChild<QTableWidget *>(QStringLiteral("tblImageInfo"))->item(row, 1)->text();
}

// Turns a tool bar into a list that one QCOMPARE can check for content and order: separators
// become "|", and an action without an object name is represented by its visible text.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names.append(a->isSeparator() ? QStringLiteral("|") : a->objectName().isEmpty() ? a->text() : a->objectName());
    return names;
}

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration and calls init()
// before each of them, once per data row. A slot whose name ends in _data fills the table for the
// slot of the same name without the suffix.
class tst_Widget : public QObject
{
    Q_OBJECT

private:
    // Twelve photos written once and opened by several tests that expect exactly that count. Tests
    // that need to add, remove or corrupt files make a directory of their own, and must go on
    // doing so.
    QTemporaryDir photos;

    // The viewer is held through an interface; its QObject is what invokeMethod needs to raise the
    // viewer's signals by name.
    static QObject *viewerObject(TestWidget &w) { return w.viewer->object(); }
    // Hands out the live log, not a copy, so a test can keep the pointer, clear the calls before a
    // step and read what that step added.
    static Recorder *viewerLog(TestWidget &w) { return TestWidget::log(w.viewer); }
    // The viewer's calls without the ranges that the plate announces.
    static QStringList viewerCalls(TestWidget &w)
    {
        // Filters a copy, so the log itself keeps the setRange entries;
        // directoryOpensAFolderAndPhotosOpen looks for one of them after calling this.
        QStringList calls = viewerLog(w)->calls;
        // remove_if moves the kept calls forward in their old order and returns the new end, and
        // erase cuts off the rest. For example setImageFile(ptr), setRange(255,0), setTool(1)
        // becomes setImageFile(ptr), setTool(1).
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const QString &c) { return c.startsWith(QLatin1String("setRange")); }),
                    calls.end());
        return calls;
    }

private slots:
    void initTestCase()
    {
        // Signal spies and queued calls copy arguments by their registered type name, so the
        // pointer type is registered under the spelling that the signals use.
        qRegisterMetaType<IImageFile *>("IImageFile*");
        // A failure in initTestCase() makes Qt Test skip the remaining tests, which would
        // otherwise all stumble over the missing photos.
        QVERIFY(writePhotos(photos.path(), 12).size() == 12);
    }

    void init()
    {
        // The expected texts are written with a decimal point. The German row of informationPanel
        // changes the default locale without restoring it, so the reset has to happen here, before
        // each test and each row.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Pins the state before any folder or photo is opened: which parts are hidden, which pages are
    // in front, and what the tool bars and tables contain.
    void formAtStart()
    {
        Sandbox sandbox;
        TestWidget w;
        w.show();
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // for a widget on a tab that is not in front, and so could not tell the two cases apart.
        QVERIFY(w.findChild<QToolBar *>("toolBarImageViewer")->isHidden());
        QVERIFY(w.findChild<QWidget *>("frameImageInfo")->isHidden());
        QVERIFY(w.findChild<QWidget *>("widgetHeader")->isHidden());
        QVERIFY(w.findChild<QListWidget *>("listWidget")->isHidden());
        QVERIFY(!w.gradixWidget->isHidden());
        auto *tabs = w.findChild<QTabWidget *>("tabWidget");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Photos"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Viewer"));
        QCOMPARE(w.sourceStack->currentIndex(), 0);
        QCOMPARE(w.listerStack->currentIndex(), 0);
        QCOMPARE(w.iconaraWidget->objectName(), QStringLiteral("Lister"));
        QCOMPARE(w.iconara2Widget->objectName(), QStringLiteral("Lister2"));
        QCOMPARE(w.iconaraWidget->frameShape(), QFrame::NoFrame);
        QVERIFY(w.actDot->isChecked());

        const QStringList main = actionNames(w.findChild<QToolBar *>("mainToolBar")->actions());
        // mid(1) leaves the first entry of the bar out of the comparison; the entries after it
        // must match in number and order.
        QCOMPARE(main.mid(1), QStringList({"actionManual", "actionClose"}));
        const QStringList tools = actionNames(w.findChild<QToolBar *>("toolBarImageViewer")->actions());
        // Compares ten entries from index 1 on, so the first entry and whatever follows
        // actionExport are left open.
        QCOMPARE(tools.mid(1, 10), QStringList({"Select", "Dot", "Line", "Rectangle", "Circle", "Palette", "Remove",
                                                "Remove All", "|", "actionExport"}));
        QCOMPARE(actionNames(w.findChild<QToolBar *>("toolBarGroup")->actions()),
                 QStringList({"Removable", "Directory"}));

        auto *infoTable = w.findChild<QTableWidget *>("tblImageInfo");
        QCOMPARE(infoTable->rowCount(), 14);
        QCOMPARE(infoTable->columnCount(), 2);
        // Hidden rows keep their numbers. That is why the information tests address rows 1, 4 and
        // 6 to 13 directly instead of counting the visible ones.
        QVERIFY(infoTable->isRowHidden(2) && infoTable->isRowHidden(3) && !infoTable->isRowHidden(4));
        QCOMPARE(infoTable->item(0, 0)->text(), QStringLiteral("File name: "));
        QCOMPARE(infoTable->item(13, 0)->text(), QStringLiteral("Average temperature: "));
        QVERIFY(infoTable->item(0, 1)->font().bold());
        auto *sels = w.findChild<QTableView *>("tblImageSels");
        // QCOMPARE wants both sides to have the same type, hence the cast of the derived model
        // pointer to its base.
        QCOMPARE(sels->model(), static_cast<QAbstractItemModel *>(w.selModel));
        QCOMPARE(sels->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(sels->selectionMode(), QAbstractItemView::SingleSelection);

        // The actions the form places nowhere cannot be reached.
        for (const char *name : {"actionConnect", "actionDisconnect", "actionOption", "actionStart", "actionStop",
                                 "actionTest", "actionImport", "actionClearMsg", "actionAbout"}) {
            auto *action = w.findChild<QAction *>(name);
            // QVERIFY2 leaves the test when the action is not found, so the two checks below can
            // use the pointer. The name is passed as the message because the loop would otherwise
            // not say which action failed.
            QVERIFY2(action, name);
            QVERIFY2(action->associatedWidgets().isEmpty(), name);
            QVERIFY2(action->shortcut().isEmpty(), name);
        }
        // Connect waits for a serial port and Start for an opened link; serialPortsDecideConnect
        // and deviceLinkActions cover these changes.
        QVERIFY(!w.findChild<QAction *>("actionConnect")->isEnabled());
        QVERIFY(!w.findChild<QAction *>("actionStart")->isEnabled());
    }

    void toolsDriveTheViewer()
    {
        Sandbox sandbox;
        TestWidget w;
        Recorder *log = viewerLog(w);
        // Building the window may already have produced calls, so the log is emptied before the
        // first step that is measured.
        log->calls.clear();

        w.actDot->trigger();   // already checked: nothing happens
        QVERIFY(log->calls.isEmpty());
        w.actLine->trigger();
        w.actCircle->trigger();
        w.actSelect->trigger();
        // Three triggers give three calls in the same order. Comparing the whole list also shows
        // that unchecking the previous tool sends nothing of its own.
        QCOMPARE(log->calls, QStringList({"setTool(2)", "setTool(4)", "setTool(0)"}));
        QVERIFY(w.actSelect->isChecked() && !w.actLine->isChecked());

        log->calls.clear();
        w.actErase->trigger();
        QCOMPARE(log->calls, QStringList({"removeSelectedShape()"}));

        log->calls.clear();
        // QColorDialog::getColor() reports a cancelled dialog as an invalid colour, and a
        // default-constructed QColor is one. The window must then keep its red and leave the
        // viewer alone.
        w.colorAnswer = QColor();   // cancelled
        w.actPalette->trigger();
        QVERIFY(log->calls.isEmpty());
        QCOMPARE(w.shapeColor, QColor(Qt::red));
        w.colorAnswer = QColor(0, 255, 0);
        w.actPalette->trigger();
        QCOMPARE(log->calls, QStringList({"setShapeColor(#00ff00)"}));
        // The chosen colour is kept in the window as well as sent, because it is sent to the
        // viewer again when a photo is shown.
        QCOMPARE(w.shapeColor, QColor(0, 255, 0));
    }

    // The order matters, not just the result: the table must have let go of its rows before the
    // viewer is told to drop the shapes they describe.
    void removeAllEmptiesTheTableFirst()
    {
        Sandbox sandbox;
        TestWidget w;
        Recorder *log = viewerLog(w);
        Dot dot;
        SelParam param;
        // invokeMethod looks the signal up at run time by its name and the spelled argument types.
        // A misspelling compiles and merely returns false, so the row count that follows is what
        // proves the report arrived.
        QMetaObject::invokeMethod(viewerObject(w), "shapeParamUpdate", Q_ARG(QObject *, &dot),
                                  Q_ARG(SelParam *, &param));
        QCOMPARE(w.selModel->rowCount(), 1);
        // Writing the model's signal into the viewer's own log puts both events in one sequence,
        // so a single comparison proves which came first.
        connect(w.selModel, &QAbstractItemModel::rowsRemoved, this, [log] { log->record("rows removed"); });
        log->calls.clear();
        w.actRemoveAll->trigger();
        QCOMPARE(log->calls, QStringList({"rows removed", "removeAllShapes()"}));
    }

    // Follows two shapes through report, change, selection and removal. The viewer is in charge
    // throughout: rows appear, change and go on its signals, while the table's own actions just
    // send it requests.
    void shapeTableFollowsTheViewer()
    {
        Sandbox sandbox;
        TestWidget w;
        auto *table = w.findChild<QTableView *>("tblImageSels");
        QObject *viewer = viewerObject(w);
        Dot first;
        Rectangle second;
        SelParam p1{20.0, 30.0, 25.0, 1};
        SelParam p2{21.0, 41.0, 31.0, 9};
        // Takes any QObject as the shape, so the same call serves a Dot and a Rectangle. The
        // record is passed by pointer and must stay alive while the table shows it.
        auto report = [viewer](QObject *shape, SelParam *param) {
            QMetaObject::invokeMethod(viewer, "shapeParamUpdate", Q_ARG(QObject *, shape), Q_ARG(SelParam *, param));
        };
        report(&first, &p1);
        report(&second, &p2);
        QCOMPARE(w.selModel->rowCount(), 2);
        // The window numbers shapes in the order of their first report and leaves the name on the
        // shape as a dynamic property, so the second shape becomes "S2".
        QCOMPARE(second.property("name").toString(), QStringLiteral("S2"));
        // The shape reported last becomes the current row, here row 1.
        QCOMPARE(table->currentIndex().row(), 1);

        // Moving the older shape updates its own row: no new row, same name.
        p1.high = 33.3;
        // The same shape pointer is reported again, and that pointer is what identifies the row;
        // the changed record alone would not tell an update from a new shape.
        report(&first, &p1);
        QCOMPARE(w.selModel->rowCount(), 2);
        QCOMPARE(first.property("name").toString(), QStringLiteral("S1"));
        // Column 2 shows the high value with one decimal, read from the changed record.
        QCOMPARE(w.selModel->data(w.selModel->index(0, 2)).toString(), QStringLiteral("33.3"));
        // An update marks its row too, so the current row moves back from 1 to 0.
        QCOMPARE(table->currentIndex().row(), 0);

        // The other direction: the viewer announces a selection and the table follows it.
        QMetaObject::invokeMethod(viewer, "selectedShape", Q_ARG(const QObject *, &second));
        QCOMPARE(table->currentIndex().row(), 1);

        Recorder *log = viewerLog(w);
        log->calls.clear();
        // The log names a shape by its object name, so the shape needs one to be recognised in the
        // recorded call.
        second.setObjectName(QStringLiteral("second"));
        // The click lands in column 3 and not in the first one: any cell taken from the row must
        // lead to the row's shape.
        QMetaObject::invokeMethod(table, "clicked", Q_ARG(QModelIndex, w.selModel->index(1, 3)));
        QCOMPARE(log->calls, QStringList({"selectShape(second)"}));

        log->calls.clear();
        w.findChild<QAction *>("actRemoveShape")->trigger();
        QCOMPARE(log->calls, QStringList({"removeSelectedShape()"}));
        QCOMPARE(w.selModel->rowCount(), 2);   // the row goes only when the viewer says so
        QMetaObject::invokeMethod(viewer, "removedShape", Q_ARG(const QObject *, &second));
        QCOMPARE(w.selModel->rowCount(), 1);
    }

    void markedRowIsTheShapeRemoved_data()
    {
        // One flag chooses between the two ways of making a row current without a left click; both
        // must end in the same call.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("right click on the row") << false;
        QTest::newRow("arrow key to the row") << true;
    }

    // Remove acts on the viewer's selection: a row made current without a
    // left click must select its shape too, or another shape goes.
    void markedRowIsTheShapeRemoved()
    {
        QFETCH(bool, byKey);
        Sandbox sandbox;
        TestWidget w;
        w.show();
        // The key press needs a table that can take the focus, and the click needs rows that have
        // been laid out, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *table = w.findChild<QTableView *>("tblImageSels");
        QObject *viewer = viewerObject(w);
        Dot first, second;
        first.setObjectName(QStringLiteral("first"));
        second.setObjectName(QStringLiteral("second"));
        SelParam p1{20.0, 30.0, 25.0, 1};
        SelParam p2{21.0, 41.0, 31.0, 1};
        for (auto shape : {std::make_pair<QObject *, SelParam *>(&first, &p1),
                           std::make_pair<QObject *, SelParam *>(&second, &p2)})
            QMetaObject::invokeMethod(viewer, "shapeParamUpdate", Q_ARG(QObject *, shape.first),
                                      Q_ARG(SelParam *, shape.second));
        // The second shape was reported last and holds the mark. Going to row 0 is therefore a
        // real change in both variants.
        QCOMPARE(table->currentIndex().row(), 1);

        Recorder *log = viewerLog(w);
        log->calls.clear();
        if (byKey) {
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Up);
        } else {
            // visualRect() answers in viewport coordinates, so the mouse events below go to the
            // viewport and not to the table around it.
            const QPoint onFirst = table->visualRect(w.selModel->index(0, 0)).center();
            QTest::mousePress(table->viewport(), Qt::RightButton, {}, onFirst);
            QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, onFirst);
        }
        QCOMPARE(table->currentIndex().row(), 0);
        // Exactly one call is expected: a press and release on the same row must not select the
        // shape twice.
        QCOMPARE(log->calls, QStringList({"selectShape(first)"}));

        // Removed, it takes its mark along: no neighbour is selected in its
        // place, so one Remove (or a held Delete key) takes one shape.
        log->calls.clear();
        QMetaObject::invokeMethod(viewer, "removedShape", Q_ARG(const QObject *, &first));
        QCOMPARE(w.selModel->rowCount(), 1);
        // By itself a Qt view moves the current index to a neighbour when the current row is
        // removed, and that would select the other shape. An invalid index shows this does not
        // happen here.
        QVERIFY(!table->currentIndex().isValid());
        QVERIFY(log->calls.isEmpty());
    }

    void contextMenus()
    {
        Sandbox sandbox;
        TestWidget w;
        w.show();
        // sendEvent() delivers at once, so w.menus is complete when it returns. Clearing it first
        // makes the result belong to this target alone.
        auto menuOn = [&w](QWidget *target) {
            w.menus.clear();
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &event);
            return w.menus;
        };
        auto *sels = w.findChild<QTableView *>("tblImageSels");
        // The shape table offers its action although no shape has been reported yet.
        QCOMPARE(menuOn(sels->viewport()), QStringList({"actRemoveShape"}));
        // Without photos the list opens no menu; the same viewport is asked again below, once a
        // folder is listed.
        QCOMPARE(menuOn(w.iconaraWidget->viewport()), QStringList());
        QCOMPARE(menuOn(w.findChild<QToolBar *>("mainToolBar")), QStringList());

        w.openFolder(photos.path(), true);
        QVERIFY(w.waitForListing());
        QCOMPARE(menuOn(w.iconaraWidget->viewport()), QStringList({"actView"}));
        QCOMPARE(menuOn(w.iconara2Widget->viewport()), QStringList({"actView2"}));
        // The end of a listing is not the end of the work: a thread goes on loading thumbnails and
        // is stopped before the window is destroyed.
        w.stopThumbnailThread();
    }

    void statusBarCountsUnreadableThermalPhotos_data()
    {
        // closed is the number of unreadable thermal files to write. Each row also gets two
        // readable photos and one ordinary JPEG, none of which may show up in the number of the
        // message.
        QTest::addColumn<int>("closed");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("message");
        QTest::newRow("three") << 3 << "ENG.qm"
            << "3 photos of this folder cannot be read: DJI thermal photos need the maker's own library.";
        QTest::newRow("one") << 1 << "ENG.qm"
            << "1 photo of this folder cannot be read: DJI thermal photos need the maker's own library.";
        QTest::newRow("German") << 2 << "GER.qm"
            << "2 Fotos dieses Ordners können nicht gelesen werden: "
               "Wärmebilder von DJI brauchen die eigene Bibliothek des Herstellers.";
        QTest::newRow("none: ordinary JPEGs say nothing") << 0 << "ENG.qm" << "";
    }

    void statusBarCountsUnreadableThermalPhotos()
    {
        QFETCH(int, closed);
        QFETCH(QString, catalogue);
        QFETCH(QString, message);
        QTranslator texts;
        // Qt takes numbered plural forms from a loaded catalogue, so the English rows need one
        // too: "1 photo" and "3 photos" come from the same source text.
        QVERIFY(texts.load(catalogue, QStringLiteral(PYRELLE_BIN_DIR)));
        // Installed before the window is built, so that texts translated during construction
        // already find the catalogue.
        QCoreApplication::installTranslator(&texts);
        QTemporaryDir drone;
        QVERIFY(drone.isValid());
        QVERIFY(writePhotos(drone.path(), 2).size() == 2);
        RadiometricJpeg::Recipe recipe;
        recipe.width = 80;
        recipe.height = 60;
        const QByteArray thermal = RadiometricJpeg::closedFileBytes(recipe);
        // Writes the same bytes under numbered names. With closed at 0 the loop writes nothing,
        // and the status bar has to stay empty.
        for (int i = 0; i < closed; ++i)
            QVERIFY(PhotoGen::writeBytes(drone.filePath(QStringLiteral("DJI_%1_T.JPG").arg(i)), thermal, QDateTime()));
        // An ordinary JPEG that is neither a photo for the lists nor a reason for a message. In
        // the row "three" the folder holds six files and the message still says 3.
        QImage visual(64, 48, QImage::Format_RGB32);
        visual.fill(Qt::darkGreen);
        QVERIFY(visual.save(drone.filePath(QStringLiteral("DJI_0100_W.JPG")), "JPG"));

        Sandbox sandbox;
        TestWidget w;
        auto *status = w.findChild<QStatusBar *>(QStringLiteral("statusBar"));
        QVERIFY(status);
        w.openFolder(drone.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        // They are no photos of the lists, as ordinary JPEGs are not.
        QCOMPARE(w.iconaraWidget->count(), 2);
        QCOMPARE(w.iconara2Widget->rowCount(), 2);
        QCOMPARE(status->currentMessage(), message);
        // The next folder's listing says afresh.
        w.openFolder(photos.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        QCOMPARE(status->currentMessage(), QString());
        // Translators belong to the whole application, so this one is taken out before another row
        // or test runs.
        QCoreApplication::removeTranslator(&texts);
    }

    // Follows the dialog route from a cancelled choice to opened photos, and checks both lists,
    // the order of the viewer's calls and the switch between icon and table view.
    void directoryOpensAFolderAndPhotosOpen()
    {
        Sandbox sandbox;
        TestWidget w;
        Recorder *log = viewerLog(w);

        w.folderAnswer.clear();   // cancelled dialog
        w.actDirectory->trigger();
        // Cancelling must leave the lists empty and the window idle, whether or not a listing was
        // started.
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 0);
        QCOMPARE(w.folderSource, 0);
        w.actRemovable->trigger();
        QCOMPARE(w.iconaraWidget->count(), 0);

        w.folderAnswer = photos.path();
        w.actDirectory->trigger();
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 12);
        QCOMPARE(w.iconara2Widget->rowCount(), 12);
        // folderSource is 1 after a folder chosen in the dialog and 0 after one from the drives or
        // the folder tree. drivesFollowTheWatcher shows what hangs on the difference.
        QCOMPARE(w.folderSource, 1);
        QCOMPARE(w.preDir, photos.path());
        QVERIFY(w.thumbnailThread);

        // Open with another tool checked: the viewer gets the photo and the Dot tool.
        w.actLine->trigger();
        log->calls.clear();
        w.iconaraWidget->setCurrentRow(3);
        w.findChild<QAction *>("actView")->trigger();
        // The photo goes to the viewer before the tool does. The change from Line back to Dot is
        // what sends setTool(1).
        QCOMPARE(viewerCalls(w), QStringList({"setImageFile(ptr)", "setTool(1)"}));
        // The plate announced the full range of the new photo.
        QVERIFY(log->calls.contains(QStringLiteral("setRange(255,0)")));
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
        QVERIFY(w.actDot->isChecked());

        // With Dot already checked no tool number is sent.
        log->calls.clear();
        // The cell is in column 2 while the photo pointer is kept in column 1, so a double-click
        // has to lead from the cell to its row and from there to the photo.
        QTableWidgetItem *cell = w.iconara2Widget->item(5, 2);
        QMetaObject::invokeMethod(w.iconara2Widget, "itemDoubleClicked", Q_ARG(QTableWidgetItem *, cell));
        QCOMPARE(viewerCalls(w), QStringList({"setImageFile(ptr)"}));

        w.findChild<QAction *>("actImageShowList")->trigger();
        QCOMPARE(w.listerStack->currentIndex(), 1);
        w.findChild<QAction *>("actImageShowIcon")->trigger();
        QCOMPARE(w.listerStack->currentIndex(), 0);
        w.stopThumbnailThread();
    }

    // Ten bytes of text under a .bmp name are enough to be listed, since the icon list counts one
    // entry, but they cannot be decoded when the entry is opened.
    void photoThatDoesNotLoadChangesNothing()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        QFile broken(dir.filePath(QStringLiteral("e.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("0123456789");
        // Closing flushes the buffered bytes to disk, where the window is about to read them.
        broken.close();
        TestWidget w;
        w.openFolder(dir.path(), true);
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 1);
        Recorder *log = viewerLog(w);
        log->calls.clear();
        QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                                  Q_ARG(QListWidgetItem *, w.iconaraWidget->item(0)));
        // Checks the whole log and not viewerCalls(), so even a new range from the plate would
        // fail the test.
        QVERIFY(log->calls.isEmpty());
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentIndex(), 0);
        w.stopThumbnailThread();
    }

    void informationPanel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("values");   // rows 1, 4, 6, 7, 8, 9, 10, 11, 12, 13
        QTest::newRow("ZR-33 Celsius")
            << 3 << 0 << false
            << QStringList({"ZR-33", "225.6 KB", "0.95", "320×240", "120×160", "℃", "21.5", "50.0", "-15.0", "20.0"});
        // The temperatures are the Celsius ones of the first row converted by C * 1.8 + 32: 21.5
        // gives 70.7, 50.0 gives 122.0, -15.0 gives 5.0 and 20.0 gives 68.0.
        QTest::newRow("ZR-22 Fahrenheit")
            << 2 << 1 << false
            << QStringList({"ZR-22", "225.6 KB", "0.95", "320×240", "60×80", "℉", "70.7", "122.0", "5.0", "68.0"});
        // A model number without a name leaves the name cell empty, while the other rows are
        // filled as usual.
        QTest::newRow("unknown model") << 7 << 0 << false
                                       << QStringList({"", "225.6 KB", "0.95", "320×240", "60×80", "℃", "21.5",
                                                       "50.0", "-15.0", "20.0"});
        // The numbers are the same as in Celsius, with a decimal comma: the formatting has to
        // follow the default locale, in the file size as well as in the temperatures.
        QTest::newRow("German") << 1 << 0 << true
                                << QStringList({"ZR-11", "225,6 KB", "0,95", "320×240", "60×80", "℃", "21,5",
                                                "50,0", "-15,0", "20,0"});
    }

    void informationPanel()
    {
        QFETCH(int, model);
        QFETCH(int, unit);
        QFETCH(bool, german);
        QFETCH(QStringList, values);
        // Set before the window exists, so everything it formats sees German. init() sets English
        // again for the next row.
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Sandbox sandbox;
        QTemporaryDir dir;
        // The window keeps the bare pointer as currentFile, so the file is declared before the
        // window and outlives it.
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, model);
        file.setUnit(unit);
        TestWidget w;
        w.show();
        Recorder *log = viewerLog(w);
        log->calls.clear();
        // Only the announcement is simulated. The viewer itself was not asked to load anything,
        // which is why no setImageFile appears in the log below.
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, &file));

        QCOMPARE(w.currentFile, static_cast<IImageFile *>(&file));
        QVERIFY(!w.findChild<QWidget *>("frameImageInfo")->isHidden());
        QVERIFY(!w.findChild<QToolBar *>("toolBarImageViewer")->isHidden());
        QVERIFY(!w.gradixWidget->isHidden());
        QCOMPARE(info(w, 0), QStringLiteral("IR_0042.bmp"));
        const QList<int> rows = {1, 4, 6, 7, 8, 9, 10, 11, 12, 13};
        // rows and values run in parallel: values.at(0) belongs to table row 1, values.at(1) to
        // row 4, values.at(2) to row 6. A new entry needs its place in both lists.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(info(w, rows.at(i)), values.at(i));
        QCOMPARE(w.findChild<QComboBox *>("cbUnit")->currentIndex(), unit);
        // A newly shown photo makes the window send its shape colour again. Nothing else may be
        // sent, not even when the unit box moves to the photo's unit.
        QCOMPARE(log->calls, QStringList({"setShapeColor(#ff0000)"}));

        // A null file means that no photo is shown. Panel, tool bar and plate are hidden and the
        // pointer is dropped, so the window does not hold on to a file that may go away.
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, nullptr));
        QVERIFY(w.findChild<QWidget *>("frameImageInfo")->isHidden());
        QVERIFY(w.findChild<QToolBar *>("toolBarImageViewer")->isHidden());
        QVERIFY(w.gradixWidget->isHidden());
        QVERIFY(!w.currentFile);
    }

    void averageOfAPhotoWithoutSamplesIsADash()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, 4);
        // The samples are emptied for both units, so the average has no values to work on
        // whichever unit is in force. A sum over zero samples has no mean, and the cell shows a
        // dash.
        file.record.celsius.clear();
        file.record.fahrenheit.clear();
        TestWidget w;
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, &file));
        QCOMPARE(info(w, 13), QStringLiteral("-"));
    }

    // The switch and the photo each have a unit. When a photo is shown its own unit wins;
    // afterwards a choice in the box goes to the photo, and the displays follow once the viewer
    // reports the change.
    void unitSwitch()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, 1);
        TestWidget w;
        auto *unit = w.findChild<QComboBox *>("cbUnit");

        // No photo: a choice changes nothing.
        unit->setCurrentIndex(1);
        // The box starts at 0, so choosing 0 alone would not count as a change. Going to 1 and
        // back raises two, and neither may reach a file that is not shown.
        unit->setCurrentIndex(0);
        QCOMPARE(file.unitValue, 0);

        // A photo whose unit differs from the switch gets its own unit set again.
        file.unitValue = 1;
        // The unit was written straight into the field above, without setUnit(), and the spy
        // starts after that. The one signal it counts therefore comes from showing the photo.
        QSignalSpy units(&file, &FakeImageFile::updateUnit);
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, &file));
        QCOMPARE(units.count(), 1);
        // The signal carries 1, the unit of the photo, and not the 0 at which the box stood; the
        // box then moves to 1.
        QCOMPARE(units.at(0).at(0).toInt(), 1);
        QCOMPARE(unit->currentIndex(), 1);

        // With a photo shown the same choice as before now counts, and the file goes from 1 to 0.
        unit->setCurrentIndex(0);
        QCOMPARE(file.unitValue, 0);
        // The cells are checked after the viewer's own report, because that is what makes the
        // window fill them again.
        QMetaObject::invokeMethod(viewerObject(w), "updateUnit", Q_ARG(int, 0));
        QCOMPARE(info(w, 11), QStringLiteral("50.0"));
        QCOMPARE(info(w, 9), QStringLiteral("℃"));

        // The shape table reads its cells again and keeps its current row.
        Dot first;
        Rectangle second;
        SelParam p1{20.0, 30.0, 25.0, 1};
        SelParam p2{21.0, 41.0, 31.0, 9};
        // Dot and Rectangle are different types, so the pairs name the base pointer explicitly;
        // otherwise the braces would hold two kinds of pair and the loop would not compile.
        for (auto shape : {std::make_pair<QObject *, SelParam *>(&first, &p1),
                           std::make_pair<QObject *, SelParam *>(&second, &p2)})
            QMetaObject::invokeMethod(viewerObject(w), "shapeParamUpdate", Q_ARG(QObject *, shape.first),
                                      Q_ARG(SelParam *, shape.second));
        auto *table = w.findChild<QTableView *>("tblImageSels");
        // The second report left row 1 current. Choosing row 0 makes sure that the row found later
        // was really kept and is not just the last one reported.
        table->setCurrentIndex(w.selModel->index(0, 0));
        QSignalSpy reset(w.selModel, &QAbstractItemModel::modelReset);
        p1.high = 86.0;   // the viewer recomputed its records in the new unit
        QMetaObject::invokeMethod(viewerObject(w), "updateUnit", Q_ARG(int, 1));
        // A model reset clears the current index of a view, so the window has to set it again; the
        // next check finds it at row 0.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(table->currentIndex().row(), 0);
        // 86.0 is 30.0 in Fahrenheit: 30 * 1.8 + 32. The shape was not reported again, so the
        // table must have read the changed record through its pointer.
        QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("86.0"));
    }

    void cursorReadOut_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Coordinates are padded with zeros to three digits and the value is rounded to one
        // decimal: 5 becomes 005, 42 becomes 042 and 23.456 becomes 23.5.
        QTest::newRow("small") << QPoint(5, 42) << 23.456 << "X:005 Y:042   23.5℃";
        // Three digits are a minimum and not a limit: 1000 is shown in full. The negative value
        // -3.04 rounds to -3.0 and keeps its sign.
        QTest::newRow("wide") << QPoint(1000, 7) << -3.04 << "X:1000 Y:007   -3.0℃";
    }

    void cursorReadOut()
    {
        QFETCH(QPoint, pixel);
        QFETCH(double, value);
        Sandbox sandbox;
        TestWidget w;
        QMetaObject::invokeMethod(viewerObject(w), "cursorInfo", Q_ARG(QPoint, pixel), Q_ARG(double, value),
                                  Q_ARG(QString, QStringLiteral("℃")));
        // QTEST fetches the expected value from the column "text" itself, which is why that column
        // is not fetched above.
        QTEST(w.findChild<QLabel *>("lblCursorInfo")->text(), "text");
    }

    void newPhotoEmptiesTheReadOut()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, 1);
        TestWidget w;
        auto *label = w.findChild<QLabel *>("lblCursorInfo");
        QMetaObject::invokeMethod(viewerObject(w), "cursorInfo", Q_ARG(QPoint, QPoint(5, 7)), Q_ARG(double, 31.5),
                                  Q_ARG(QString, QStringLiteral("℃")));
        // Without this check the test would also pass if the label had never been filled.
        QVERIFY(!label->text().isEmpty());
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, &file));
        QCOMPARE(label->text(), QString());
    }

    void plateRangeReachesTheViewer()
    {
        Sandbox sandbox;
        TestWidget w;
        Recorder *log = viewerLog(w);
        log->calls.clear();
        // The two numbers must arrive in the order in which the plate gives them, 200 first and 17
        // second; swapped, they would describe a range the wrong way round.
        QMetaObject::invokeMethod(w.gradix->object(), "rangeChanged", Q_ARG(int, 200), Q_ARG(int, 17));
        QCOMPARE(log->calls, QStringList({"setRange(200,17)"}));
    }

    void folderTreeOpensItsFolder()
    {
        Sandbox sandbox;
        TestWidget w;
        QMetaObject::invokeMethod(w.foldra->object(), "dirChanged", Q_ARG(QString, photos.path()));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 12);
        // The folder tree counts as source 0, like a drive, so its listing can end when the folder
        // vanishes.
        QCOMPARE(w.folderSource, 0);
        w.stopThumbnailThread();
    }

    void manualAndMessages()
    {
        Sandbox sandbox;
        TestWidget w;
        // The manual lies beside the program, wherever the program was started.
        const QString oldCurrent = QDir::currentPath();
        // Moves away from any directory where the manual might be found by chance, so a path
        // relative to the current directory would give a different result.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        w.findChild<QAction *>("actionManual")->trigger();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the following tests in the root directory.
        QDir::setCurrent(oldCurrent);
        QCOMPARE(w.documents, QStringList({QDir(sandbox.path()).filePath("Software User Manual.pdf")}));

        QMetaObject::invokeMethod(w.dmm->object(), "message", Q_ARG(QString, QStringLiteral("hello")));
        auto *messages = w.findChild<QListWidget *>("listWidget");
        // Messages are collected and shown a little later, so the count is polled instead of read
        // once.
        QTRY_COMPARE(messages->count(), 1);
        QCOMPARE(messages->item(0)->text(), QStringLiteral("hello"));
        w.findChild<QAction *>("actionClearMsg")->trigger();
        QCOMPARE(messages->count(), 0);
        // Clear also takes the messages that have not been shown yet.
        QMetaObject::invokeMethod(w.dmm->object(), "message", Q_ARG(QString, QStringLiteral("late")));
        w.findChild<QAction *>("actionClearMsg")->trigger();
        // flush() shows what is still waiting, without a wait for the feed's own time. A count of
        // zero therefore means the late message was thrown away and not just delayed.
        w.messageFeed->flush();
        QCOMPARE(messages->count(), 0);
    }

    void floodingDeviceKeepsTheLastThousand()
    {
        Sandbox sandbox;
        TestWidget w;
        auto *messages = w.findChild<QListWidget *>("listWidget");
        QSignalSpy inserted(messages->model(), &QAbstractItemModel::rowsInserted);
        QVERIFY(inserted.isValid());
        // The loop does not return to the event loop, so no delayed display can come in between.
        // All 20000 messages are waiting when the first display happens.
        for (int i = 0; i < 20000; ++i)
            QMetaObject::invokeMethod(w.dmm->object(), "message", Q_ARG(QString, QString::number(i)));
        QTRY_COMPARE(messages->count(), MessageFeed::MaxMessages);
        // The last 1000 of 20000 remain, numbers 19000 to 19999, in the order of their arrival.
        QCOMPARE(messages->item(0)->text(), QStringLiteral("19000"));
        QCOMPARE(messages->item(999)->text(), QStringLiteral("19999"));
        // Messages that came within one frame are laid out once.
        QCOMPARE(inserted.count(), 1);

        QMetaObject::invokeMethod(w.dmm->object(), "message", Q_ARG(QString, QStringLiteral("next")));
        // Waits for the text of the last row and not for the count, which stands at the limit
        // already and would let the test go on too early.
        QTRY_COMPARE(messages->item(999)->text(), QStringLiteral("next"));
        QCOMPARE(messages->count(), MessageFeed::MaxMessages);
        // One message more pushes exactly one out at the top: the list now starts at 19001.
        QCOMPARE(messages->item(0)->text(), QStringLiteral("19001"));
    }

    void deviceLinkActions()
    {
        Sandbox sandbox;
        TestWidget w;
        Recorder *dmmLog = TestWidget::log(w.dmm);
        QObject *dmmObject = w.dmm->object();
        auto *connectAction = w.findChild<QAction *>("actionConnect");
        auto *disconnectAction = w.findChild<QAction *>("actionDisconnect");
        auto *start = w.findChild<QAction *>("actionStart");
        auto *stop = w.findChild<QAction *>("actionStop");
        // Triggering a disabled action does nothing. Connect is enabled by hand here, so the test
        // does not depend on a serial port of the machine.
        connectAction->setEnabled(true);

        // A failed open shows the message and changes no action.
        QMetaObject::invokeMethod(dmmObject, "setOpenResult", Q_ARG(bool, false));
        dmmLog->calls.clear();
        connectAction->trigger();
        QCOMPARE(dmmLog->calls, QStringList({"open(ptr)"}));
        QCOMPARE(w.messages, QStringList({"Failed to open device."}));
        QVERIFY(connectAction->isEnabled() && !disconnectAction->isEnabled());

        // The actions follow what the link reports, not what open returns.
        QMetaObject::invokeMethod(dmmObject, "setOpenResult", Q_ARG(bool, true));
        w.messages.clear();
        connectAction->trigger();
        QVERIFY(w.messages.isEmpty());
        // open() succeeded but the link has not reported yet, so Connect stays enabled until
        // "opened" arrives.
        QVERIFY(connectAction->isEnabled());
        QMetaObject::invokeMethod(dmmObject, "opened");
        QVERIFY(!connectAction->isEnabled() && disconnectAction->isEnabled() && !stop->isEnabled());
        QVERIFY(start->isEnabled());

        dmmLog->calls.clear();
        disconnectAction->trigger();
        // Disconnect merely asks the link to close. As with opening, the actions change on the
        // signal that follows and not on the request.
        QCOMPARE(dmmLog->calls, QStringList({"close()"}));
        QMetaObject::invokeMethod(dmmObject, "closed");
        QVERIFY(connectAction->isEnabled() && !disconnectAction->isEnabled());
        QVERIFY(!start->isEnabled() && !stop->isEnabled());
    }

    void serialPortsDecideConnect()
    {
        Sandbox sandbox;
        TestWidget w;
        // The serial device's interface is cast across to the QObject that the same object also
        // is. This needs dynamic_cast, because a static_cast does not work between unrelated
        // bases.
        QObject *serial = dynamic_cast<QObject *>(w.serialDevice);
        auto *connectAction = w.findChild<QAction *>("actionConnect");
        QVERIFY(!connectAction->isEnabled());
        // The window looks for its port while it is being built, and that is the first call
        // logged. value(0) returns an empty string for an empty log, so the comparison fails
        // cleanly instead of asserting.
        QCOMPARE(TestWidget::log(w.serialDevice)->calls.value(0), QStringLiteral("findPort(1155,22336)"));
        // The checks above hold on any machine. Those below need at least one real port, so
        // without one the rest is reported as skipped and not as passed.
        if (QSerialPortInfo::availablePorts().isEmpty())
            QSKIP("This machine has no serial port to stand in for the camera's");
        QMetaObject::invokeMethod(serial, "setPresent", Q_ARG(bool, true));
        // Setting the port as present is just preparation; the window looks again when the refresh
        // is signalled. The same pair of steps takes the port away below.
        QMetaObject::invokeMethod(serial, "usbRefreshed");
        QVERIFY(connectAction->isEnabled());
        QMetaObject::invokeMethod(serial, "setPresent", Q_ARG(bool, false));
        QMetaObject::invokeMethod(serial, "usbRefreshed");
        QVERIFY(!connectAction->isEnabled());
    }

    void settingsAndAbout_data()
    {
        QTest::addColumn<QString>("before");
        // The choice is an index into the language box: 0 stands for EN and 1 for GER.
        QTest::addColumn<int>("choice");     // -1: cancel
        QTest::addColumn<QString>("after");
        QTest::newRow("first start, OK") << "" << 0 << "EN";
        QTest::newRow("German kept") << "GER" << 1 << "GER";
        QTest::newRow("switch to German") << "EN" << 1 << "GER";
        QTest::newRow("other value opens at English") << "KO" << 0 << "EN";
        QTest::newRow("cancel keeps it") << "EN" << -1 << "EN";
    }

    void settingsAndAbout()
    {
        QFETCH(QString, before);
        QFETCH(int, choice);
        Sandbox sandbox;
        TestWidget w;
        w.language = before;
        // -2 is neither a language index nor the cancel mark, so a settings dialog that did not
        // open shows up as a failed comparison.
        int opened = -2;
        // Takes the place of the user: it is handed the dialog, reads and sets the language and
        // returns the result code. Any other dialog is rejected, and opened then keeps its -2.
        w.dialogHandler = [&](QDialog *dialog) {
            auto *settings = qobject_cast<DlgSettings *>(dialog);
            if (!settings)
                return int(QDialog::Rejected);
            opened = settings->languageIndex();
            if (choice < 0)
                return int(QDialog::Rejected);
            settings->setLanguageIndex(choice);
            return int(QDialog::Accepted);
        };
        w.findChild<QAction *>("actionOption")->trigger();
        // GER opens at 1; the empty value of a first start, EN and an unknown KO all open at 0.
        QCOMPARE(opened, before == QLatin1String("GER") ? 1 : 0);
        QTEST(w.language, "after");

        QString aboutTitle;
        // aboutTitle is filled only by a DlgAbout, so another dialog in its place would leave it
        // empty and fail the comparison.
        w.dialogHandler = [&](QDialog *dialog) {
            if (qobject_cast<DlgAbout *>(dialog))
                aboutTitle = dialog->windowTitle();
            return int(QDialog::Accepted);
        };
        w.findChild<QAction *>("actionAbout")->trigger();
        QCOMPARE(aboutTitle, QStringLiteral("About"));
    }

    // Goes through the changes a disk watcher can report and checks what becomes of the listed
    // photos. Photos from a drive or the folder tree live as long as their folder; a folder from
    // the dialog stays on the news of a drive.
    void drivesFollowTheWatcher()
    {
        Sandbox sandbox;
        TestWidget w;
        QObject *disks = w.uDisk->object();
        QTemporaryDir card;
        QVERIFY(writePhotos(card.path() + "/DCIM/100", 3).size() == 3);
        QVERIFY(writePhotos(card.path(), 2).size() == 2);
        // setDrives only prepares the list that the watcher will name; disksFresh is the news that
        // makes the window read it. The count passed along matches the length of the list.
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({card.path(), "/media/other"})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 2));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.driveList->count(), 2);
        QCOMPARE(w.driveList->item(0)->text(), card.path());

        // A click lists the whole card, sub-folders included.
        emit w.driveList->itemClicked(w.driveList->item(0));
        QVERIFY(w.waitForListing());
        // Two photos at the top and three under DCIM/100 make five.
        QCOMPARE(w.iconaraWidget->count(), 5);
        QCOMPARE(w.folderSource, 0);

        // Another stick coming or going rebuilds the drive list and leaves the
        // card's photos and the viewer alone.
        viewerLog(w)->calls.clear();
        // The card moves from row 0 to row 1 in the first list and back to row 0 in the second.
        // Its photos can be kept only if the window recognises the card by its path and not by its
        // row.
        for (const QStringList &drives : {QStringList({"/media/stick", card.path(), "/media/other"}),
                                          QStringList({card.path()})}) {
            QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, drives));
            QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, drives.size()));
            QVERIFY(w.waitForListing());
            QCOMPARE(w.driveList->count(), drives.size());
            QCOMPARE(w.iconaraWidget->count(), 5);
            QCOMPARE(w.iconara2Widget->rowCount(), 5);
        }
        // setImageFile(null) is how the window empties the viewer, so its absence shows that the
        // picture was left alone. The joined log is the failure message.
        QVERIFY2(!viewerLog(w)->calls.contains("setImageFile(null)"), qPrintable(viewerLog(w)->calls.join(", ")));

        // The card's photos go when the card goes...
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({"/media/other"})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.driveList->count(), 1);
        QCOMPARE(w.iconaraWidget->count(), 0);
        QCOMPARE(w.iconara2Widget->rowCount(), 0);
        // With the photos gone there is nothing left to load, and the thumbnail thread must have
        // ended as well.
        QVERIFY(!w.thumbnailThread);

        // A folder listed from the folder tree stays while drives come and
        // go, and goes when the folder itself has gone.
        QTemporaryDir local;
        QVERIFY(writePhotos(local.path(), 4).size() == 4);
        QCOMPARE(w.folderSource, 0);
        QMetaObject::invokeMethod(w.foldra->object(), "dirChanged", Q_ARG(QString, local.path()));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 4);
        viewerLog(w)->calls.clear();
        // The second list is empty: even the loss of the last drive must not touch a folder that
        // is still there.
        for (const QStringList &drives : {QStringList({"/media/stick", "/media/other"}), QStringList()}) {
            QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, drives));
            QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, drives.size()));
            QVERIFY(w.waitForListing());
            QCOMPARE(w.iconaraWidget->count(), 4);
            QCOMPARE(w.iconara2Widget->rowCount(), 4);
        }
        QVERIFY2(!viewerLog(w)->calls.contains("setImageFile(null)"), qPrintable(viewerLog(w)->calls.join(", ")));
        w.stopThumbnailThread();
        // The thumbnail thread was stopped on the line before, so nothing reads the photos while
        // their folder is deleted.
        QVERIFY(local.remove());
        // Deleting the folder signals nothing here. The next news of the disks is the occasion on
        // which the window finds it gone.
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 0));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 0);
        QVERIFY(viewerLog(w)->calls.contains("setImageFile(null)"));

        // ...but a folder picked with the dialog stays.
        w.folderAnswer = photos.path();
        w.actDirectory->trigger();
        QVERIFY(w.waitForListing());
        QCOMPARE(w.folderSource, 1);
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 12);
        w.stopThumbnailThread();
    }

    // A second click arrives while the first drive is still being listed. The later choice must
    // win, and no photo of the first drive may slip in among the others.
    void twoQuickClicksOnDrives()
    {
        Sandbox sandbox;
        TestWidget w;
        QTemporaryDir a, b;
        QCOMPARE(writePhotos(a.path(), 2).size(), 2);
        QCOMPARE(writePhotos(b.path(), 3).size(), 3);
        QObject *disks = w.uDisk->object();
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({a.path(), b.path()})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 2));
        QVERIFY(w.waitForListing());
        QListWidget *drives = w.driveList;

        // The click on B is already waiting when the listing of A begins.
        const QPoint atB = drives->visualItemRect(drives->item(1)).center();
        // Posted events wait in the queue until the event loop runs. The queue takes ownership and
        // deletes them, so they must be created with new.
        QCoreApplication::postEvent(drives->viewport(), new QMouseEvent(QEvent::MouseButtonPress, atB, Qt::LeftButton,
                                                                        Qt::LeftButton, Qt::NoModifier));
        // On release the left button is the one that changed, but it is no longer held, hence
        // NoButton for the state.
        QCoreApplication::postEvent(drives->viewport(), new QMouseEvent(QEvent::MouseButtonRelease, atB, Qt::LeftButton,
                                                                        Qt::NoButton, Qt::NoModifier));
        // Plays the click on A directly. Its listing starts at once, with the click on B still
        // waiting in the queue.
        drives->setCurrentRow(0);
        emit drives->itemClicked(drives->item(0));
        QTRY_COMPARE(drives->currentRow(), 1);
        QTRY_COMPARE(w.iconaraWidget->count(), 3);
        // One more pass gives any leftover step of the first listing its chance; a late photo of A
        // would raise the count above 3.
        QCoreApplication::processEvents();
        QCOMPARE(w.iconaraWidget->count(), 3);
        // The count alone could hide a mixture, so each photo in the collection must also come
        // from B's folder.
        for (IImageFile *photo : w.pictora->files())
            QCOMPARE(photo->fileInfo().absolutePath(), b.path());
        w.stopThumbnailThread();
    }

    // A survey's folder is walked and listed over many passes of the event
    // loop: the window answers in between, and shows a busy cursor meanwhile.
    void listingLeavesTheWindowAnswering()
    {
        Sandbox sandbox;
        TestWidget w;
        QTemporaryDir survey;
        const QStringList first = writePhotos(survey.path(), 1);
        QCOMPARE(first.size(), 1);
        const QByteArray source = QFile::encodeName(first.first());
        constexpr int Photos = 3000;
        // Starts at 1 because the photo written above is the first, which makes 3000 in all. Hard
        // links give the rest their names without writing the image data again; link() returns 0
        // on success and needs both names on one file system, as in this one directory.
        for (int i = 1; i < Photos; ++i) {
            const QString name = survey.filePath(QStringLiteral("IR_%1.bmp").arg(i, 5, 10, QLatin1Char('0')));
            QCOMPARE(::link(source.constData(), QFile::encodeName(name).constData()), 0);
        }
        QSignalSpy listed(&w, &Widget::photosListed);
        QList<int> seen;
        QTimer probe;
        // An interval of 0 fires on each pass of the event loop, so the probe samples as often as
        // the window could have answered.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, [&] { seen.append(w.iconaraWidget->count()); });
        probe.start();

        w.openFolder(survey.path(), true);
        // openFolder() has returned although the listing is still running, so the next checks see
        // the window in the middle of its work.
        QVERIFY(w.isListingPhotos());
        // Must come before the next line, which uses the pointer: without an override cursor it is
        // null.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentWidget()->objectName(), QStringLiteral("tabLister"));
        QVERIFY(w.waitForListing());
        // Stopped before the final checks, so the samples come from the time of the listing.
        probe.stop();

        // However many passes it takes, a listing reports its end once.
        QCOMPARE(listed.count(), 1);
        QCOMPARE(w.iconaraWidget->count(), Photos);
        QCOMPARE(w.iconara2Widget->rowCount(), Photos);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w.thumbnailThread);
        // The event loop ran while the lists were part filled.
        QVERIFY2(std::any_of(seen.cbegin(), seen.cend(), [](int rows) { return rows > 0 && rows < Photos; }),
                 qPrintable(QStringLiteral("%1 passes").arg(seen.size())));
        w.stopThumbnailThread();
    }

    // The drive goes, or the window closes, while its photos are listed:
    // the listing ends there and nothing of it comes later.
    void listingEndsWithItsDriveOrTheWindow_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("drive gone") << false;
        QTest::newRow("window closed") << true;
    }

    void listingEndsWithItsDriveOrTheWindow()
    {
        QFETCH(bool, closed);
        Sandbox sandbox;
        TestWidget w;
        QTemporaryDir card;
        QCOMPARE(writePhotos(card.path(), 3).size(), 3);
        QObject *disks = w.uDisk->object();
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({card.path()})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        // Created after the drive list is set up, so the spy counts from the click on the card
        // onwards.
        QSignalSpy listed(&w, &Widget::photosListed);

        emit w.driveList->itemClicked(w.driveList->item(0));
        QVERIFY(w.isListingPhotos());
        if (closed) {
            // Closing must end the listing at once: the next two checks run without returning to
            // the event loop in between.
            QVERIFY(w.close());
            QVERIFY(!w.isListingPhotos());
            QVERIFY(!QApplication::overrideCursor());
        } else {
            // The card's listing gives way to emptying the lists.
            QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList()));
            QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 0));
            QVERIFY(w.waitForListing());
            // One signal and not two: the interrupted listing does not report, and the one that
            // empties the lists does.
            QCOMPARE(listed.count(), 1);
            QVERIFY(!QApplication::overrideCursor());
        }
        // Gives steps that were still queued time to run, so photos that came late would be seen
        // by the checks below.
        QTest::qWait(300);
        QCOMPARE(listed.count(), closed ? 0 : 1);
        QVERIFY(!w.thumbnailThread);
        QCOMPARE(w.iconaraWidget->count(), 0);
        QCOMPARE(w.iconara2Widget->rowCount(), 0);
        QVERIFY(w.pictora->files().isEmpty());
    }

    // While a listing takes the old rows away, a row may still carry a photo
    // of the listing before: whatever acts on that row does nothing with it.
    void rowOfAnEarlierCollectionOpensNothing_data()
    {
        QTest::addColumn<QString>("path");
        // Both lists start on row 1. Where a case makes row 0 current in one list, that list is
        // expected at 0 and the other one still at 1; a bare double-click signal moves neither.
        QTest::addColumn<int>("iconRow");    // the current rows afterwards
        QTest::addColumn<int>("tableRow");
        QTest::newRow("icon double-click") << "icon double-click" << 1 << 1;
        QTest::newRow("table double-click") << "table double-click" << 1 << 1;
        QTest::newRow("View") << "View" << 0 << 1;
        QTest::newRow("View in the table") << "View in the table" << 1 << 0;
        QTest::newRow("icon made current") << "icon made current" << 0 << 1;
        QTest::newRow("table row made current") << "table row made current" << 1 << 0;
    }

    void rowOfAnEarlierCollectionOpensNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, iconRow);
        QFETCH(int, tableRow);
        Sandbox sandbox;
        TestWidget w;
        QTemporaryDir a, b;
        QCOMPARE(writePhotos(a.path(), 2).size(), 2);
        QCOMPARE(writePhotos(b.path(), 2).size(), 2);
        w.openFolder(a.path(), true);
        QVERIFY(w.waitForListing());
        // The role holds the photo's address as a number, which says nothing about whether the
        // photo still belongs to the current collection. That is the situation the test builds.
        const QVariant stale = w.iconaraWidget->item(1)->data(PhotoFileRole);
        // A QPointer turns null when its object is deleted, so the check below can tell whether
        // the address is still valid.
        QPointer<QObject> photo = reinterpret_cast<IImageFile *>(stale.value<quintptr>())->object();
        w.openFolder(b.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        // Still kept, and its file still there: acting on it would succeed.
        QVERIFY(photo);

        // Both lists on their second row; their first rows carry the earlier photo.
        QListWidget *icons = w.iconaraWidget;
        QTableWidget *table = w.iconara2Widget;
        icons->setCurrentRow(1);
        // Choosing a row in the icons moves the table along. This link between the lists is what
        // must not happen for a row with an earlier photo.
        QCOMPARE(table->currentRow(), 1);
        QListWidgetItem *icon = icons->item(0);
        QTableWidgetItem *name = table->item(0, 1);
        icon->setData(PhotoFileRole, stale);
        // Marked as not loaded, so a thumbnail made for the row would be noticed: the role would
        // turn true.
        icon->setData(ThumbnailLoadedRole, false);
        name->setData(PhotoFileRole, stale);
        name->setData(ThumbnailLoadedRole, false);
        viewerLog(w)->calls.clear();
        auto *tabs = w.findChild<QTabWidget *>("tabWidget");
        const int tab = tabs->currentIndex();

        if (path == QLatin1String("icon double-click")) {
            emit icons->itemDoubleClicked(icon);
        } else if (path == QLatin1String("table double-click")) {
            // Signals a cell without the stale pointer, which sits in column 1, so the route from
            // the cell to the photo of its row is covered too.
            emit table->itemDoubleClicked(table->item(0, 2));
        } else if (path == QLatin1String("View")) {
            // Only View acts: the row becomes current without telling anyone.
            const QSignalBlocker quiet(icons);
            icons->setCurrentRow(0);
            w.findChild<QAction *>("actView")->trigger();
        } else if (path == QLatin1String("View in the table")) {
            // The table learns of a new current cell from its selection model, so that is where
            // the signals are held back. The blocker lasts to the end of the branch and covers the
            // trigger as well.
            const QSignalBlocker quiet(table->selectionModel());
            table->setCurrentCell(0, 1);
            w.findChild<QAction *>("actView2")->trigger();
        } else if (path == QLatin1String("icon made current")) {
            icons->setCurrentRow(0);
        } else {
            table->setCurrentCell(0, 1);
        }

        // Nothing opened, no picture made for the row, the other list not moved to it.
        QCOMPARE(viewerCalls(w), QStringList());
        QCOMPARE(tabs->currentIndex(), tab);
        QVERIFY(!w.currentFile);
        QCOMPARE(icon->data(ThumbnailLoadedRole).toBool(), false);
        QCOMPARE(name->data(ThumbnailLoadedRole).toBool(), false);
        QCOMPARE(icons->currentRow(), iconRow);
        QCOMPARE(table->currentRow(), tableRow);
    }

    // The card holds one photo of its own, a link to a folder with two photos and a link to a
    // single photo, both outside the card. Listed as a drive, just its own photo may appear.
    void linksOffACardAreNotFollowed()
    {
        Sandbox sandbox;
        TestWidget w;
        QTemporaryDir card, beside;
        QCOMPARE(writePhotos(card.path(), 1).size(), 1);
        const QStringList outside = writePhotos(beside.path(), 2);
        QCOMPARE(outside.size(), 2);
        // In a prepared card the links lead to "/".
        QVERIFY(QFile::link(beside.path(), card.path() + "/off"));
        QVERIFY(QFile::link(outside.first(), card.path() + "/IR_9999.bmp"));
        QObject *disks = w.uDisk->object();
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({card.path()})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        QVERIFY(w.waitForListing());
        emit w.driveList->itemClicked(w.driveList->item(0));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 1);
        w.stopThumbnailThread();

        // A folder the user chose is the user's: its links are followed.
        w.folderAnswer = card.path();
        w.actDirectory->trigger();
        QVERIFY(w.waitForListing());
        // The two are the card's own photo and the linked file. The two photos behind the linked
        // folder would have raised the count further.
        QCOMPARE(w.iconaraWidget->count(), 2);
        w.stopThumbnailThread();
    }

    void closeStopsLoaderClosesLinkAndWritesOptions()
    {
        Sandbox sandbox;
        TestWidget w;
        w.show();
        w.openFolder(photos.path(), true);
        QVERIFY(w.waitForListing());
        Recorder *dmmLog = TestWidget::log(w.dmm);
        // Cleared just before closing, so the log holds what closing itself asks of the link.
        dmmLog->calls.clear();
        QVERIFY(w.close());
        QVERIFY(!w.thumbnailThread);
        // The link was not opened in this test, and closing the window still sends one close() to
        // it.
        QCOMPARE(dmmLog->calls, QStringList({"close()"}));
        // Looked for in the sandbox, so the test does not touch the options of the user who runs
        // it.
        QVERIFY(QFile::exists(sandbox.optionsPath()));
    }
};

// Supplies main() with an application object and runs the class. The .moc file included after it
// holds the meta-object code for the Q_OBJECT classes defined in this source file, which the
// linker would otherwise miss.
QTEST_MAIN(tst_Widget)
#include "tst_widget.moc"
